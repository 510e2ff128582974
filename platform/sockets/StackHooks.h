// The seams a unit test may use: the control call behind WsControl can be replaced by a
// fake stack, and the kind of ICMP socket in use can be read. The program never touches
// these; they exist so that the echo routine can be tested without a network.
#pragma once

#include "platform/core/WinTypes.h"

using StackControlFunction = DWORD (*)(DWORD protocol, DWORD action, LPVOID request,
                                       DWORD* requestLength, LPVOID reply, DWORD* replyLength);

// What WsControl calls. Holds realStackControl unless a test has put a fake in.
extern StackControlFunction StackControlHook;
// The real echo over this thread's ICMP socket.
DWORD realStackControl(DWORD protocol, DWORD action, LPVOID request, DWORD* requestLength,
                       LPVOID reply, DWORD* replyLength);

enum class IcmpSocketKind { None, Datagram, Raw };
// The kind of this thread's open ICMP socket, None when none is open.
IcmpSocketKind currentIcmpSocketKind();
