// The socket library as this system uses it: start-up, IPv4 name resolution and the
// TCP/IP stack's control call, whose ICMP echo action carries one echo request over a
// Linux ICMP socket. Nothing else of a socket library lives here; the record layouts of
// the echo action are in IcmpRecords.h.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/sockets/IcmpRecords.h"

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};

// Error codes of the socket library.
constexpr int WSAEINTR = 10004;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;

// Starts the library for the process. Succeeds (0) only when this thread can open an ICMP
// socket, so that a later echo fails for the host's sake and not for want of permission:
// WSAEACCES when neither an unprivileged ICMP socket nor a raw one is allowed,
// WSAVERNOTSUPPORTED for a version below 1.0. The data record is filled on success.
int WSAStartup(WORD version, WSADATA* data);
// Closes this thread's ICMP socket; the next echo opens a fresh one. Returns 0.
int WSACleanup();

struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};

// Resolves a host name or dotted IPv4 address. The entry holds exactly one address, the
// first IPv4 address found, in network byte order. Null when the name cannot be
// resolved. The entry belongs to the calling thread and is overwritten by its next call.
hostent* gethostbyname(const char* name);

// The stack's control call. Only protocol 6 with action 2 (ICMP echo) is served: it reads
// an ICMP_ECHO_REQUEST and writes ICMP_ECHO_REPLY records into the output buffer. 0 on
// success, also when the echo timed out or an ICMP error came back (the count is then 0
// and the first record's status says why); a socket library error code otherwise.
DWORD WsControl(DWORD protocol, DWORD action, LPVOID request, DWORD* requestLength, LPVOID reply,
                DWORD* replyLength);

constexpr DWORD IPPROTO_TCP_CONTROL = 6;
constexpr DWORD ICMP_ECHO_ACTION = 2;
