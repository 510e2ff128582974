// The clipboard and PRIMARY on a private sway, with wl-copy and wl-paste as the other
// program: our text pasted there with LF line ends, theirs read here with CR LF, a
// megabyte both ways, and a reader that never reads, which must hold nothing up.
#include "tests/platform/display/SwayServer.h"
#include "tests/platform/display/wayland/FocusedClient.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

enum class Which { Clipboard, Primary };

class Selections : public ::testing::TestWithParam<Which> {
  protected:
    void SetUp() override {
        server = std::make_unique<SwayServer>();
        ASSERT_TRUE(server->running()) << server->failure();
        client = std::make_unique<FocusedClient>(
            server->runtimeFolder() + "/" + server->socketName(), appId);
        ASSERT_EQ(client->failure(), "");
        ASSERT_TRUE(client->pumpUntil(5000, [&] { return server->contentBox(appId, box); }));
        // Without a serial of ours the compositor does not hand us a selection.
        EXPECT_FALSE(set(u"too early"));
        ASSERT_TRUE(click());
    }

    // A click into the window, and its serial handed to the selections.
    bool click() {
        const uint32_t before = client->serial();
        return server->clickAt(box.x + box.width / 2, box.y + box.height / 2) &&
               client->pumpUntil(5000, [&] { return client->serial() != before; });
    }

    bool primary() const { return GetParam() == Which::Primary; }
    bool set(const std::u16string& text) {
        WaylandSelections& s = client->selections();
        return primary() ? s.setPrimaryText(text) : s.setClipboardText(text);
    }
    bool get(std::u16string& text) {
        WaylandSelections& s = client->selections();
        return primary() ? s.getPrimaryText(text) : s.getClipboardText(text);
    }
    std::vector<std::string> withSelection(std::vector<std::string> argv) const {
        if (primary()) {
            argv.insert(argv.begin() + 1, "--primary");
        }
        return argv;
    }

    // What wl-paste prints of the selection (type: the type it asks for), served by our
    // pumping while it runs.
    std::string paste(const std::string& type = "") {
        std::vector<std::string> argv{"wl-paste", "--no-newline"};
        if (!type.empty()) {
            argv.insert(argv.end(), {"--type", type});
        }
        const std::string out = server->runtimeFolder() + "/paste.out";
        ChildProcess child(withSelection(argv), server->clientEnvironment(), out, "");
        EXPECT_TRUE(client->pumpUntil(10000, [&] { return child.ended(); }));
        return readFile(out);
    }
    // wl-copy holding the bytes of a file as the selection, until it is replaced.
    std::unique_ptr<ChildProcess> copy(const std::string& bytes) {
        const std::string file = server->runtimeFolder() + "/copy.in";
        std::ofstream(file, std::ios::binary) << bytes;
        const std::string command = std::string("exec wl-copy --foreground") +
                                    (primary() ? " --primary" : "") + " < " + file;
        return std::make_unique<ChildProcess>(std::vector<std::string>{"sh", "-c", command},
                                              server->clientEnvironment(), "", "");
    }
    // Pumps until our side reads expected (each read bounded by the selections).
    bool readsWithin(int timeoutMs, const std::u16string& expected) {
        std::u16string text;
        return client->pumpUntil(timeoutMs, [&] { return get(text) && text == expected; });
    }

    const std::string appId = "tolvan-selections";
    LayoutBox box;
    std::unique_ptr<SwayServer> server;
    std::unique_ptr<FocusedClient> client;
};

TEST_P(Selections, OursPastedWithLf) {
    ASSERT_TRUE(set(u"first\r\nsecond\r\n\u20ac5"));
    EXPECT_EQ(paste(), "first\nsecond\n\xe2\x82\xac"
                       "5");
    EXPECT_EQ(paste("STRING"), "first\nsecond\n?5"); // Latin-1 has no euro sign
    std::u16string own;
    ASSERT_TRUE(get(own));
    EXPECT_EQ(own, u"first\r\nsecond\r\n\u20ac5");
}

TEST_P(Selections, TheirsReadWithCrLfEndOurs) {
    ASSERT_TRUE(set(u"ours"));
    auto copier = copy("one\ntwo\n\xc3\xa9");
    EXPECT_TRUE(readsWithin(5000, u"one\r\ntwo\r\n\u00e9"));
    // Ours again, with the serial of a newer click, and theirs is gone.
    EXPECT_FALSE(set(u"with an older serial than theirs"));
    ASSERT_TRUE(click());
    ASSERT_TRUE(set(u"ours again"));
    EXPECT_EQ(paste(), "ours again");
}

