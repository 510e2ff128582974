// The keyboard as the window manager hears it: keymaps compiled here and handed over as
// text, keys pressed the way a compositor reports them, and the key and character
// messages that reach a recording window, written as "+41 a -41" (key down, character,
// key up; a control character as ^0D).
#include "tests/platform/display/wayland/SeatKeyboard.h"
#include "tests/platform/window/WindowTestSupport.h"

#include "platform/display/DesktopText.h"

#include <linux/input-event-codes.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

class Xkb : public WindowTest {
  protected:
    void SetUp() override {
        // The compose table follows the locale; "C" gives the desktop's default one.
        setenv("LC_ALL", "C", 1);
        WindowTest::SetUp();
        top = makeTop();
        SetFocus(top);
        keyboard = std::make_unique<XkbKeyboard>();
    }
    void TearDown() override {
        keyboard.reset();
        WindowTest::TearDown();
    }

    // Runs the loop and writes down the key and character messages the window got.
    std::string heard() {
        received.clear();
        runLoop();
        std::string out;
        char buffer[16];
        for (const Received& r : messagesTo(top)) {
            if (r.message == WM_KEYDOWN || r.message == WM_KEYUP) {
                std::snprintf(buffer, sizeof buffer, "%c%02X ", r.message == WM_KEYDOWN ? '+' : '-',
                              static_cast<unsigned>(r.wParam));
                out += buffer;
            } else if (r.message == WM_CHAR && r.wParam < 0x20) {
                std::snprintf(buffer, sizeof buffer, "^%02X ", static_cast<unsigned>(r.wParam));
                out += buffer;
            } else if (r.message == WM_CHAR) {
                out += utf8FromUtf16(std::u16string(1, static_cast<char16_t>(r.wParam))) + " ";
            }
        }
        if (!out.empty()) {
            out.pop_back();
        }
        return out;
    }
    // Only the characters, for the cases about text.
    std::u16string typed() {
        received.clear();
        runLoop();
        std::u16string text;
        for (const Received& r : messagesTo(top)) {
            if (r.message == WM_CHAR) {
                text += static_cast<char16_t>(r.wParam);
            }
        }
        return text;
    }

    HWND top = nullptr;
    std::unique_ptr<XkbKeyboard> keyboard;
};

TEST_F(Xkb, LettersFollowShiftAndCapsLock) {
    SeatKeyboard seat(*keyboard, top, "us");
    ASSERT_TRUE(seat.sendKeymap());
    seat.tap(KEY_A);
    seat.tapWith(KEY_LEFTSHIFT, KEY_A);
    EXPECT_EQ(heard(), "+41 a -41 +10 +41 A -41 -10");

    seat.tap(KEY_CAPSLOCK);
    seat.tap(KEY_B);
    seat.tapWith(KEY_LEFTSHIFT, KEY_B);
    seat.tap(KEY_1); // Caps Lock leaves digits alone
    seat.tap(KEY_CAPSLOCK);
    seat.tap(KEY_B);
    EXPECT_EQ(typed(), u"Bb1b");
}

TEST_F(Xkb, ControlCharactersAndKeysWithout) {
    SeatKeyboard seat(*keyboard, top, "us");
    ASSERT_TRUE(seat.sendKeymap());
    struct Row {
        uint32_t modifier; // 0: none
        uint32_t key;
        const char* heard;
    };
    const Row rows[] = {
        {0, KEY_ENTER, "+0D ^0D -0D"},
        {0, KEY_TAB, "+09 ^09 -09"},
        {0, KEY_ESC, "+1B ^1B -1B"},
        {0, KEY_BACKSPACE, "+08 ^08 -08"},
        {0, KEY_DELETE, "+2E -2E"}, // no 0x7F
        {0, KEY_LEFT, "+25 -25"},
        {0, KEY_UP, "+26 -26"},
        {0, KEY_RIGHT, "+27 -27"},
        {0, KEY_DOWN, "+28 -28"},
        {0, KEY_F5, "+74 -74"},
        {KEY_LEFTCTRL, KEY_A, "+11 +41 ^01 -41 -11"},
        {KEY_LEFTCTRL, KEY_Z, "+11 +5A ^1A -5A -11"},
        {KEY_LEFTCTRL, KEY_BACKSPACE, "+11 +08 -08 -11"}, // deletes a word: no character
        {KEY_LEFTSHIFT, KEY_TAB, "+10 +09 -09 -10"},      // ISO_Left_Tab types nothing, as in X
        {0, KEY_SPACE, "+20   -20"},
    };
    for (const Row& row : rows) {
        row.modifier != 0 ? seat.tapWith(row.modifier, row.key) : seat.tap(row.key);
        EXPECT_EQ(heard(), row.heard) << "evdev key " << row.key;
    }
}

