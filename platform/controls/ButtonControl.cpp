// Mouse tracking, keyboard clicks, check states and painting of buttons. A press
// captures the mouse and shows the button held; only a release inside clicks, so a
// person can still change their mind by moving away. A group box takes no input.
#include "platform/controls/ButtonControl.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlDrawing.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlState.h"

#include <string>

namespace {

// Runs a button window from a small state record: input messages change the record, a change
// repaints at once, and painting reads the record back with the window's style and text. The mouse
// path (press, move, release) and the Space path (key down, key up) share the pushed flag and both
// end in click, which updates automatic check states before it tells the parent. Check changes
// travel as BM_SETCHECK, so a button can also clear its siblings, whose records it cannot reach.
// The style is read afresh whenever the kind of button matters.
struct ButtonState {
    HFONT font = nullptr;
    bool tracking = false; // the mouse went down here and is captured
    bool pushed = false;   // drawn held down
    bool spaceDown = false;
    bool focused = false;
    WPARAM check = BST_UNCHECKED;
};

// The low four bits hold one number, not separate flags: BS_AUTORADIOBUTTON is 9, which shares a
// bit with BS_DEFPUSHBUTTON (1). Compare the result for equality and don't test bits.
DWORD buttonType(HWND window) {
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK;
}

bool isCheckBox(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}
bool isRadio(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Returning early when nothing changes keeps mouse moves and the auto-repeat of a held Space from
// repainting the button again and again.
void setPushed(HWND window, ButtonState& s, bool pushed) {
    if (s.pushed == pushed) {
        return;
    }
    s.pushed = pushed;
    repaintNow(window);
}

// An automatic radio button clears the other automatic radio buttons of its parent.
void checkRadio(HWND window) {
    HWND parent = GetParent(window);
    // Without a parent the loop is skipped, and the button is still checked below.
    for (HWND sibling = parent ? GetWindow(parent, GW_CHILD) : nullptr; sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling == window || GetParent(sibling) != parent) {
            continue;
        }
        // Fifteen characters and the null are enough: a longer class name is cut short but still
        // cannot equal "BUTTON".
        char16_t name[16] = {};
        GetClassNameW(sibling, name, 16);
        if (std::u16string(name) == WC_BUTTONW && buttonType(sibling) == BS_AUTORADIOBUTTON) {
            SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    SendMessageW(window, BM_SETCHECK, BST_CHECKED, 0);
}

// The check state changes before BN_CLICKED goes out, so a parent that asks with BM_GETCHECK in
// its handler gets the new value. Plain BS_CHECKBOX and BS_RADIOBUTTON types only notify, and the
// parent sets their state. The parent may destroy the button while handling the message, so
// callers make this their last step and don't touch s afterwards.
void click(HWND window, ButtonState& s) {
    DWORD type = buttonType(window);
    if (type == BS_AUTOCHECKBOX) {
        SendMessageW(window, BM_SETCHECK, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (type == BS_AUTORADIOBUTTON) {
        checkRadio(window);
    }
    HWND parent = GetParent(window);
    int id = GetDlgCtrlID(window);
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(window));
}

void mouseDown(HWND window, ButtonState& s) {
    if (buttonType(window) == BS_GROUPBOX || !IsWindowEnabled(window)) {
        return;
    }
    SetFocus(window);
    // With the mouse captured, moves and the release arrive here even when the pointer has left
    // the button; mouseMove and mouseUp depend on that.
    SetCapture(window);
    s.tracking = true;
    setPushed(window, s, true);
}

void mouseMove(HWND window, ButtonState& s, LPARAM lParam) {
    // Leaving the button while holding the mouse raises it and coming back lowers it again, but
    // tracking stays on until the release or the loss of the capture.
    if (s.tracking) {
        setPushed(window, s,
                  pointInRect(clientRect(window), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    }
}

void mouseUp(HWND window, ButtonState& s, LPARAM lParam) {
    if (!s.tracking) {
        return;
    }
    bool inside = pointInRect(clientRect(window), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this window during the call;
    // that handler then finds no press to cancel.
    s.tracking = false;
    if (GetCapture() == window) {
        ReleaseCapture();
    }
    setPushed(window, s, false);
    if (inside) {
        click(window, s);
    }
}

void keyDown(HWND window, ButtonState& s, WPARAM key) {
    // Space is ignored during a mouse press, so the two paths can't both hold the button and click
    // twice.
    if (key != VK_SPACE || buttonType(window) == BS_GROUPBOX || s.tracking) {
        return;
    }
    s.spaceDown = true;
    setPushed(window, s, true);
}

void keyUp(HWND window, ButtonState& s, WPARAM key) {
    // Without spaceDown, a Space pressed in another window and released here after the focus moved
    // would click.
    if (key != VK_SPACE || !s.spaceDown) {
        return;
    }
    s.spaceDown = false;
    setPushed(window, s, false);
    click(window, s);
}

std::u16string windowText(HWND window) {
    int n = GetWindowTextLengthW(window);
    std::u16string text(static_cast<std::size_t>(n) + 1, u'\0');
    n = GetWindowTextW(window, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    return text;
}

COLORREF textColor(HWND window) {
    return GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

void paintPush(HWND window, HDC dc, const ButtonState& s, const std::u16string& text) {
    RECT all = clientRect(window);
    FillRect(dc, &all, parentBrush(window, dc, WM_CTLCOLORBTN, COLOR_BTNFACE));
    RECT face = s.pushed ? drawPushedFrame(dc, all) : drawRaisedFrame(dc, all);
    if (s.pushed) {
        // The label moves one pixel right and down with the press. In an 80 by 24 button the
        // two-pixel frame leaves 2,2,78,22, which becomes 3,3,79,23.
        face = RECT{face.left + 1, face.top + 1, face.right + 1, face.bottom + 1};
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor(window));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &face,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (s.focused) {
        RECT focus{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
        DrawFocusRect(dc, &focus);
    }
}

void paintCheckMark(HDC dc, const RECT& box, bool radio) {
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    HBRUSH brush = CreateSolidBrush(ink);
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    if (radio) {
        Ellipse(dc, box.left + 2, box.top + 2, box.right - 2, box.bottom - 2);
    } else {
        // For an inner box starting at 2,2 the first stroke runs from 3,7 to 5,9 and on towards
        // 10,4; the next two lie one pixel lower each.
        int x = box.left + 1, y = box.top + 3;
        for (int i = 0; i < 3; ++i) { // a tick: two strokes, three pixels thick
            MoveToEx(dc, x, y + 2 + i, nullptr);
            LineTo(dc, x + 2, y + 4 + i);
            LineTo(dc, x + 7, y - 1 + i);
        }
    }
    // The old pen and brush go back first, because GDI objects must not be deleted while selected
    // into a device context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// A round, sunken well: a shadow ring, then the window colour inside.
void paintRadioCircle(HDC dc, const RECT& box, bool pushed) {
    HBRUSH well = CreateSolidBrush(GetSysColor(pushed ? COLOR_BTNFACE : COLOR_WINDOW));
    HPEN rim = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldBrush = SelectObject(dc, well), oldPen = SelectObject(dc, rim);
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(rim);
    DeleteObject(well);
}

void paintCheck(HWND window, HDC dc, const ButtonState& s, const std::u16string& text, bool radio) {
    RECT all = clientRect(window);
    FillRect(dc, &all, parentBrush(window, dc, WM_CTLCOLORBTN, COLOR_BTNFACE));
    // The 13-pixel box is centred vertically: in a client area 20 high, top is 7 / 2 = 3 and the
    // box spans 3 to 16.
    int size = 13, top = (all.top + all.bottom - size) / 2;
    RECT box{all.left, top, all.left + size, top + size};
    if (radio) {
        paintRadioCircle(dc, box, s.pushed);
        if (s.check == BST_CHECKED) {
            // The dot shrinks twice, by two pixels a side here and again in paintCheckMark: 13
            // pixels become 9, then 5.
            paintCheckMark(dc, RECT{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2},
                           true);
        }
    } else {
        RECT inside = drawSunkenFrame(dc, box);
        fillSysColor(dc, inside, s.pushed ? COLOR_BTNFACE : COLOR_WINDOW);
        if (s.check == BST_CHECKED) {
            paintCheckMark(dc, inside, false);
        }
    }
    RECT label{box.right + 4, all.top, all.right, all.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor(window));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (s.focused) {
        RECT focus{label.left - 1, label.top + 1, label.right, label.bottom - 1};
        DrawFocusRect(dc, &focus);
    }
}

void paintGroup(HWND window, HDC dc, const std::u16string& text) {
    RECT all = clientRect(window);
    FillRect(dc, &all, parentBrush(window, dc, WM_CTLCOLORBTN, COLOR_BTNFACE));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // The frame's top edge runs through the middle of the caption's line, so a caption 16 high
    // puts it 8 pixels down.
    int mid = all.top + extent.cy / 2;
    RECT frame{all.left, mid, all.right, all.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty()) {
        return;
    }
    // Filling this rectangle breaks the etched line behind the caption, with two spare pixels at
    // either side: a text 30 wide clears 6 to 40 and is drawn from 8 to 38.
    RECT label{all.left + 6, all.top, all.left + 10 + extent.cx, all.top + extent.cy};
    FillRect(dc, &label, parentBrush(window, dc, WM_CTLCOLORBTN, COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor(window));
    TextOutW(dc, label.left + 2, label.top, text.c_str(), static_cast<int>(text.size()));
}

void paint(HWND window, const ButtonState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // Selected before any drawing, since paintGroup measures its caption with the current font;
    // the previous font returns before EndPaint gives up the context.
    HGDIOBJ oldFont = selectControlFont(dc, s.font);
    std::u16string text = windowText(window);
    DWORD type = buttonType(window);
    if (type == BS_GROUPBOX) {
        paintGroup(window, dc, text);
    } else if (isCheckBox(type) || isRadio(type)) {
        paintCheck(window, dc, s, text, isRadio(type));
    } else {
        paintPush(window, dc, s, text);
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

// Setting the check never notifies the parent; BN_CLICKED comes from click alone.
LRESULT setCheck(HWND window, ButtonState& s, WPARAM check) {
    if (s.check != check) {
        s.check = check;
        repaintNow(window);
    }
    return 0;
}

// How the dialog-style keys see the button: Enter presses a push button that has the
// focus, and a BS_DEFPUSHBUTTON one from anywhere in its window.
LRESULT dialogCode(HWND window) {
    DWORD type = buttonType(window);
    if (type == BS_GROUPBOX) {
        return DLGC_STATIC;
    }
    if (type == BS_DEFPUSHBUTTON) {
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    }
    if (type == BS_PUSHBUTTON) {
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    }
    return isRadio(type) ? DLGC_BUTTON | DLGC_RADIOBUTTON : DLGC_BUTTON;
}

LRESULT handle(HWND window, ButtonState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    // Painting, font, text, enable and erase messages end here; an empty answer means the message
    // belongs to the switch below.
    if (auto answer = sharedMessage<paint>(
            window, s, {.font = &s.font, .repaintOnText = true, .repaintOnEnable = true}, message,
            wParam, lParam)) {
        return *answer;
    }
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        mouseDown(window, s);
        return 0;
    case WM_MOUSEMOVE:
        mouseMove(window, s, lParam);
        return 0;
    case WM_LBUTTONUP:
        mouseUp(window, s, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        if (s.tracking) { // another window took the mouse: no click
            s.tracking = false;
            setPushed(window, s, false);
        }
        return 0;
    case WM_KEYDOWN:
        keyDown(window, s, wParam);
        return 0;
    case WM_KEYUP:
        keyUp(window, s, wParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focused = message == WM_SETFOCUS;
        // Losing the focus drops a held Space without a click. The flag is cleared directly
        // because the repaint below covers it.
        if (!s.focused && s.spaceDown) {
            s.spaceDown = false;
            s.pushed = false;
        }
        repaintNow(window);
        return 0;
    case BM_GETCHECK:
        return static_cast<LRESULT>(s.check);
    case BM_SETCHECK:
        return setCheck(window, s, wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
    case BM_GETSTATE:
        // A checked button that is held down and focused answers 1 | 4 | 8 = 13.
        return static_cast<LRESULT>(s.check | (s.pushed ? BST_PUSHED : 0) |
                                    (s.focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        // Changes the look only: no press is tracked and no click follows.
        setPushed(window, s, wParam != 0);
        return 0;
    case BM_CLICK:
        click(window, s);
        return 0;
    case WM_GETDLGCODE:
        return dialogCode(window);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK, which handle treats as
// another press, so fast clicking loses none.
void registerButtonClass() {
    registerControlClass(WC_BUTTONW, controlProcedure<ButtonState, handle>, CS_DBLCLKS);
}
