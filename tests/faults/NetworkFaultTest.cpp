// The network failing under the whole program: no permission for ICMP sockets, a
// resolver with nowhere to ask, a name server that never answers, a route that answers
// with ICMP errors, and a peer that floods the loopback with forged replies and errors
// while a run is in progress. Each case runs in a network namespace of the test's own;
// every echo stays inside it.
#include "tests/faults/FaultHarness.h"
#include "tests/net/NamespaceChild.h"

#include "platform/sockets/StackHooks.h"
#include "platform/window/WindowInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <random>
#include <regex>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::regex replyLine(R"( 127\.0\.0\.1: size=32 time=\d+)");
const std::regex timesLine(R"( Times: min\[\d+\] max\[\d+\] avg\[\d+\])");
const std::vector<std::string> unknownHost{" Destination Host Unknown (code#2)"};
const std::vector<std::string> unreachable{" Destination Host Unreachable (code#3)"};
const std::vector<std::string> unhandled{" Unhandled exception (code#1)"};

int failingStartup(WORD, WSADATA*) {
    return 10091; // the network subsystem is not ready
}

void pingOnce(HeadlessDisplay& display, const std::u16string& host) {
    typeHost(display, host);
    display.click(spot::pingX, spot::pingY);
}

TEST(NetworkFaults, AFailingSocketStartUpLogsCodeOneAndStops) {
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        StartupHook = failingStartup;
        pingOnce(display, u"127.0.0.1");
    });
    ASSERT_TRUE(report.finished) << report.childErrors;
    EXPECT_EQ(report.logLines, unhandled);
    EXPECT_EQ(report.progressPosition, 1);
    EXPECT_EQ(report.exitCode, 0);
}

TEST(NetworkFaults, NoIcmpGivesCode1AndHint) {
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        // A fresh namespace keeps ping_group_range at "1 0", so with CAP_NET_RAW gone
        // neither kind of ICMP socket can be opened.
        NamespaceSetup setup;
        setup.dropRawCapability = true;
        std::string whyNot;
        if (!enterNamespace(setup, &whyNot)) {
            refuseInChild(display, whyNot);
            return;
        }
        pingOnce(display, u"127.0.0.1");
        display.click(spot::pingX, spot::pingY); // a second run: no second hint
    });
    if (!skipReason(report).empty()) {
        GTEST_SKIP() << skipReason(report);
    }
    ASSERT_TRUE(report.finished) << report.childErrors;
    EXPECT_EQ(report.logLines, unhandled);
    EXPECT_EQ(report.exitCode, 0);
    const std::regex hint("tolvan: this user may not send ICMP.*ping_group_range=\"0 "
                          "2147483647\".*setcap cap_net_raw\\+ep /.*\n");
    EXPECT_TRUE(std::regex_match(report.childErrors, hint)) << report.childErrors;
}

TEST(NetworkFaults, NoResolverOrRouteFailAtOnce) {
    struct Case {
        std::u16string host;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{u"tolvan-fault.invalid", unknownHost}, Case{u"localhost.tolvan-fault", unknownHost},
          Case{u"127.0.0.1", unreachable}, Case{u"10.77.0.1", unreachable}}) {
        auto started = std::chrono::steady_clock::now();
        ProgramReport report = runProgram([&](HeadlessDisplay& display) {
            std::string whyNot;
            if (!enterNetworkWithoutLoopback(&whyNot)) {
                refuseInChild(display, whyNot);
                return;
            }
            pingOnce(display, c.host);
        });
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!skipReason(report).empty()) {
            GTEST_SKIP() << skipReason(report);
        }
        ASSERT_TRUE(report.finished) << report.childErrors;
        if (icmpUnavailable(report)) {
            continue; // the unprivileged machine stops before the echo
        }
        EXPECT_EQ(report.logLines, c.expected) << std::string(c.host.begin(), c.host.end());
        EXPECT_EQ(report.progressPosition, 1);
        // Nothing can be waited for in a namespace without interfaces: no timeout.
        EXPECT_LT(seconds, 4.0) << std::string(c.host.begin(), c.host.end());
    }
}