TEST_F(Xkb, VirtualKeyIsTheFirstLevel) {
    // The German layout swaps Y and Z; the virtual key follows what the key shows.
    SeatKeyboard seat(*keyboard, top, "de");
    ASSERT_TRUE(seat.sendKeymap());
    seat.tap(KEY_Y);
    seat.tap(KEY_SEMICOLON); // ö has no virtual key here, only its text
    EXPECT_EQ(heard(), "+5A z -5A ö");
}

TEST_F(Xkb, DeadKeysAndComposeTypeOne) {
    struct Row {
        const char* layout;
        const char* variant;
        const char* options;
        std::vector<std::pair<uint32_t, uint32_t>> taps; // (modifier or 0, key)
        std::u16string typed;
    };
    const Row rows[] = {
        {"de", "", "", {{0, KEY_EQUAL}, {0, KEY_E}}, u"é"},
        {"de", "", "", {{0, KEY_EQUAL}, {KEY_LEFTSHIFT, KEY_E}}, u"É"},
        {"de", "", "", {{KEY_LEFTSHIFT, KEY_EQUAL}, {0, KEY_A}}, u"à"},
        {"de", "", "", {{0, KEY_EQUAL}, {0, KEY_SPACE}}, u"'"},
        {"de", "", "", {{0, KEY_EQUAL}, {0, KEY_Q}, {0, KEY_E}}, u"e"}, // q breaks it off
        {"us", "intl", "", {{0, KEY_APOSTROPHE}, {0, KEY_E}}, u"é"},
        {"us", "intl", "", {{KEY_LEFTSHIFT, KEY_APOSTROPHE}, {0, KEY_U}}, u"ü"},
        {"us", "", "compose:ralt", {{0, KEY_RIGHTALT}, {0, KEY_O}, {0, KEY_C}}, u"©"},
        {"us", "", "compose:ralt", {{0, KEY_RIGHTALT}, {0, KEY_E}, {0, KEY_EQUAL}}, u"€"},
        {"us", "", "compose:ralt", {{0, KEY_RIGHTALT}, {0, KEY_Q}, {0, KEY_A}}, u"a"},
    };
    for (const Row& row : rows) {
        SeatKeyboard seat(*keyboard, top, row.layout, row.variant, row.options);
        ASSERT_TRUE(seat.sendKeymap()) << row.layout << " " << row.variant;
        for (auto [modifier, key] : row.taps) {
            modifier != 0 ? seat.tapWith(modifier, key) : seat.tap(key);
        }
        EXPECT_EQ(typed(), row.typed) << row.layout << " " << row.variant << " " << row.options
                                      << ", first key " << row.taps.front().second;
    }
}

TEST_F(Xkb, LoneDeadKeyDroppedOnLeave) {
    SeatKeyboard seat(*keyboard, top, "de");
    ASSERT_TRUE(seat.sendKeymap());
    seat.tap(KEY_EQUAL);
    EXPECT_EQ(typed(), u"");
    keyboard->leave(top);
    seat.tap(KEY_E);
    EXPECT_EQ(typed(), u"e");
}

TEST_F(Xkb, AstralCharacterAsSurrogates) {
    const std::string keymap = R"(xkb_keymap {
        xkb_keycodes { include "evdev" };
        xkb_types { include "complete" };
        xkb_compat { include "complete" };
        xkb_symbols { include "pc+us" key <AC01> { [ U1F600 ] }; };
    };)";
    SeatKeyboard seat(*keyboard, top, keymap);
    ASSERT_TRUE(seat.compiled());
    ASSERT_TRUE(seat.sendKeymap());
    seat.tap(KEY_A);
    EXPECT_EQ(typed(), u"\U0001F600");
}