TEST_P(Selections, MegabyteBothWays) {
    std::string lines;
    while (lines.size() < (1u << 20)) {
        lines += "line " + std::to_string(lines.size()) + " of a long text\n";
    }
    const std::u16string windowForm = [&] {
        std::u16string text;
        for (char c : lines) {
            text += c == '\n' ? u"\r\n" : std::u16string(1, c);
        }
        return text;
    }();

    auto start = Clock::now();
    ASSERT_TRUE(set(windowForm));
    EXPECT_TRUE(paste() == lines) << "the pasted text differs";
    std::printf("a megabyte pasted elsewhere in %lld ms\n", msSince(start));

    auto copier = copy(lines);
    start = Clock::now();
    EXPECT_TRUE(readsWithin(10000, windowForm)) << "the read text differs";
    std::printf("a megabyte read from elsewhere in %lld ms\n", msSince(start));
}

TEST_P(Selections, StalledReaderHoldsNothingUp) {
    const std::string fifo = server->runtimeFolder() + "/never-read";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opened, never read; not inherited, so that closing it here ends the last reader.
    const int fifoEnd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fifoEnd, 0);
    ASSERT_TRUE(set(std::u16string(1u << 20, u'x')));
    auto reader = std::make_unique<ChildProcess>(withSelection({"wl-paste"}),
                                                 server->clientEnvironment(), fifo, "");
    std::vector<pollfd> fds;
    ASSERT_TRUE(client->pumpUntil(5000, [&] {
        fds.clear();
        client->selections().pollDescriptors(fds);
        return !fds.empty();
    })) << "the reader never asked";

    // The pipe is full and stays full: our own calls go on without waiting for it.
    const auto start = Clock::now();
    client->pump(100);
    std::u16string own;
    EXPECT_TRUE(get(own));
    EXPECT_EQ(own.size(), 1u << 20);
    EXPECT_LT(msSince(start), 1000);

    // The reader goes (wl-paste and the cat it leaves writing to the FIFO, which the
    // closed FIFO ends): its pipe is dropped, and the broken pipe does not end us.
    reader.reset();
    close(fifoEnd);
    EXPECT_TRUE(client->pumpUntil(5000, [&] {
        fds.clear();
        client->selections().pollDescriptors(fds);
        return fds.empty();
    }));
    ASSERT_TRUE(set(u"still here"));
    EXPECT_EQ(paste(), "still here");
}

TEST_P(Selections, SilentOwnerFailsInASecond) {
    // A second program takes the selection and then never looks at its connection again.
    const std::string silentId = "tolvan-silent-owner";
    FocusedClient silent(server->runtimeFolder() + "/" + server->socketName(), silentId);
    ASSERT_EQ(silent.failure(), "");
    LayoutBox silentBox;
    ASSERT_TRUE(silent.pumpUntil(5000, [&] { return server->contentBox(silentId, silentBox); }));
    ASSERT_TRUE(server->command("[app_id=\"" + silentId + "\"] move position 0 0"));
    ASSERT_TRUE(silent.pumpUntil(
        5000, [&] { return server->contentBox(silentId, silentBox) && silentBox.x < box.x; }));
    const uint32_t before = silent.serial();
    ASSERT_TRUE(server->clickAt(silentBox.x + 10, silentBox.y + 10));
    ASSERT_TRUE(silent.pumpUntil(5000, [&] { return silent.serial() != before; }));
    WaylandSelections& theirs = silent.selections();
    ASSERT_TRUE(primary() ? theirs.setPrimaryText(u"never sent")
                          : theirs.setClipboardText(u"never sent"));

    // Our window gets the focus back, and with it their offer.
    ASSERT_TRUE(click());
    client->pump(200);
    std::u16string text = u"unchanged";
    const auto start = Clock::now();
    EXPECT_FALSE(get(text));
    const long long waited = msSince(start);
    EXPECT_GE(waited, 900);
    EXPECT_LT(waited, 2500);
    EXPECT_EQ(text, u"unchanged");
}

INSTANTIATE_TEST_SUITE_P(Wl, Selections, ::testing::Values(Which::Clipboard, Which::Primary),
                         [](const auto& info) {
                             return info.param == Which::Clipboard ? "Clipboard" : "Primary";
                         });

} // namespace
