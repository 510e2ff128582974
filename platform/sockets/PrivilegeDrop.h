// The start of a process that may hold CAP_NET_RAW only to open its raw ICMP socket:
// the socket is opened first, and then every capability is given up for good, before
// any display, font or toolkit code runs with it.
#pragma once

#include <string>

// Opens the calling thread's ICMP socket where it can (a failure is left for the socket
// start-up to report), then clears the effective, permitted, inheritable and ambient
// capability sets. False, with the reason, when the capabilities could not be dropped.
bool openIcmpSocketThenDropCapabilities(std::string& error);
