// The question to the session bus against a stand-in bus on a Unix socket that answers
// from a script: what each kind of answer means, and that refusals, hang-ups, garbage and
// silence all mean "off" within the time allowed. The real bus is asked in the tests of
// the program under Xvfb.
#include "platform/access/SessionBusQuestion.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

// A reply in the wire form: a method return (or an error) to serial, with a boolean in a
// variant for a return.
std::string reply(std::uint32_t serial, bool error, bool value) {
    std::string m = {'l', static_cast<char>(error ? 3 : 2), 0, 1};
    auto u32 = [&](std::uint32_t v) {
        while (m.size() % 4 != 0) {
            m.push_back('\0');
        }
        for (int i = 0; i < 4; ++i) {
            m.push_back(static_cast<char>(v >> (8 * i)));
        }
    };
    const std::string body = error ? std::string() : std::string("\1b\0\0\0\0\0\0", 8);
    u32(static_cast<std::uint32_t>(body.size()));
    u32(7);
    u32(8);                         // one field of 8 bytes
    m += std::string("\5\1u\0", 4); // REPLY_SERIAL, type u
    u32(serial);                    // the fields end 8-aligned, where the body starts
    if (!error) {
        std::string b = body;
        b[4] = value ? 1 : 0;
        m += b;
    }
    return m;
}

class StandInBus {
  public:
    // After the client's AUTH line the bus says `greeting` and, once the client has sent
    // its calls, `answers`; then it hangs up (or, silent, waits for the client to go).
    StandInBus(std::string greeting, std::string answers, bool silent = false) {
        path_ = std::filesystem::temp_directory_path() /
                ("tolvan-bus-" + std::to_string(getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove(path_);
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener_, 1), 0);
        server_ = std::thread([=, this] {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            std::string heard = readUntil(client, "\r\n");
            (void)!write(client, greeting.data(), greeting.size());
            if (greeting.rfind("OK ", 0) == 0) {
                heard = readUntil(client, "BEGIN\r\n");
                (void)!write(client, answers.data(), answers.size());
            }
            if (silent) {
                char c;
                while (read(client, &c, 1) == 1) {
                } // until the client hangs up
            }
            close(client);
        });
    }
    ~StandInBus() {
        shutdown(listener_, SHUT_RDWR);
        server_.join();
        close(listener_);
        std::filesystem::remove(path_);
    }
    std::string address() const { return "unix:path=" + path_.string(); }

  private:
    static std::string readUntil(int client, const std::string& end) {
        std::string got;
        char c;
        while (got.find(end) == std::string::npos && read(client, &c, 1) == 1) {
            got.push_back(c);
        }
        return got;
    }
    static inline int made = 0;
    std::filesystem::path path_;
    int listener_ = -1;
    std::thread server_;
};

TEST(SessionBusQuestion, OnWhenEitherPropertySaysSo) {
    const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
    struct Case {
        std::string answers;
        bool on;
    };
    const Case cases[] = {
        {reply(1, false, false) + reply(2, false, true) + reply(3, false, false), true},
        {reply(2, false, false) + reply(3, false, true), true},
        {reply(3, true, false) + reply(2, false, true), true}, // in any order, an error beside
        {reply(2, false, false) + reply(3, false, false), false},
        {reply(2, true, false) + reply(3, true, false), false}, // no accessibility bus
    };
    for (const Case& c : cases) {
        StandInBus bus(ok, c.answers);
        EXPECT_EQ(assistive::sessionBusSaysAccessibilityOn(bus.address(), 2000), c.on);
    }
}

TEST(SessionBusQuestion, RefusalHangUpGarbageAndSilenceMeanOff) {
    const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
    const std::string yes = reply(2, false, true);
    {
        StandInBus bus("REJECTED EXTERNAL\r\n", "");
        EXPECT_FALSE(assistive::sessionBusSaysAccessibilityOn(bus.address(), 2000));
    }
    {
        StandInBus bus(ok, yes); // one answer, then the bus hangs up
        EXPECT_FALSE(assistive::sessionBusSaysAccessibilityOn(bus.address(), 2000));
    }
    {
        StandInBus bus(ok, std::string(64, 'x') + yes + reply(3, false, true));
        EXPECT_FALSE(assistive::sessionBusSaysAccessibilityOn(bus.address(), 2000));
    }
    {
        std::string huge = yes;
        huge[4] = '\xff'; // a body length past any message the bus allows
        huge[7] = '\x7f';
        StandInBus bus(ok, huge);
        EXPECT_FALSE(assistive::sessionBusSaysAccessibilityOn(bus.address(), 2000));
    }
    {
        StandInBus bus(ok, "", true);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(assistive::sessionBusSaysAccessibilityOn(bus.address(), 100));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

TEST(SessionBusQuestion, FirstUnixSocketUnescaped) {
    const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
    StandInBus bus(ok, reply(2, false, true) + reply(3, false, false));
    std::string escaped = bus.address();
    const std::size_t dash = escaped.find('-');
    ASSERT_NE(dash, std::string::npos);
    escaped.replace(dash, 1, "%2d");
    EXPECT_TRUE(assistive::sessionBusSaysAccessibilityOn(
        "tcp:host=127.0.0.1,port=1;" + escaped + ",guid=0123", 2000));
    for (const char* unusable :
         {"", "tcp:host=127.0.0.1,port=1", "unix:", "unix:path=", "unix:tmpdir=/tmp", "nonsense"}) {
        EXPECT_FALSE(assistive::sessionBusSaysAccessibilityOn(unusable, 100)) << unusable;
    }
}

} // namespace
