// The whole program driven from the keyboard alone on the headless display: Tab and
// Shift+Tab through the controls in their order, Enter for "Ping" from the boxes, Space
// and Enter on the button, the count box's Up and Down, Esc, and the word keys, each
// checked by what a person would see afterwards (the focus, the boxes, the log).
#include "tests/app/ProgramRun.h"

#include "platform/window/WindowServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

using namespace scripted;

const std::regex replyLine(R"( 127\.0\.0\.1: size=32 time=\d+)");

void tabs(HeadlessDisplay& display, int count, bool back = false) {
    if (back) {
        display.keyDown(VK_SHIFT);
    }
    for (int i = 0; i < count; ++i) {
        display.key(VK_TAB);
    }
    if (back) {
        display.keyUp(VK_SHIFT);
    }
}

void withCtrl(HeadlessDisplay& display, UINT key) {
    display.keyDown(VK_CONTROL);
    display.key(key);
    display.keyUp(VK_CONTROL);
}

struct FocusCase {
    int tabs;
    bool back;
    const char* focus;
};

// From the start (the focus on the main window itself), in creation order: the log,
// the count box, its arrows, the host box, "Ping"; the progress bar is passed by.
TEST(KeyboardRun, TabsVisitInOrderAndWrap) {
    const FocusCase cases[] = {
        {0, false, "window"}, {1, false, "log"},  {2, false, "count"}, {3, false, "arrows"},
        {4, false, "host"},   {5, false, "ping"}, {6, false, "log"},   {1, true, "ping"},
        {2, true, "host"},    {5, true, "log"},   {6, true, "ping"},
    };
    for (const FocusCase& c : cases) {
        ProgramReport report = runProgram([&](HeadlessDisplay& d) { tabs(d, c.tabs, c.back); });
        ASSERT_TRUE(report.finished) << report.childErrors;
        EXPECT_EQ(report.focus, c.focus) << c.tabs << (c.back ? " Shift+Tab" : " Tab");
        EXPECT_EQ(report.exitCode, 0);
    }
}

struct KeyCase {
    const char* name;
    std::function<void(HeadlessDisplay&)> script;
    std::function<void(const ProgramReport&)> check;
};

