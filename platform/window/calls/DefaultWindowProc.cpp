// DefWindowProcW: what a window does with a message its own procedure leaves alone.
// It keeps the text and icons, erases with the class brush, validates on WM_PAINT,
// draws and hit-tests the frame, turns scroll-bar presses into WM_VSCROLL / WM_HSCROLL,
// hands the wheel of a child to its parent, keeps the top-level window's keyboard cues
// and destroys the window on WM_CLOSE.
#include "platform/gdi/Gdi.h"
#include "platform/window/painting/NonClientArea.h"
#include "platform/window/painting/StandardScrollBars.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

#include "platform/core/CoreServices.h"

#include <algorithm>
#include <vector>

namespace {

constexpr WPARAM SC_CLOSE = 0xF060;

// GET_X_LPARAM and GET_Y_LPARAM sign-extend each half, so a point left of or above the origin
// stays negative: a low word of 0xFFFB gives x = -5, not 65531.
POINT pointOf(LPARAM lParam) {
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Does nothing for a child window, so setText and setIcon can call it without checking what kind
// of window they changed.
void tellBackend(const WindowRecord& w) {
    if (w.parent == nullptr) {
        windowSystem().backend().topLevelChanged(w.handle);
    }
}

// The text is copied into the record, so the caller's buffer need not outlive the call. A null
// pointer clears the text.
LRESULT setText(WindowRecord& w, LPARAM lParam) {
    auto text = reinterpret_cast<LPCWSTR>(lParam);
    w.text = text == nullptr ? std::u16string() : std::u16string(text);
    tellBackend(w);
    return TRUE;
}

// count is the buffer size in characters, terminator included. With the text "Hello" and a count
// of 4, n is 3: the buffer gets "Hel" and a zero, and 3 is returned.
LRESULT getText(const WindowRecord& w, WPARAM count, LPARAM lParam) {
    auto buffer = reinterpret_cast<LPWSTR>(lParam);
    if (buffer == nullptr || count == 0) {
        return 0;
    }
    // count is at least 1 here. The early return above matters, because count - 1 would wrap round
    // for 0 and let the whole text through.
    std::size_t n = std::min<std::size_t>(w.text.size(), count - 1);
    std::copy(w.text.begin(), w.text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

// Returns 1 when the background was filled and 0 when the class has no brush, which tells the
// sender that erasing is still to be done. The record is used without a null check because
// DefWindowProcW has just found it.
LRESULT erase(HWND window, HDC dc) {
    WindowRecord* w = findWindow(window);
    HBRUSH brush = w->windowClass->info.hbrBackground;
    if (brush == nullptr) {
        return 0;
    }
    RECT rc;
    GetClientRect(window, &rc);
    FillRect(dc != nullptr ? dc : GetDC(window), &rc, brush);
    return 1;
}

// Returns the icon that was there before, so the caller can decide what to do with it. ICON_BIG
// picks the big slot and every other value the small one.
LRESULT setIcon(WindowRecord& w, WPARAM which, LPARAM lParam) {
    HICON& slot = which == ICON_BIG ? w.bigIcon : w.smallIcon;
    HICON old = slot;
    slot = reinterpret_cast<HICON>(lParam);
    tellBackend(w);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT getIcon(const WindowRecord& w, WPARAM which) {
    HICON icon = which == ICON_BIG ? w.bigIcon : w.smallIcon;
    // Only ICON_SMALL2 falls back to the big icon. ICON_SMALL gives null when no small icon was
    // set.
    if (which == ICON_SMALL2 && icon == nullptr) {
        icon = w.bigIcon;
    }
    return reinterpret_cast<LRESULT>(icon);
}

// The text background colour and the returned brush come from the same system colour. If they
// differed, the text would stand in boxes of another shade than the control around it. The brush
// is returned even when there is no device context to set up.
LRESULT controlColour(UINT message, WPARAM wParam) {
    auto dc = reinterpret_cast<HDC>(wParam);
    int background = (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) ? COLOR_WINDOW
                                                                                   : COLOR_BTNFACE;
    if (dc != nullptr) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(background));
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

void activated(HWND window, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        return;
    }
    HWND f = windowSystem().focus();
    // Focus that is already somewhere inside the window is left alone, so a child that got it
    // earlier in the activation does not lose it to the top-level window.
    if (f == nullptr || !windowSystem().isInside(f, window)) {
        SetFocus(window);
    }
}

// The state is kept on the top-level window alone, so a child's answer is read from there. If no
// top-level window is found, both cues count as hidden.
WORD uiStateOf(HWND window) {
    const WindowRecord* top = findWindow(geometry::topLevelOf(windowSystem(), window));
    return top != nullptr ? top->uiState : WORD(UISF_HIDEFOCUS | UISF_HIDEACCEL);
}

// A child passes the change up, so that its parent may refuse it; the top-level window
// keeps the state and, when it changed, tells itself and every window inside it.
void changeUiState(WindowRecord& w, WPARAM wParam) {
    if (w.parent != nullptr) {
        SendMessageW(w.parent, WM_CHANGEUISTATE, wParam, 0);
        return;
    }
    // The low word says what to do and the high word which cues it concerns. Bits other than the
    // two cue flags are masked off, so they never reach uiState. An action other than UIS_SET or
    // UIS_CLEAR leaves next as it was and ends at the comparison below.
    const WORD action = LOWORD(wParam);
    const WORD flags = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
    WORD next = w.uiState;
    if (action == UIS_SET) {
        next |= flags;
    } else if (action == UIS_CLEAR) {
        // With both cues hidden, UIS_CLEAR with UISF_HIDEFOCUS leaves only UISF_HIDEACCEL: focus
        // rectangles show and accelerators stay hidden.
        next &= static_cast<WORD>(~flags);
    }
    if (next == w.uiState) {
        return;
    }
    // Stored before anyone is told, so a window that sends WM_QUERYUISTATE while it handles
    // WM_UPDATEUISTATE gets the new state.
    w.uiState = next;
    // Gathered first: a window told may create or destroy others.
    std::vector<HWND> told{w.handle};
    // The list grows while it is walked, hence an index and not iterators, which insert may
    // invalidate. Each window's children go to the end: for a top-level window with children A and
    // B, and C inside A, the order is top, A, B, C.
    for (std::size_t i = 0; i < told.size(); ++i) {
        if (const WindowRecord* r = findWindow(told[i])) {
            told.insert(told.end(), r->children.begin(), r->children.end());
        }
    }
    for (HWND h : told) {
        // A window told earlier may have destroyed this one. From the first send on, only handles
        // are used, because w itself may be gone too.
        if (findWindow(h) != nullptr) {
            SendMessageW(h, WM_UPDATEUISTATE, wParam, 0);
        }
    }
}

} // namespace

// w is good only until a message is sent or the window destroyed, so no case uses it after doing
// either. An unknown handle gives 0 for every message.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return 0;
    }
    switch (message) {
    case WM_NCCREATE: {
        auto cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs != nullptr && cs->lpszName != nullptr) {
            w->text = cs->lpszName;
        }
        // A zero answer to WM_NCCREATE would make the creation fail.
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SETTEXT:
        return setText(*w, lParam);
    case WM_GETTEXT:
        return getText(*w, wParam, lParam);
    // Counted in UTF-16 units without the terminator, so a buffer for WM_GETTEXT needs one more.
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_ERASEBKGND:
        return erase(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_NCPAINT:
        nonclient::paint(windowSystem(), window);
        return 0;
    case WM_NCHITTEST:
        return nonclient::hitTest(windowSystem(), window, pointOf(lParam));
    case WM_NCLBUTTONDOWN:
    // A double click counts as another press, so quick repeated clicks on a scroll arrow each
    // scroll.
    case WM_NCLBUTTONDBLCLK:
        if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL)) {
            scrollbars::beginTracking(windowSystem(), window,
                                      wParam == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ,
                                      pointOf(lParam));
        }
        return 0;
    case WM_SETICON:
        return setIcon(*w, wParam, lParam);
    case WM_GETICON:
        return getIcon(*w, wParam);
    case WM_MOUSEWHEEL:
        // Each parent that leaves the message alone passes it on in turn, so it climbs until a
        // procedure handles it or the top-level window answers 0.
        return w->parent != nullptr ? SendMessageW(w->parent, message, wParam, lParam) : 0;
    case WM_ACTIVATE:
        activated(window, wParam);
        return 0;
    case WM_CHANGEUISTATE:
        changeUiState(*w, wParam);
        return 0;
    case WM_QUERYUISTATE:
        return uiStateOf(window);
    case WM_SYSCOMMAND:
        // The low four bits of a WM_SYSCOMMAND wParam are reserved for the system and are masked
        // off first: 0xF063 still matches 0xF060. WM_CLOSE is sent, rather than the window
        // destroyed here, so that its procedure can refuse.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessageW(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return controlColour(message, wParam);
    default:
        return 0; // WM_SETFONT and the rest: nothing to do
    }
}
