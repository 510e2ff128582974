// The script file format and a whole scripted run against a window.
#include "tests/platform/window/WindowTestSupport.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

// These tests check a headless display in two ways: by feeding it steps or script lines directly,
// and by letting a script file drive a window. In the file-driven runs the backend is created from
// the file and installed before the window is made; runLoop then plays the script and returns the
// messages, which the test compares with what was typed. The process id in the file names keeps
// test processes that run side by side from sharing a file.
std::string tempPath(const std::string& name) {
    return "/tmp/tolvan-window-" + std::to_string(getpid()) + "-" + name;
}

// The stream is a temporary, so the file is flushed and closed when that statement ends, before
// the caller opens the returned path. A failed write is not reported here.
std::string writeFile(const std::string& name, const std::string& text) {
    std::string path = tempPath(name);
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST(HeadlessScript, BadLinesReportedByNumber) {
    struct Case {
        const char* line;
        bool ok;
    };
    // The accepted rows allow tabs, repeated blanks, a trailing carriage return and a single sign
    // before a number. The refused ones include two signs (+-2), trailing letters (12abc), a
    // surplus word (close now) and 99999999999, which is beyond the 2147483647 a 32-bit int can
    // hold.
    const Case cases[] = {
        {"click 10 20", true},
        {"  # a comment", true},
        {"", true},
        {"type hello world", true},
        {"key Return", true},
        {"key F12", true},
        {"key x", true},
        {"wait 0", true},
        {"snapshot /tmp/a.png", true},
        {"close", true},
        {"move 1 2\r", true},
        {"click\t+3  -4 ", true},
        {"click 12abc 5", false},
        {"click 1 +-2", false},
        {"close now", false},
        {"click 10", false},
        {"click a b", false},
        {"key Hyper", false},
        {"wait -5", false},
        {"explode", false},
        {"snapshot", false},
        {"press 1 2 3", false},
        {"click 99999999999 1", false},
    };
    for (const Case& c : cases) {
        // A new display for each row keeps the steps and the error text of one line from affecting
        // the next.
        HeadlessDisplay d;
        std::string error;
        EXPECT_EQ(d.parseLine(c.line, error), c.ok) << c.line;
        // The error text must be empty exactly when the line is accepted, so a refusal without a
        // reason fails as well.
        EXPECT_EQ(error.empty(), c.ok) << c.line;
    }
    std::string path = writeFile("bad.script", "click 1 1\nfrobnicate\n");
    HeadlessDisplay d;
    std::string error;
    EXPECT_FALSE(d.loadScript(path, error));
    EXPECT_NE(error.find(":2:"), std::string::npos);
    EXPECT_EQ(createHeadlessDisplay(path), nullptr);
    EXPECT_EQ(createHeadlessDisplay(tempPath("missing.script")), nullptr);
    EXPECT_NE(createHeadlessDisplay(""), nullptr);
    std::remove(path.c_str());
}

TEST_F(WindowTest, ScriptFileDrivesTheMainWindowToTheEnd) {
    std::string png = tempPath("shot.png");
    std::string path = writeFile("run.script", "# clicks, text, a key, a picture, then close\n"
                                               "click 5 5\n"
                                               "type Hi\n"
                                               "key Tab\n"
                                               "wait 20\n"
                                               "snapshot " +
                                                   png +
                                                   "\n"
                                                   "close\n");
    auto backend = createHeadlessDisplay(path);
    ASSERT_NE(backend, nullptr);
    // Ownership passes to the display layer here, before makeTop, so that the window is made on
    // the scripted backend.
    setDisplayBackend(std::move(backend));
    HWND top = makeTop(50, 40);
    std::vector<MSG> taken = runLoop();
    std::u16string chars;
    for (const MSG& m : taken) {
        if (m.message == WM_CHAR) {
            chars += static_cast<char16_t>(m.wParam);
        }
    }
    // The Tab key step also arrives as a character, so the text is the two typed letters followed
    // by a tab.
    EXPECT_EQ(chars, u"Hi\t");
    EXPECT_FALSE(IsWindow(top));
    std::ifstream shot(png, std::ios::binary);
    // The buffer starts as zeros, so an unreadable picture fails the comparison. A PNG file opens
    // with the byte 0x89 and then the letters PNG, hence the comparison from the second byte.
    char magic[4] = {};
    shot.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::remove(png.c_str());
    std::remove(path.c_str());
}

// A line typed in one step arrives whole, far beyond a screenful of queued input.
TEST_F(WindowTest, ALongTypedLineArrivesWhole) {
    std::string line;
    // Cycling through the alphabet makes a lost or swapped letter visible: index 26 is 'a' again,
    // and index 599 is 'b'.
    for (int i = 0; i < 600; ++i) {
        line += static_cast<char>('a' + i % 26);
    }
    std::string path = writeFile("long.script", "type " + line + "\nclose\n");
    auto backend = createHeadlessDisplay(path);
    ASSERT_NE(backend, nullptr);
    setDisplayBackend(std::move(backend));
    makeTop(50, 40);
    std::string chars;
    for (const MSG& m : runLoop()) {
        if (m.message == WM_CHAR) {
            chars += static_cast<char>(m.wParam);
        }
    }
    EXPECT_EQ(chars, line);
    std::remove(path.c_str());
}

TEST_F(WindowTest, SavePngRefusesWhatIsNotATopLevelWindow) {
    HWND top = makeTop(20, 20);
    HWND child = makeChild(top, 0, 0, 5, 5);
    std::string png = tempPath("direct.png");
    // The same path works for the top-level window first, so the refusal that follows is due to
    // the child and not to the file.
    EXPECT_TRUE(display->savePng(top, png));
    EXPECT_FALSE(display->savePng(child, png));
    EXPECT_FALSE(display->savePng(top, "/nonexistent-dir/x.png"));
    std::remove(png.c_str());
}

// Work meant for idle time (the fonts' preparation) waits while a step is due at once;
// a wait step, or the end of the script, leaves the loop idle.
TEST(HeadlessScript, InputWaitsOnlyBeforeAStep) {
    HeadlessDisplay display;
    EXPECT_FALSE(display.inputWaiting());
    display.wait(0);
    EXPECT_FALSE(display.inputWaiting());
    display.close();
    EXPECT_FALSE(display.inputWaiting()) << "the wait is still first";
    // The wait of zero length is over at once, so this call takes it off the front and leaves the
    // close as the next step.
    display.waitForInput(0);
    EXPECT_TRUE(display.inputWaiting()) << "the close is next";
}