TEST(KeyboardRun, KeysDoWhatTheirControlsDo) {
    const KeyCase cases[] = {
        {"Up and Down in the count box step its arrows",
         [](HeadlessDisplay& d) {
             tabs(d, 2);
             d.key(VK_UP);
             d.key(VK_UP);
             d.key(VK_DOWN);
             d.key(VK_UP);
         },
         [](const ProgramReport& r) {
             EXPECT_EQ(r.countText, "6");
             EXPECT_EQ(r.progressMaximum, 6);
             EXPECT_EQ(r.focus, "count");
         }},
        {"Down on the focused arrows steps them",
         [](HeadlessDisplay& d) {
             tabs(d, 3);
             d.key(VK_DOWN);
         },
         [](const ProgramReport& r) {
             EXPECT_EQ(r.countText, "3");
             EXPECT_EQ(r.focus, "arrows");
         }},
        {"Tab into the count box selects its text, so typing replaces it",
         [](HeadlessDisplay& d) {
             tabs(d, 2);
             d.type(u"7");
         },
         [](const ProgramReport& r) { EXPECT_EQ(r.countText, "7"); }},
        {"the host box empties when Tab brings the focus back to it",
         [](HeadlessDisplay& d) {
             typeHost(d, u"example");
             tabs(d, 1);
             tabs(d, 1, true);
         },
         [](const ProgramReport& r) {
             EXPECT_EQ(r.hostText, "");
             EXPECT_EQ(r.focus, "host");
         }},
        {"Esc and a Tab character type nothing and move nothing",
         [](HeadlessDisplay& d) {
             tabs(d, 4);
             d.type(u"ab");
             d.key(VK_ESCAPE);
             d.type(u"\x1b");
         },
         [](const ProgramReport& r) {
             EXPECT_EQ(r.hostText, "ab");
             EXPECT_EQ(r.focus, "host");
             EXPECT_TRUE(r.logLines.empty());
         }},
        {"Ctrl+Backspace deletes the word and Ctrl+Z puts it back exactly",
         [](HeadlessDisplay& d) {
             typeHost(d, u"abc def");
             withCtrl(d, VK_BACK);
             withCtrl(d, 'Z');
         },
         [](const ProgramReport& r) { EXPECT_EQ(r.hostText, "abc def"); }},
        {"Ctrl+Backspace deletes the word and nothing before it, whatever the display types",
         [](HeadlessDisplay& d) {
             typeHost(d, u"abc def");
             d.keyDown(VK_CONTROL);
             d.key(VK_BACK);
             d.type(u"\b"); // what X types for Ctrl+Backspace
             d.keyUp(VK_CONTROL);
         },
         [](const ProgramReport& r) { EXPECT_EQ(r.hostText, "abc "); }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramReport report = runProgram(c.script);
        ASSERT_TRUE(report.finished) << report.childErrors;
        c.check(report);
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Enter in either box, and Space or Enter on the focused button, each press "Ping".
TEST(KeyboardRun, EnterAndSpacePressPing) {
    const KeyCase cases[] = {
        {"Enter in the host box",
         [](HeadlessDisplay& d) {
             tabs(d, 2, true);
             d.type(u"127.0.0.1");
             d.key(VK_RETURN);
         },
         nullptr},
        {"Enter in the count box",
         [](HeadlessDisplay& d) {
             tabs(d, 4);
             d.type(u"127.0.0.1");
             tabs(d, 2, true);
             d.key(VK_RETURN);
         },
         nullptr},
        {"Space on the button",
         [](HeadlessDisplay& d) {
             tabs(d, 4);
             d.type(u"127.0.0.1");
             tabs(d, 1);
             d.key(VK_SPACE);
         },
         nullptr},
        {"Enter on the button",
         [](HeadlessDisplay& d) {
             tabs(d, 4);
             d.type(u"127.0.0.1");
             tabs(d, 1);
             d.key(VK_RETURN);
         },
         nullptr},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramReport report = runProgram(c.script);
        ASSERT_TRUE(report.finished) << report.childErrors;
        if (icmpUnavailable(report)) {
            GTEST_SKIP() << "no permission for ICMP sockets here";
        }
        ASSERT_EQ(report.logLines.size(), 6u);
        EXPECT_EQ(report.logLines[1], " Packs: sent[4] recieved[4] lost[0]");
        EXPECT_TRUE(std::regex_match(report.logLines[5], replyLine)) << report.logLines[5];
    }
}

// The tool used from start to saved log without the pointer.
TEST(KeyboardRun, KeysAloneRunThreeAndSave) {
    const std::string logPath = programFolderPath() + "PingLog.txt";
    std::remove(logPath.c_str());
    ProgramReport report = runProgram([](HeadlessDisplay& d) {
        tabs(d, 2); // the count box
        d.type(u"3");
        tabs(d, 2); // past the arrows to the host box
        d.type(u"127.0.0.1");
        d.key(VK_RETURN);
        tabs(d, 2); // past "Ping" and the progress bar to the log
    });
    ASSERT_TRUE(report.finished) << report.childErrors;
    if (icmpUnavailable(report)) {
        GTEST_SKIP() << "no permission for ICMP sockets here";
    }
    EXPECT_EQ(report.focus, "log");
    ASSERT_EQ(report.logLines.size(), 5u);
    EXPECT_EQ(report.logLines[1], " Packs: sent[3] recieved[3] lost[0]");
    std::string saved;
    for (const std::string& line : report.logLines) {
        saved += line + "\n";
    }
    EXPECT_EQ(readFile(logPath), saved);
}

} // namespace
