// Fuzzes the "EDIT" window class with sequences of messages: a headless top-level window
// holds a single-line and a multi-line edit, and the input is decoded into text sets,
// selections, replacements, line queries with fuzz-chosen buffer sizes, limits, typed
// characters, editing keys (with Ctrl and Shift held and let go through the window
// manager's input, as GetKeyState reads them, so the word keys are reached), clicks and
// double clicks at fuzz-chosen points, and undo.
// After every message the text, the selection and the line answers must agree with one
// another: CR LF lines in the multi-line edit, one line in the single-line edit
// whatever it holds.
#include "fuzz/FuzzCheck.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/SystemControls.h"
#include "platform/window/DisplayBackend.h"
#include "platform/window/WindowInput.h"
#include "platform/window/WindowServices.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Text = std::u16string;

// Texts are bounded so that a program of insertions stays fast.
constexpr std::size_t maxText = 2000;

Text pickEditText(FuzzedDataProvider& in, std::size_t maxLength) {
    static const char16_t common[] = u"ab \r\n\r\n\txyz09\u00e9\u4e2d\U0001F600";
    const std::size_t commonCount = sizeof(common) / sizeof(common[0]) - 1;
    std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, maxLength);
    Text text;
    for (std::size_t i = 0; i < n && in.remaining_bytes() > 0; ++i) {
        std::uint8_t b = in.ConsumeIntegral<std::uint8_t>();
        char16_t c = b < 0xF0 ? common[b % commonCount] : in.ConsumeIntegral<std::uint16_t>();
        if (c != 0) {
            text.push_back(c);
        }
    }
    return text;
}

LRESULT send(HWND h, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(h, message, wParam, lParam);
}

Text textOf(HWND edit) {
    LRESULT length = send(edit, WM_GETTEXTLENGTH);
    FUZZ_CHECK(length >= 0);
    std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 1, u'\xffff');
    LRESULT got = send(edit, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    FUZZ_CHECK(got == length);
    FUZZ_CHECK(buffer[static_cast<std::size_t>(length)] == 0);
    Text text(buffer.data(), static_cast<std::size_t>(length));
    FUZZ_CHECK(text.find(u'\0') == Text::npos);
    return text;
}

std::size_t countLineEnds(const Text& text) {
    std::size_t n = 0;
    for (std::size_t at = text.find(u"\r\n"); at != Text::npos; at = text.find(u"\r\n", at + 2)) {
        ++n;
    }
    return n;
}

std::size_t countBreakCharacters(const Text& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }));
}

// A single-line edit is one line whatever characters it holds.
void checkSingleLine(HWND edit, const Text& text) {
    const auto size = static_cast<LRESULT>(text.size());
    FUZZ_CHECK(send(edit, EM_GETLINECOUNT) == 1);
    FUZZ_CHECK(send(edit, EM_LINEINDEX, 0) == 0);
    FUZZ_CHECK(send(edit, EM_LINEINDEX, 1) == -1);
    for (LRESULT at : {LRESULT(0), size / 2, size}) {
        FUZZ_CHECK(send(edit, EM_LINELENGTH, static_cast<WPARAM>(at)) == size);
        FUZZ_CHECK(send(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(at)) == 0);
    }
}

