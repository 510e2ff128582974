// The text a key types without an input method, against XLookupString itself in a
// UTF-8 locale: every keysym keysymdef.h defines, mapped onto free keys of a private
// Xvfb, pressed without and with Shift, Lock and Control.
// Google Test first: Xlib's headers define None, a name Google Test uses.
#include <gtest/gtest.h>

#include "platform/display/x11/X11KeyText.h"
#include "tests/platform/display/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

struct Defined {
    KeySym symbol;
    char32_t character; // the header's U+XXXX, 0 where it gives none
};

// Every #define XK_name 0x... of the header, once a value, with its U+XXXX comment.
std::vector<Defined> definedKeySyms() {
    std::ifstream header(TOLVAN_KEYSYMDEF);
    std::map<KeySym, char32_t> found;
    for (std::string line; std::getline(header, line);) {
        unsigned long symbol = 0;
        char name[128];
        if (std::sscanf(line.c_str(), "#define XK_%127s 0x%lx", name, &symbol) != 2) {
            continue;
        }
        unsigned long character = 0;
        const std::size_t comment = line.find("/*");
        const std::size_t mark =
            comment == std::string::npos ? std::string::npos : line.find("U+", comment);
        if (mark != std::string::npos) {
            character = std::stoul(line.substr(mark + 2), nullptr, 16);
        }
        found.emplace(symbol, static_cast<char32_t>(character));
    }
    std::vector<Defined> all;
    for (const auto& [symbol, character] : found) {
        all.push_back({symbol, character});
    }
    return all;
}

// Where Xlib's own table is older than keysymdef.h: it gives another character (the
// Korean letters as conjoining jamo where the header names the compatibility ones, the
// kana brackets, a few technical and publishing signs), none (APL, some technical
// signs) or one the header does not name. The header's character is typed there.
bool olderInXlib(KeySym symbol) {
    const KeySym ranges[][2] = {{0x47e, 0x47e}, {0x4a2, 0x4a3}, {0x8a1, 0x8cf}, {0x9df, 0x9e8},
                                {0xaac, 0xaf9}, {0xba3, 0xbfc}, {0xdde, 0xdde}, {0xea1, 0xefa}};
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [&](const KeySym* r) { return symbol >= r[0] && symbol <= r[1]; });
}

std::string utf8(char32_t c) {
    return c == 0 ? std::string() : keySymText(0x1000000 + c, 0);
}

class KeyTextOnXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbServer::installed()) {
            GTEST_SKIP() << "Xvfb is not installed, so there is no X server to test against";
        }
        // XLookupString writes UTF-8 only in a UTF-8 locale; this process is the test's.
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
        server_ = std::make_unique<XvfbServer>();
        ASSERT_TRUE(server_->running()) << "Xvfb did not start";
        display_ = XOpenDisplay(server_->display().c_str());
        ASSERT_NE(display_, nullptr);
        int first = 0, last = 0, perKey = 0;
        XDisplayKeycodes(display_, &first, &last);
        KeySym* map =
            XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &perKey);
        for (int code = first; code <= last; ++code) {
            const KeySym* row = map + static_cast<std::ptrdiff_t>(code - first) * perKey;
            if (std::all_of(row, row + perKey, [](KeySym s) { return s == NoSymbol; })) {
                spare_.push_back(code);
            }
        }
        XFree(map);
        ASSERT_GE(spare_.size(), 8u) << "too few free keys to map the keysyms onto";
    }

    void TearDown() override {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
        server_.reset();
    }

    // Maps the symbols onto the free keys (one each) and lets Xlib take in the change.
    void mapBatch(const std::vector<Defined>& all, std::size_t from, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            KeySym symbol = all[from + i].symbol;
            XChangeKeyboardMapping(display_, spare_[i], 1, &symbol, 1);
        }
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
            }
        }
    }

    XKeyEvent press(int keycode, unsigned state) {
        XKeyEvent event{};
        event.type = KeyPress;
        event.display = display_;
        event.window = DefaultRootWindow(display_);
        event.root = event.window;
        event.keycode = static_cast<unsigned>(keycode);
        event.state = state;
        event.same_screen = True;
        return event;
    }

    std::unique_ptr<XvfbServer> server_;
    Display* display_ = nullptr;
    std::vector<int> spare_;
};