TEST_F(Xkb, RepeatAfterDelayAtRate) {
    SeatKeyboard seat(*keyboard, top, "us");
    ASSERT_TRUE(seat.sendKeymap());
    keyboard->setRepeat(25, 400); // every 40 ms after 400 ms
    seat.now = 1000;
    seat.press(KEY_A);
    EXPECT_EQ(keyboard->msUntilRepeat(1000), 400);
    keyboard->repeatIfDue(top, 1399);
    EXPECT_EQ(keyboard->msUntilRepeat(1399), 1);
    keyboard->repeatIfDue(top, 1400);
    EXPECT_EQ(keyboard->msUntilRepeat(1400), 40);
    keyboard->repeatIfDue(top, 1439);
    keyboard->repeatIfDue(top, 1440);
    // Late by a second: one repeat, then the rate again from there, no burst.
    keyboard->repeatIfDue(top, 2500);
    EXPECT_EQ(keyboard->msUntilRepeat(2500), 40);
    seat.release(KEY_A);
    EXPECT_EQ(keyboard->msUntilRepeat(2500), -1);
    keyboard->repeatIfDue(top, 5000);
    EXPECT_EQ(heard(), "+41 a +41 a +41 a +41 a -41");
}

TEST_F(Xkb, OnlyHeldRepeatingKeysRepeat) {
    SeatKeyboard seat(*keyboard, top, "us");
    ASSERT_TRUE(seat.sendKeymap());
    keyboard->setRepeat(10, 100);
    seat.press(KEY_LEFTSHIFT); // modifiers never repeat
    EXPECT_EQ(keyboard->msUntilRepeat(seat.now), -1);
    seat.press(KEY_A);
    EXPECT_EQ(keyboard->msUntilRepeat(seat.now), 100);
    seat.release(KEY_LEFTSHIFT); // another key let go: A goes on, now as a
    keyboard->repeatIfDue(top, seat.now + 100);
    seat.press(KEY_B); // the newest key takes over
    seat.release(KEY_A);
    EXPECT_EQ(keyboard->msUntilRepeat(seat.now), 100);
    keyboard->leave(top); // B is still held: it is let go, and repeats no more
    EXPECT_EQ(keyboard->msUntilRepeat(seat.now), -1);
    EXPECT_EQ(heard(), "+10 +41 A -10 +41 a +42 b -41 -42");

    keyboard->setRepeat(0, 100); // the compositor turns repeating off
    seat.press(KEY_C);
    EXPECT_EQ(keyboard->msUntilRepeat(seat.now), -1);
}

TEST_F(Xkb, BadKeymapRefusedLastKept) {
    const std::string junk = "xkb_keymap { this is not a keymap";
    // Before any keymap, keys do nothing at all.
    EXPECT_FALSE(keyboard->setKeymap(junk.data(), junk.size()));
    EXPECT_FALSE(keyboard->setKeymap(nullptr, 10));
    keyboard->key(top, KEY_A, true, 0);
    keyboard->key(top, KEY_A, false, 0);
    EXPECT_EQ(keyboard->pointerKeyState(), 0u);
    EXPECT_EQ(heard(), "");

    SeatKeyboard seat(*keyboard, top, "de");
    ASSERT_TRUE(seat.sendKeymap());
    EXPECT_FALSE(keyboard->setKeymap(junk.data(), junk.size()));
    EXPECT_FALSE(keyboard->setKeymap(junk.data(), 0));
    seat.tap(KEY_Y);
    keyboard->key(top, 0xFFFFFFFFu, true, 0); // beyond any key code
    EXPECT_EQ(heard(), "+5A z -5A");
}

