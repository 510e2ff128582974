// The records that the stack's ICMP echo action reads and writes: the request header
// that precedes the option bytes and the payload, the IP option record and the reply
// record, with the stack's status codes. Layouts are those of the 64-bit build, so the
// pointer fields are native pointers; the stack itself writes offsets into them.
#pragma once

#include "platform/core/WinTypes.h"

#include <cstddef>

struct IP_OPTION_INFORMATION {
    BYTE Ttl;
    BYTE Tos;
    BYTE Flags;
    BYTE OptionsSize;
    BYTE* OptionsData;
};

// Set in IP_OPTION_INFORMATION::Flags: send with "don't fragment".
constexpr BYTE IP_FLAG_DF = 0x02;

// The fixed part of an echo request; the option bytes and the payload follow it at the
// offsets it names, inside the same buffer.
struct ICMP_ECHO_REQUEST {
    DWORD Address;
    DWORD Timeout;
    WORD DataOffset;
    WORD DataSize;
    BYTE OptionsValid;
    BYTE Ttl;
    BYTE Tos;
    BYTE Flags;
    WORD OptionsOffset;
    BYTE OptionsSize;
    BYTE Reserved;
};
static_assert(sizeof(ICMP_ECHO_REQUEST) == 20);

// One reply. On return from the stack, Data and Options.OptionsData hold offsets from the
// start of this same record, and the first record's Reserved holds the record count.
struct ICMP_ECHO_REPLY {
    DWORD Address;
    DWORD Status;
    DWORD RoundTripTime;
    WORD DataSize;
    WORD Reserved;
    void* Data;
    IP_OPTION_INFORMATION Options;
};
static_assert(sizeof(ICMP_ECHO_REPLY) == 40);
static_assert(offsetof(ICMP_ECHO_REPLY, Data) == 16);
static_assert(offsetof(ICMP_ECHO_REPLY, Options) == 24);

// The stack's status of one echo.
constexpr DWORD IP_SUCCESS = 0;
constexpr DWORD IP_BUF_TOO_SMALL = 11001;
constexpr DWORD IP_DEST_NET_UNREACHABLE = 11002;
constexpr DWORD IP_DEST_HOST_UNREACHABLE = 11003;
constexpr DWORD IP_DEST_PROT_UNREACHABLE = 11004;
constexpr DWORD IP_DEST_PORT_UNREACHABLE = 11005;
constexpr DWORD IP_NO_RESOURCES = 11006;
constexpr DWORD IP_BAD_OPTION = 11007;
constexpr DWORD IP_HW_ERROR = 11008;
constexpr DWORD IP_PACKET_TOO_BIG = 11009;
constexpr DWORD IP_REQ_TIMED_OUT = 11010;
constexpr DWORD IP_BAD_REQ = 11011;
constexpr DWORD IP_BAD_ROUTE = 11012;
constexpr DWORD IP_TTL_EXPIRED_TRANSIT = 11013;
constexpr DWORD IP_TTL_EXPIRED_REASSEM = 11014;
constexpr DWORD IP_PARAM_PROBLEM = 11015;
constexpr DWORD IP_SOURCE_QUENCH = 11016;
constexpr DWORD IP_GENERAL_FAILURE = 11050;
