// The one question the program asks a session bus before it loads anything of
// assistive technology: does org.a11y.Status on the accessibility bus's service say that
// it is on (IsEnabled or ScreenReaderEnabled)? Asked over the bus's Unix socket in a few
// hand-made D-Bus messages, so that a desktop without assistive technology pays two round
// trips to its bus and loads no library for them. The bus's launcher is not started by
// the question.
#pragma once

#include <string>

namespace assistive {

// False as well when the bus cannot be reached, refuses us, answers with an error or
// with something malformed, or does not answer within timeoutMs. Only the unix:path= and
// unix:abstract= transports are tried.
bool sessionBusSaysAccessibilityOn(const std::string& address, int timeoutMs);

} // namespace assistive