std::string hex(const std::string& bytes) {
    std::ostringstream out;
    for (unsigned char c : bytes) {
        out << std::hex << static_cast<int>(c) << ' ';
    }
    return out.str();
}

TEST_F(KeyTextOnXvfb, EveryKeySymTypesWhatXLookupStringTypes) {
    const std::vector<Defined> all = definedKeySyms();
    ASSERT_GT(all.size(), 1500u);
    const unsigned states[] = {0, ShiftMask, LockMask, ControlMask, ControlMask | ShiftMask};
    int compared = 0;
    for (std::size_t from = 0; from < all.size(); from += spare_.size()) {
        const std::size_t count = std::min(spare_.size(), all.size() - from);
        mapBatch(all, from, count);
        for (std::size_t i = 0; i < count; ++i) {
            for (unsigned state : states) {
                XKeyEvent event = press(spare_[i], state);
                char buffer[64];
                KeySym theirSymbol = NoSymbol;
                const int length =
                    XLookupString(&event, buffer, sizeof buffer, &theirSymbol, nullptr);
                const std::string theirs(buffer, static_cast<std::size_t>(std::max(length, 0)));
                KeySym ourSymbol = NoSymbol;
                const std::string ours = keyEventText(event, ourSymbol);
                ++compared;
                EXPECT_EQ(ourSymbol, theirSymbol) << std::hex << all[from + i].symbol;
                if (ours != theirs && olderInXlib(ourSymbol) && (state & ControlMask) == 0) {
                    EXPECT_EQ(ours, utf8(all[from + i].character)) << std::hex << ourSymbol;
                } else if (ours != theirs && !olderInXlib(ourSymbol)) {
                    ADD_FAILURE() << std::hex << all[from + i].symbol << " state " << state
                                  << " sym " << theirSymbol << ": ours " << hex(ours) << "theirs "
                                  << hex(theirs);
                }
            }
        }
    }
    EXPECT_EQ(compared, static_cast<int>(all.size() * std::size(states)));
}

} // namespace

namespace {

// The notable cases by name, without a server.
TEST(KeyText, NotableSymbolsAndControl) {
    struct Row {
        KeySym symbol;
        unsigned state;
        std::string text;
    };
    const Row rows[] = {
        {XK_eacute, 0, "\xc3\xa9"},
        {XK_EuroSign, 0, "\xe2\x82\xac"},
        {XK_Cyrillic_zhe, 0, "\xd0\xb6"},
        {0x10003a9, 0, "\xce\xa9"}, // a Unicode keysym: U+03A9
        {XK_KP_7, 0, "7"},
        {XK_KP_Space, 0, " "},
        {XK_KP_Enter, 0, "\r"},
        {XK_Delete, 0, "\x7f"},
        {XK_dead_acute, 0, "\xc2\xb4"}, // a dead key alone types its accent
        {XK_F1, 0, ""},
        {XK_a, ControlMask, "\x01"},
        {XK_space, ControlMask, std::string(1, '\0')},
        {XK_2, ControlMask, std::string(1, '\0')},
        {XK_3, ControlMask, "\x1b"},
        {XK_8, ControlMask, "\x7f"},
        {XK_slash, ControlMask, "\x1f"},
        {XK_1, ControlMask, "1"},
        {XK_eacute, ControlMask, ""}, // more than a byte: nothing
        {0x100d800, 0, ""},           // a surrogate is no character
        {0x1110000, 0, ""},           // beyond Unicode
        {0x10000000, 0, ""},          // a vendor's keysym
    };
    for (const Row& row : rows) {
        EXPECT_EQ(keySymText(row.symbol, row.state), row.text)
            << std::hex << row.symbol << " state " << row.state;
    }
}

} // namespace