// In the child: a network of its own whose one name server, 10.53.0.1, lies behind a
// link where nothing answers, seen through a resolver configuration of its own; a lookup
// there waits out the resolver's 5 s.
// The two files are written into folder first.
bool enterNetworkWithSilentNameServer(const std::string& folder, std::string* whyNot) {
    const char* link = "ip link set lo up && ip link add v0 type veth peer name v1 && "
                       "ip link set v1 address 02:00:00:00:53:01 && ip link set v0 up && "
                       "ip link set v1 up && ip addr add 10.53.0.2/24 dev v0 && "
                       "ip neigh add 10.53.0.1 lladdr 02:00:00:00:53:01 dev v0 nud permanent";
    if (unshare(CLONE_NEWNET) != 0 || std::system(link) != 0) {
        *whyNot = "cannot make a network namespace with a veth pair (needs root)";
        return false;
    }
    if (!enterPrivateMounts(whyNot)) {
        return false;
    }
    for (const char* name : {"resolv.conf", "nsswitch.conf"}) {
        const std::string mine = folder + "/" + name;
        const std::string system = std::string("/etc/") + name;
        if (mount(mine.c_str(), system.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            *whyNot = "cannot mount over " + system;
            return false;
        }
    }
    return true;
}

// The close is asked for as soon as the lookup's wait begins: the lookup is left to run
// out on its worker, the request fails as an unknown host does, and the program ends.
TEST(NetworkFaults, CloseInHungLookupGivesCode2) {
    ScratchFolder folder("silent-name-server");
    writeWholeFile(folder / "resolv.conf", "nameserver 10.53.0.1\noptions attempts:1 timeout:5\n");
    writeWholeFile(folder / "nsswitch.conf", "hosts: files dns\n");
    auto started = std::chrono::steady_clock::now();
    ProgramReport report = runProgram([&](HeadlessDisplay& display) {
        std::string whyNot;
        if (!enterNetworkWithSilentNameServer(folder.path(), &whyNot)) {
            refuseInChild(display, whyNot);
            return;
        }
        replaceCount(display, u"3");
        pingOnce(display, u"tolvan-fault.test");
        display.onBlockingWait = [describe = display.onBlockingWait] {
            describe();
            inputCloseRequest(FindWindowW(u"kvWindow", nullptr));
        };
    });
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!skipReason(report).empty()) {
        GTEST_SKIP() << skipReason(report);
    }
    ASSERT_TRUE(report.finished) << report.childErrors;
    if (!report.logAtClose.empty() && report.logAtClose[0].find("code#1") != std::string::npos) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    EXPECT_EQ(report.waits.size(), 1u) << "the lookup did not wait behind the door";
    EXPECT_TRUE(report.closeAsked);
    EXPECT_EQ(report.logAtClose, unknownHost);
    EXPECT_EQ(report.exitCode, 0);
    EXPECT_LT(seconds, 2.0);
}

TEST(NetworkFaults, NoRouteGivesCode3Early) {
    auto started = std::chrono::steady_clock::now();
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        NamespaceSetup setup;
        setup.unreachable = "10.78.0.0/24";
        std::string whyNot;
        if (!enterNamespace(setup, &whyNot)) {
            refuseInChild(display, whyNot);
            return;
        }
        pingOnce(display, u"10.78.0.9");
    });
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!skipReason(report).empty()) {
        GTEST_SKIP() << skipReason(report);
    }
    ASSERT_TRUE(report.finished) << report.childErrors;
    EXPECT_EQ(report.logLines, unreachable);
    EXPECT_LT(seconds, 4.0);
}

std::uint16_t checksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    }
    if (size % 2 != 0) {
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    }
    while (sum >> 16) {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<std::uint16_t>(~sum);
}

void putChecksum(std::uint8_t* icmp, std::size_t size) {
    icmp[2] = icmp[3] = 0;
    std::uint16_t sum = checksum(icmp, size);
    icmp[2] = static_cast<std::uint8_t>(sum >> 8);
    icmp[3] = static_cast<std::uint8_t>(sum);
}

