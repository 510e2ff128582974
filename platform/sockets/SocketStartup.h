// Whether the socket library has been started in this process. Only the stack's
// control call asks; callers above the platform use WSAStartup.
#pragma once

bool socketsStarted();