// The text, the selection and the line answers agree with one another.
void checkEdit(HWND edit, bool multiline) {
    const Text text = textOf(edit);
    DWORD start = 0xDEAD, end = 0xBEEF;
    send(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    FUZZ_CHECK(start <= end && end <= text.size());
    if (!multiline) {
        checkSingleLine(edit, text);
        return;
    }
    // No position lies between the two characters of a line end.
    for (DWORD p : {start, end}) {
        FUZZ_CHECK(p == 0 || p >= text.size() || text[p - 1] != u'\r' || text[p] != u'\n');
    }
    const LRESULT lines = send(edit, EM_GETLINECOUNT);
    FUZZ_CHECK(lines == static_cast<LRESULT>(countLineEnds(text) + 1));
    FUZZ_CHECK(send(edit, EM_LINEINDEX, static_cast<WPARAM>(lines)) == -1);
    // Check a few lines in full, spread over the text.
    const LRESULT stride = std::max<LRESULT>(1, lines / 8);
    for (LRESULT line = 0; line < lines; line += stride) {
        LRESULT begin = send(edit, EM_LINEINDEX, static_cast<WPARAM>(line));
        FUZZ_CHECK(begin >= 0 && begin <= static_cast<LRESULT>(text.size()));
        LRESULT length = send(edit, EM_LINELENGTH, static_cast<WPARAM>(begin));
        FUZZ_CHECK(length >= 0 && begin + length <= static_cast<LRESULT>(text.size()));
        FUZZ_CHECK(send(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(begin)) == line);
        Text lineText =
            text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(length));
        FUZZ_CHECK(lineText.find(u"\r\n") == Text::npos);
        if (line + 1 < lines) {
            FUZZ_CHECK(text.compare(static_cast<std::size_t>(begin + length), 2, u"\r\n") == 0);
            FUZZ_CHECK(send(edit, EM_LINEINDEX, static_cast<WPARAM>(line + 1)) ==
                       begin + length + 2);
        } else {
            FUZZ_CHECK(begin + length == static_cast<LRESULT>(text.size()));
        }
    }
}

// EM_GETLINE into a buffer of exactly the size its first word announces.
void checkGetLine(HWND edit, bool multiline, FuzzedDataProvider& in) {
    const Text text = textOf(edit);
    const LRESULT lines = send(edit, EM_GETLINECOUNT);
    const int line = in.ConsumeIntegralInRange<int>(-2, static_cast<int>(lines) + 1);
    const std::size_t room = in.ConsumeIntegralInRange<std::size_t>(1, 80);
    std::vector<char16_t> buffer(room, u'\xffff');
    buffer[0] = static_cast<char16_t>(room);
    LRESULT got =
        send(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer.data()));
    FUZZ_CHECK(got >= 0 && static_cast<std::size_t>(got) <= room);
    const int asked = multiline ? line : 0;
    if (asked < 0 || asked >= lines) {
        FUZZ_CHECK(got == 0);
        return;
    }
    LRESULT begin = send(edit, EM_LINEINDEX, static_cast<WPARAM>(asked));
    if (!multiline) {
        begin = 0;
    }
    LRESULT length = multiline ? send(edit, EM_LINELENGTH, static_cast<WPARAM>(begin)) : got;
    FUZZ_CHECK(got == std::min<LRESULT>(length, static_cast<LRESULT>(room)));
    FUZZ_CHECK(text.compare(static_cast<std::size_t>(begin), static_cast<std::size_t>(got),
                            buffer.data(), static_cast<std::size_t>(got)) == 0);
}

