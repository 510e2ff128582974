// The messages the built-in controls answer alike: the font, the text, enabling and
// painting. Each control calls sharedMessage first, naming which of these it leaves to
// it, and answers the rest in its own switch; a control whose layout hangs on its font
// answers the font messages itself.
#pragma once

#include "platform/window/WindowServices.h"

#include <optional>

struct SharedMessages {
    // Where WM_SETFONT keeps the font (repainting when lParam asks) and WM_GETFONT finds
    // it; null leaves both messages to the control.
    HFONT* font = nullptr;
    // WM_SETTEXT: the default procedure keeps the text, then the control repaints.
    bool repaintOnText = false;
    // WM_ENABLE repaints, so the control greys out or comes back at once.
    bool repaintOnEnable = false;
};

// Answers WM_ERASEBKGND with 1 (every control paints its whole client area) and the
// messages that shared names; nothing for any other message.
std::optional<LRESULT> sharedMessage(HWND window, const SharedMessages& shared, UINT message,
                                     WPARAM wParam, LPARAM lParam);

// The same, with WM_PAINT answered by paint(window, s).
template <auto paint, typename State>
std::optional<LRESULT> sharedMessage(HWND window, State& s, const SharedMessages& shared,
                                     UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        paint(window, s);
        return 0;
    }
    return sharedMessage(window, shared, message, wParam, lParam);
}
