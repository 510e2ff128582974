// Start-up, name resolution and the checks the control call makes before it sends
// anything. Resolution is exercised on names that need no name server: dotted
// addresses, localhost, and texts that can never be host names.
#include "platform/sockets/StackHooks.h"
#include "platform/sockets/Winsock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

// Calls the library's entry points directly and checks their results and error codes, using
// firstAddress to read a resolved address as it lies in memory, in network order. The start-up
// test pairs WSAStartup with WSACleanup and watches the kind of ICMP socket in between. Resolution
// and the control call are tested without a start-up of their own.
std::uint32_t firstAddress(const hostent* entry) {
    std::uint32_t address = 0;
    std::memcpy(&address, entry->h_addr_list[0], 4);
    return address;
}

} // namespace

TEST(SocketLibrary, StartupRefusesVersionZero) {
    WSADATA data;
    EXPECT_EQ(WSAStartup(0x0000, &data), WSAVERNOTSUPPORTED);
}

TEST(SocketLibrary, StartupOpensAnIcmpSocketOrSaysWhyNot) {
    WSADATA data;
    int result = WSAStartup(0x0101, &data);
    // Whether an ICMP socket may be opened depends on the machine, so a refusal skips the test,
    // but only after checking that the error is WSAEACCES and no socket kind is left set.
    if (result != 0) {
        EXPECT_EQ(result, WSAEACCES);
        EXPECT_EQ(currentIcmpSocketKind(), IcmpSocketKind::None);
        GTEST_SKIP() << "no ICMP socket may be opened here (error " << result << ")";
    }
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_NE(currentIcmpSocketKind(), IcmpSocketKind::None);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(currentIcmpSocketKind(), IcmpSocketKind::None);
}

TEST(SocketLibrary, ResolvesDottedAddressesAndLocalhost) {
    struct Row {
        const char* name;
        std::uint32_t address;
    };
    // 2130706433 is 0x7F000001, the whole address as one number; in 127.1 the last part fills the
    // remaining three bytes.
    const Row rows[] = {{"127.0.0.1", 0x0100007F},
                        {"10.0.0.1", 0x0100000A},
                        {"255.255.255.255", 0xFFFFFFFF},
                        // The short and the hexadecimal forms are addresses too.
                        {"127.1", 0x0100007F},
                        {"0x7f.0.0.1", 0x0100007F},
                        {"2130706433", 0x0100007F},
                        {"localhost", 0x0100007F}};
    for (const Row& row : rows) {
        hostent* entry = gethostbyname(row.name);
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_EQ(entry->h_length, 4);
        EXPECT_EQ(firstAddress(entry), row.address) << row.name;
        // One address is expected, and the list must end with a null pointer after it.
        EXPECT_EQ(entry->h_addr_list[1], nullptr);
    }
}

TEST(SocketLibrary, NamesThatCannotResolveFailAtOnce) {
    // 254 characters is one more than a host name may have. The invalid domain is tried in upper
    // case and with a trailing dot too.
    std::string tooLong(254, 'a');
    const char* rows[] = {"",        "a b",  " 127.0.0.1", "host.invalid",  "HOST.INVALID.",
                          "invalid", "a\tb", "x/y",        tooLong.c_str(), nullptr};
    auto start = std::chrono::steady_clock::now();
    for (const char* name : rows) {
        EXPECT_EQ(gethostbyname(name), nullptr) << (name ? name : "(null)");
    }
    // One second for all ten names leaves no room for waiting on a name server.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(SocketLibrary, ControlCallChecksItsRecordsBeforeSending) {
    alignas(8) std::uint8_t request[64] = {};
    alignas(8) std::uint8_t reply[80] = {};
    ICMP_ECHO_REQUEST header{};
    header.Address = 0x0100007F;
    // The payload occupies bytes 20 to 51, so the record needs 52 bytes. The length of 40 below
    // cuts it 12 bytes short.
    header.DataOffset = 20;
    header.DataSize = 32;
    header.OptionsOffset = 20;
    std::memcpy(request, &header, sizeof header);
    DWORD replyLength = sizeof reply;

    DWORD shortRequest = 40; // the payload would run past the record
    EXPECT_EQ(WsControl(6, 2, request, &shortRequest, reply, &replyLength), DWORD(WSAEINVAL));
    DWORD requestLength = 52;
    // From here the length is right, and the calls spoil one other argument at a time.
    EXPECT_EQ(WsControl(6, 1, request, &requestLength, reply, &replyLength), DWORD(WSAEINVAL));
    EXPECT_EQ(WsControl(17, 2, request, &requestLength, reply, &replyLength), DWORD(WSAEINVAL));
    EXPECT_EQ(WsControl(6, 2, nullptr, &requestLength, reply, &replyLength), DWORD(WSAEINVAL));
    // A reply buffer one byte too small for the fixed record is told apart from a bad request:
    // WSAEFAULT, not WSAEINVAL.
    DWORD tinyReply = sizeof(ICMP_ECHO_REPLY) - 1;
    EXPECT_EQ(WsControl(6, 2, request, &requestLength, reply, &tinyReply), DWORD(WSAEFAULT));
    header.OptionsValid = 1;
    // Options from 20 to 60 pass the stated 52 bytes, though they would still fit the 64 byte
    // array, so the stated length must be what counts.
    header.OptionsSize = 40; // options that run past the record
    std::memcpy(request, &header, sizeof header);
    EXPECT_EQ(WsControl(6, 2, request, &requestLength, reply, &replyLength), DWORD(WSAEINVAL));
}
