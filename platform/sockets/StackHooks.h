// The seams a unit test may use: the control call behind WsControl and the start-up
// behind WSAStartup can be replaced by fakes, and the kind of ICMP socket in use can be
// read. The program never touches these; they let the echo routine and the ping element
// be tested without a network or without permission to open an ICMP socket.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/sockets/IcmpSocketKind.h"

struct WSADATA;

using StackControlFunction = DWORD (*)(DWORD protocol, DWORD action, LPVOID request,
                                       DWORD* requestLength, LPVOID reply, DWORD* replyLength);
using StartupFunction = int (*)(WORD version, WSADATA* data);

// What WsControl calls. Holds realStackControl unless a test has put a fake in.
extern StackControlFunction StackControlHook;
// The real echo over this thread's ICMP socket.
DWORD realStackControl(DWORD protocol, DWORD action, LPVOID request, DWORD* requestLength,
                       LPVOID reply, DWORD* replyLength);

// What WSAStartup calls. Holds realStartup unless a test has put a fake in.
extern StartupFunction StartupHook;
int realStartup(WORD version, WSADATA* data);

// The kind of this thread's open ICMP socket, None when none is open.
IcmpSocketKind currentIcmpSocketKind();
