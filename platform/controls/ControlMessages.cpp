// The shared answers to the font, text, enable and background messages; see
// ControlMessages.h for which control leaves which of them here.
#include "platform/controls/ControlMessages.h"

#include "platform/controls/ControlDrawing.h"

// Handles the messages that controls opt into through the SharedMessages record, and gives an
// empty optional for those left to the caller. The font handle lives in the control's own state
// and is reached through a pointer.
std::optional<LRESULT> sharedMessage(HWND window, const SharedMessages& shared, UINT message,
                                     WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        if (!shared.font) {
            break;
        }
        *shared.font = reinterpret_cast<HFONT>(wParam);
        if (lParam) {
            repaintNow(window);
        }
        return 0;
    case WM_GETFONT:
        if (!shared.font) {
            break;
        }
        return reinterpret_cast<LRESULT>(*shared.font);
    case WM_SETTEXT: {
        if (!shared.repaintOnText) {
            break;
        }
        // The default procedure stores the text first, so the repaint already reads the new one.
        LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        repaintNow(window);
        return result;
    }
    case WM_ENABLE:
        if (!shared.repaintOnEnable) {
            break;
        }
        repaintNow(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    }
    return std::nullopt;
}
