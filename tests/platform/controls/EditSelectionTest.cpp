// Edit boxes and the desktop's conventions, on the headless display (which keeps a
// PRIMARY of its own): what the user selects becomes PRIMARY, a middle click pastes it
// where it lands, and the wheel scrolls the edit under the pointer without taking focus.
#include "EditFixture.h"

#include "platform/window/WindowInput.h"

#include <functional>
#include <string>

namespace {

const std::u16string untouched = u"(untouched)";

class EditSelectionTest : public EditFixture {
  protected:
    std::u16string primary() {
        std::u16string s;
        return display->getPrimaryText(s) ? s : u"(none)";
    }
    void withKey(UINT modifier, UINT key) {
        inputKey(parent, modifier, true);
        display->key(key);
        pump();
        inputKey(parent, modifier, false);
        pump();
    }
    // A click with the middle button at (x, y) of the parent's client area.
    void middleClick(int x, int y) {
        display->click(x, y, nullptr, 3);
        pump();
    }
};

TEST_F(EditSelectionTest, WhatTheUserSelectsBecomesPrimary) {
    struct Row {
        const char* how;
        DWORD style;
        std::function<void(HWND)> select;
        std::u16string expected;
    };
    const Row rows[] = {
        {"a mouse drag", 0,
         [this](HWND) {
             display->press(12, 20);
             display->move(40, 20);
             display->move(300, 60);
             display->release(300, 60);
             pump();
         },
         u"first line\r\nsecond"},
        {"Shift+Home", 0,
         [this](HWND edit) {
             SetFocus(edit);
             SendMessageW(edit, EM_SETSEL, 18, 18);
             withKey(VK_SHIFT, VK_HOME);
         },
         u"second"},
        {"Ctrl+A", 0,
         [this](HWND edit) {
             SetFocus(edit);
             display->type(u"\x01");
             pump();
         },
         u"first line\r\nsecond"},
        // What the program selects, a click that selects nothing and hidden text stay out.
        {"EM_SETSEL", 0, [](HWND edit) { SendMessageW(edit, EM_SETSEL, 0, 5); }, untouched},
        {"a click", 0,
         [this](HWND) {
             display->click(30, 20);
             pump();
         },
         untouched},
        {"Ctrl+A in a password box", ES_PASSWORD,
         [this](HWND edit) {
             SetFocus(edit);
             display->type(u"\x01");
             pump();
         },
         untouched},
    };
    for (const Row& row : rows) {
        HWND edit =
            create(WC_EDITW, u"first line\r\nsecond", ES_MULTILINE | row.style, 10, 10, 200, 60);
        display->setPrimaryText(untouched);
        row.select(edit);
        EXPECT_EQ(primary(), row.expected) << row.how;
        DestroyWindow(edit);
    }
}

TEST_F(EditSelectionTest, MiddleClickPastesPrimary) {
    HWND edit = create(WC_EDITW, u"one two", ES_MULTILINE, 10, 10, 200, 60, 7);
    SendMessageW(edit, EM_SETSEL, 4, 7);
    display->setPrimaryText(u"X\r\nY ");
    takeNotes();
    middleClick(11, 12); // before the first character
    EXPECT_EQ(text(edit), u"X\r\nY one two");
    EXPECT_EQ(GetFocus(), edit);
    bool changed = false;
    for (const Note& note : takeNotes()) {
        changed = changed || (note.message == WM_COMMAND && note.high == EN_CHANGE);
    }
    EXPECT_TRUE(changed);
    // The caret ends after the pasted text, nothing selected.
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 5u);
}

TEST_F(EditSelectionTest, MiddleClickPastesNothing) {
    struct Row {
        const char* what;
        DWORD style;
        bool hasPrimary;
        std::u16string expected;
    };
    const Row rows[] = {
        {"no PRIMARY at all", 0, false, u"abc"}, // first: the display starts with none
        {"read-only", ES_READONLY, true, u"abc"},
        {"a single line keeps the first line", ES_AUTOHSCROLL, true, u"12abc"},
    };
    for (const Row& row : rows) {
        HWND edit = create(WC_EDITW, u"abc", row.style, 10, 10, 200, 20);
        if (row.hasPrimary) {
            display->setPrimaryText(u"12\r\n34");
        }
        middleClick(11, 15);
        EXPECT_EQ(text(edit), row.expected) << row.what;
        DestroyWindow(edit);
    }
}

TEST_F(EditSelectionTest, WheelScrollsEditUnderPointer) {
    HWND host = create(WC_EDITW, u"127.0.0.1", ES_AUTOHSCROLL, 10, 10, 200, 20, 1);
    std::u16string lines;
    for (int i = 0; i < 40; ++i) {
        lines += u"line\r\n";
    }
    HWND log = create(WC_EDITW, lines.c_str(), ES_MULTILINE | WS_VSCROLL, 10, 40, 200, 60, 2);
    SetFocus(host);
    takeNotes();
    inputWheel(parent, 60, 70, -WHEEL_DELTA);
    pump();
    EXPECT_EQ(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    EXPECT_EQ(GetFocus(), host);
    for (const Note& note : takeNotes()) {
        EXPECT_FALSE(note.high == EN_SETFOCUS || note.high == EN_KILLFOCUS) << note;
    }
    // Over the log's scroll bar too, and back up.
    RECT client{};
    GetClientRect(log, &client);
    inputWheel(parent, 10 + client.right + 3, 70, WHEEL_DELTA);
    pump();
    EXPECT_EQ(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

} // namespace
