// A label paints its text on the brush its parent hands out with WM_CTLCOLORSTATIC
// and repaints when its text or font changes.
#include "platform/controls/StaticControl.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlDrawing.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlState.h"

#include <string>

namespace {

// Draws a text label and keeps only a font handle of its own; the text stays with the window and
// is fetched anew at each paint. Messages go to sharedMessage first, which is given the font slot
// and the repaint choices.
struct StaticState {
    HFONT font = nullptr;
};

void paint(HWND window, const StaticState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT all = clientRect(window);
    FillRect(dc, &all, parentBrush(window, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
    int n = GetWindowTextLengthW(window);
    // One extra character leaves room for the terminator: a text of 4 needs a buffer of 5. The
    // second call sets n to the number actually copied, which DrawTextW then uses.
    std::u16string text(static_cast<std::size_t>(n) + 1, u'\0');
    n = GetWindowTextW(window, text.data(), n + 1);
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    // Only the two low style bits are compared, and a value other than centre or right falls back
    // to left.
    UINT align = (style & 3) == SS_CENTER  ? DT_CENTER
                 : (style & 3) == SS_RIGHT ? DT_RIGHT
                                           : DT_LEFT;
    HGDIOBJ oldFont = selectControlFont(dc, s.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    // DT_NOPREFIX draws an ampersand as it is instead of underlining the next letter.
    DrawTextW(dc, text.c_str(), n, &all, align | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

LRESULT handle(HWND window, StaticState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto answer = sharedMessage<paint>(
            window, s, {.font = &s.font, .repaintOnText = true, .repaintOnEnable = true}, message,
            wParam, lParam)) {
        return *answer;
    }
    if (message == WM_GETDLGCODE) {
        return DLGC_STATIC; // a label: Tab passes it by
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void registerStaticClass() {
    registerControlClass(WC_STATICW, controlProcedure<StaticState, handle>);
}