// What wtype, input methods and on-screen keyboards send: a modifier in the state alone,
// no key for it. The window manager's key state must still see it, once, and let it go.
TEST_F(Xkb, ModifierByStateAloneHeldOnce) {
    struct Row {
        const char* name;
        std::function<void(SeatKeyboard&, XkbKeyboard&)> steps;
        const char* heard;
    };
    const Row rows[] = {
        {"shift by state, then tab",
         [](SeatKeyboard& seat, XkbKeyboard&) {
             seat.holdByState(XKB_MOD_NAME_SHIFT, true);
             seat.tap(KEY_TAB);
             seat.holdByState(XKB_MOD_NAME_SHIFT, false);
             seat.tap(KEY_TAB);
         },
         "+10 +09 -09 -10 +09 ^09 -09"},
        {"ctrl by state, then a and backspace",
         [](SeatKeyboard& seat, XkbKeyboard&) {
             seat.holdByState(XKB_MOD_NAME_CTRL, true);
             seat.tap(KEY_A);
             seat.tap(KEY_BACKSPACE);
             seat.holdByState(XKB_MOD_NAME_CTRL, false);
         },
         "+11 +41 ^01 -41 +08 -08 -11"},
        {"alt by state",
         [](SeatKeyboard& seat, XkbKeyboard&) {
             seat.holdByState(XKB_MOD_NAME_ALT, true);
             seat.holdByState(XKB_MOD_NAME_ALT, true); // the same state again: no second down
             seat.holdByState(XKB_MOD_NAME_ALT, false);
         },
         "+12 -12"},
        {"real shift key, then its state",
         [](SeatKeyboard& seat, XkbKeyboard&) {
             seat.press(KEY_LEFTSHIFT);
             seat.holdByState(XKB_MOD_NAME_SHIFT, true);
             seat.release(KEY_LEFTSHIFT); // the state still holds Shift: down again for it
             seat.holdByState(XKB_MOD_NAME_SHIFT, false);
         },
         "+10 -10 +10 -10"},
        {"state first, then the real shift key",
         [](SeatKeyboard& seat, XkbKeyboard&) {
             seat.holdByState(XKB_MOD_NAME_SHIFT, true);
             seat.press(KEY_LEFTSHIFT);
             seat.holdByState(XKB_MOD_NAME_SHIFT, false);
             seat.release(KEY_LEFTSHIFT);
         },
         "+10 -10"},
        {"shift held since before the focus, then let go",
         [](SeatKeyboard& seat, XkbKeyboard& keyboard) {
             seat.holdByState(XKB_MOD_NAME_SHIFT, true); // as after the focus came
             keyboard.key(seat.top(), KEY_LEFTSHIFT, false, seat.now);
             seat.holdByState(XKB_MOD_NAME_SHIFT, false);
         },
         "+10 -10"},
        {"leave lets go of what the state held",
         [](SeatKeyboard& seat, XkbKeyboard& keyboard) {
             seat.holdByState(XKB_MOD_NAME_CTRL, true);
             keyboard.leave(seat.top());
             seat.holdByState(XKB_MOD_NAME_CTRL, false);
         },
         "+11 -11"},
    };
    for (const Row& row : rows) {
        SeatKeyboard seat(*keyboard, top, "us");
        ASSERT_TRUE(seat.sendKeymap());
        row.steps(seat, *keyboard);
        EXPECT_EQ(heard(), row.heard) << row.name;
    }
}

TEST_F(Xkb, ModifierStateWithoutFocusSendsNothing) {
    SeatKeyboard seat(*keyboard, top, "us");
    ASSERT_TRUE(seat.sendKeymap());
    keyboard->setModifiers(nullptr, 1u << 0, 0, 0, 0); // Shift, before the focus came
    EXPECT_EQ(keyboard->pointerKeyState(), static_cast<unsigned>(MK_SHIFT));
    EXPECT_EQ(heard(), "");
}

TEST_F(Xkb, PointerStateHasShiftControl) {
    SeatKeyboard seat(*keyboard, top, "us");
    ASSERT_TRUE(seat.sendKeymap());
    seat.press(KEY_LEFTSHIFT);
    EXPECT_EQ(keyboard->pointerKeyState(), static_cast<unsigned>(MK_SHIFT));
    seat.press(KEY_RIGHTCTRL);
    EXPECT_EQ(keyboard->pointerKeyState(), static_cast<unsigned>(MK_SHIFT | MK_CONTROL));
    seat.release(KEY_LEFTSHIFT);
    seat.tap(KEY_CAPSLOCK); // Caps Lock is no Shift
    EXPECT_EQ(keyboard->pointerKeyState(), static_cast<unsigned>(MK_CONTROL));
}

} // namespace