// Hands queued input to the windows, as the message loop would.
void pumpInput() {
    MSG msg;
    for (int guard = 0; guard < 100 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Ctrl or Shift goes down or up as the display reports it, so that GetKeyState answers
// with it for the keys that follow.
void setModifier(HWND top, UINT key, bool down) {
    inputKey(top, key, down, false);
    pumpInput();
}

struct Setup {
    HWND top = nullptr;
    HWND edits[2] = {nullptr, nullptr};
};

LRESULT topProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// The window manager is reset and the classes registered once per process: a reset
// per input would use up the class atoms, which a reset does not hand back. Each input
// then gets windows of its own and an empty clipboard.
Setup freshWindows() {
    static bool registered = false;
    if (!registered) {
        resetWindowServices();
        registerSystemControls();
        WNDCLASSW wc{};
        wc.lpfnWndProc = topProc;
        wc.lpszClassName = u"FuzzTop";
        FUZZ_CHECK(RegisterClassW(&wc) != 0);
        registered = true;
    }
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    Setup s;
    s.top = CreateWindowExW(0, u"FuzzTop", u"fuzz", WS_POPUP | WS_VISIBLE, 0, 0, 220, 150, nullptr,
                            nullptr, nullptr, nullptr);
    FUZZ_CHECK(s.top != nullptr);
    s.edits[0] = CreateWindowExW(0, WC_EDITW, u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 5, 5,
                                 150, 20, s.top, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    s.edits[1] = CreateWindowExW(
        0, WC_EDITW, u"",
        WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN, 5, 30,
        150, 80, s.top, reinterpret_cast<HMENU>(2), nullptr, nullptr);
    FUZZ_CHECK(s.edits[0] != nullptr && s.edits[1] != nullptr);
    return s;
}

void step(const Setup& s, FuzzedDataProvider& in) {
    const bool multiline = in.ConsumeBool();
    HWND edit = s.edits[multiline ? 1 : 0];
    const Text before = textOf(edit);
    const std::size_t limitBefore = static_cast<std::size_t>(send(edit, EM_GETLIMITTEXT));
    bool userEdit = false;
    switch (in.ConsumeIntegralInRange<int>(0, 14)) {
    case 0: {
        Text text = pickEditText(in, 120);
        FUZZ_CHECK(send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) == TRUE);
        FUZZ_CHECK(textOf(edit) == text);
        break;
    }
    case 1: {
        int anchor = fuzz::pickPosition(in);
        int caret = fuzz::pickPosition(in);
        send(edit, EM_SETSEL, static_cast<WPARAM>(anchor), static_cast<LPARAM>(caret));
        break;
    }
    case 2:
        if (before.size() < maxText) {
            Text text = pickEditText(in, 40);
            send(edit, EM_REPLACESEL, in.ConsumeBool(), reinterpret_cast<LPARAM>(text.c_str()));
            userEdit = true;
        }
        break;
    case 3:
        checkGetLine(edit, multiline, in);
        break;
    case 4: {
        // Any line or character index, the caret's (-1) included.
        WPARAM index = static_cast<WPARAM>(fuzz::pickPosition(in));
        send(edit, in.ConsumeBool() ? EM_LINEINDEX : EM_LINELENGTH, index);
        send(edit, EM_LINEFROMCHAR, index);
        break;
    }
    case 5: {
        static const WPARAM limits[] = {0, 1, 2, 5, 10, 0x7FFFFFFE, 0xFFFFFFFF};
        WPARAM limit = in.ConsumeBool() ? limits[in.ConsumeIntegralInRange<std::size_t>(0, 6)]
                                        : in.ConsumeIntegral<std::uint32_t>();
        send(edit, EM_LIMITTEXT, limit);
        break;
    }
    case 6:
        if (before.size() < maxText) {
            static const char16_t typed[] = u"ab \r\n\b\t\x01\x03\x16\x18\x1b\u00e9";
            char16_t c =
                in.ConsumeBool()
                    ? typed[in.ConsumeIntegralInRange<std::size_t>(0, sizeof typed / 2 - 2)]
                    : in.ConsumeIntegral<std::uint16_t>();
            send(edit, WM_CHAR, c, 1);
            userEdit = c != 0x1A; // Ctrl+Z puts back what was there
        }
        break;
    case 7: {
        static const WPARAM keys[] = {VK_LEFT,   VK_RIGHT, VK_UP,    VK_DOWN, VK_HOME,  VK_END,
                                      VK_DELETE, VK_BACK,  VK_PRIOR, VK_NEXT, VK_INSERT};
        send(edit, WM_KEYDOWN, keys[in.ConsumeIntegralInRange<std::size_t>(0, 10)], 1);
        userEdit = true;
        break;
    }
    case 8: {
        auto x = static_cast<WORD>(in.ConsumeIntegralInRange<int>(-40, 200));
        auto y = static_cast<WORD>(in.ConsumeIntegralInRange<int>(-40, 120));
        send(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        if (in.ConsumeBool()) {
            auto x2 = static_cast<WORD>(in.ConsumeIntegralInRange<int>(-40, 200));
            auto y2 = static_cast<WORD>(in.ConsumeIntegralInRange<int>(-40, 120));
            send(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x2, y2));
        }
        send(edit, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        break;
    }
    case 9:
        send(edit, EM_SETREADONLY, in.ConsumeBool());
        break;
    case 10: {
        static const WORD codes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP,    SB_PAGEDOWN,
                                     SB_TOP,    SB_BOTTOM,   SB_THUMBTRACK};
        WORD code = codes[in.ConsumeIntegralInRange<std::size_t>(0, 6)];
        send(edit, WM_VSCROLL, MAKEWPARAM(code, in.ConsumeIntegral<WORD>()));
        break;
    }
    case 11:
        SetFocus(in.ConsumeBool() ? edit : s.top);
        break;
    case 12: {
        // The clipboard, the undo step and the double click.
        int which = in.ConsumeIntegralInRange<int>(0, 4);
        if (which == 0) {
            send(edit, WM_COPY);
        } else if (which == 1 && before.size() < maxText) {
            send(edit, WM_PASTE);
        } else if (which == 2) {
            send(edit, EM_UNDO); // puts back what was there, so neither limit nor line rule applies
        } else if (which == 3) {
            send(edit, EM_EMPTYUNDOBUFFER);
            FUZZ_CHECK(send(edit, EM_CANUNDO) == FALSE);
        } else if (which == 4) {
            auto x = static_cast<WORD>(in.ConsumeIntegralInRange<int>(-40, 200));
            auto y = static_cast<WORD>(in.ConsumeIntegralInRange<int>(-40, 120));
            send(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
            send(edit, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        }
        break;
    }
    case 13:
        setModifier(s.top, in.ConsumeBool() ? VK_CONTROL : VK_SHIFT, in.ConsumeBool());
        break;
    default: {
        // WM_GETTEXT into a buffer of a fuzz-chosen size: never more than fits.
        std::size_t room = in.ConsumeIntegralInRange<std::size_t>(0, 40);
        std::vector<char16_t> buffer(std::max<std::size_t>(room, 1), u'\xffff');
        LRESULT got = send(edit, WM_GETTEXT, room, reinterpret_cast<LPARAM>(buffer.data()));
        if (room == 0) {
            FUZZ_CHECK(got == 0);
        } else {
            FUZZ_CHECK(got == static_cast<LRESULT>(std::min(before.size(), room - 1)));
            FUZZ_CHECK(buffer[static_cast<std::size_t>(got)] == 0);
            FUZZ_CHECK(before.compare(0, static_cast<std::size_t>(got), buffer.data(),
                                      static_cast<std::size_t>(got)) == 0);
        }
        break;
    }
    }
    const Text after = textOf(edit);
    if (userEdit) {
        // Typing and replacing never pass the limit, unless the text was longer already.
        FUZZ_CHECK(after.size() <= std::max(before.size(), limitBefore));
        // A single-line edit takes no CR or LF from the user, though a program may have
        // put some in and the user may delete what stood between them.
        if (!multiline) {
            FUZZ_CHECK(countBreakCharacters(after) <= countBreakCharacters(before));
        }
    }
    for (int n = 0; n < 2; ++n) {
        checkEdit(s.edits[n], n == 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const Setup s = freshWindows();
    // Each input starts with no modifier held, whatever the one before let go of.
    setModifier(s.top, VK_CONTROL, false);
    setModifier(s.top, VK_SHIFT, false);
    for (int steps = 0; steps < 48 && in.remaining_bytes() > 0; ++steps) {
        step(s, in);
    }
    // Destroying the window lets each edit free its state at WM_NCDESTROY;
    // resetWindowServices would forget the windows without telling them.
    FUZZ_CHECK(DestroyWindow(s.top));
    MSG msg;
    for (int guard = 0; guard < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
    }
    return 0;
}
