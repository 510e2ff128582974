// Whether an accessibility bus wants this program: AT_SPI_BUS_ADDRESS names one, or the
// desktop's accessibility bus (org.a11y.Bus on the session bus) says through its
// org.a11y.Status properties that assistive technology is on. Without a session bus this
// reads only the environment; with one, the bus is asked once over its socket.
#pragma once

bool accessibilityBusWanted();
