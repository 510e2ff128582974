// Reading a Wayland connection without ever blocking past a bound, the way every wait of
// the display does it: prepare the read (dispatching what libwayland has already queued,
// which would never stir the descriptor), flush, poll, read, dispatch.
#pragma once

#include <wayland-client.h>

// One step: dispatches what is queued, waits up to timeoutMs (0: no wait) for more, reads
// and dispatches it. False when the connection has failed.
bool dispatchWithin(wl_display* display, int timeoutMs);
// A round trip that gives up after timeoutMs: every event sent before the compositor saw
// our request has been dispatched when it returns true. False when the compositor did not
// answer in time or the connection failed.
bool roundtripWithin(wl_display* display, int timeoutMs);