// Forged traffic to 127.0.0.1: echo replies with random identifiers and sequences and a
// 32-byte payload, and "host unreachable" errors quoting echo requests that were never
// sent. A bounded count, and the flooder dies with its parent.
[[noreturn]] void flood(int ready) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    int raw = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    char byte = raw >= 0 ? 1 : 0;
    (void)!write(ready, &byte, 1);
    if (raw < 0) {
        _exit(1);
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::mt19937 random(12345);
    for (int i = 0; i < 60000; ++i) {
        std::uint8_t packet[8 + 20 + 8 + 32] = {};
        std::size_t size = 8 + 32;
        std::uint32_t r = random();
        if (i % 4 != 3) {
            packet[0] = ICMP_ECHOREPLY;
            packet[4] = static_cast<std::uint8_t>(r >> 24);
            packet[5] = static_cast<std::uint8_t>(r >> 16);
            packet[6] = static_cast<std::uint8_t>(r >> 8);
            packet[7] = static_cast<std::uint8_t>(r);
            for (int b = 0; b < 32; ++b) {
                packet[8 + b] = static_cast<std::uint8_t>(b);
            }
        } else {
            packet[0] = ICMP_DEST_UNREACH;
            packet[1] = ICMP_HOST_UNREACH;
            std::uint8_t* ip = packet + 8;
            ip[0] = 0x45;
            ip[3] = 20 + 8 + 32;
            ip[8] = 64;
            ip[9] = IPPROTO_ICMP;
            ip[12] = ip[16] = 127;
            ip[15] = ip[19] = 1;
            std::uint8_t* quoted = ip + 20;
            quoted[0] = ICMP_ECHO;
            quoted[4] = static_cast<std::uint8_t>(r >> 24);
            quoted[5] = static_cast<std::uint8_t>(r >> 16);
            quoted[6] = static_cast<std::uint8_t>(r >> 8);
            quoted[7] = static_cast<std::uint8_t>(r);
            size = sizeof packet;
        }
        putChecksum(packet, size);
        sendto(raw, packet, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        if (i % 64 == 0) {
            usleep(200);
        }
    }
    _exit(0);
}

TEST(NetworkFaults, ForgedRepliesAndErrorsChangeNoLine) {
    ProgramReport report = runProgram([](HeadlessDisplay& display) {
        NamespaceSetup setup;
        std::string whyNot;
        if (!enterNamespace(setup, &whyNot)) {
            refuseInChild(display, whyNot);
            return;
        }
        int ready[2];
        if (pipe(ready) != 0) {
            refuseInChild(display, "no pipe");
            return;
        }
        if (fork() == 0) {
            flood(ready[1]);
        }
        char byte = 0;
        if (read(ready[0], &byte, 1) != 1 || byte != 1) {
            refuseInChild(display, "no raw socket for the flooder (needs CAP_NET_RAW)");
            return;
        }
        typeHost(display, u"127.0.0.1");
        replaceCount(display, u"99");
        // Several runs, so the flood overlaps at least one; each run clears the log.
        for (int i = 0; i < 5; ++i) {
            display.click(spot::pingX, spot::pingY);
        }
    });
    if (!skipReason(report).empty()) {
        GTEST_SKIP() << skipReason(report);
    }
    ASSERT_TRUE(report.finished) << report.childErrors;
    if (icmpUnavailable(report)) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    ASSERT_EQ(report.logLines.size(), 101u);
    EXPECT_TRUE(std::regex_match(report.logLines[0], timesLine)) << report.logLines[0];
    EXPECT_EQ(report.logLines[1], " Packs: sent[99] recieved[99] lost[0]");
    for (std::size_t i = 2; i < report.logLines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(report.logLines[i], replyLine))
            << i << ": " << report.logLines[i];
    }
    EXPECT_EQ(report.progressPosition, 99);
}

} // namespace
