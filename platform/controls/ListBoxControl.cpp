// Items, selection, scrolling and painting of a list box. Indices outside the list are
// answered with LB_ERR, as the handheld does; the selection follows insertions and
// deletions so that it keeps naming the same item.
#include "platform/controls/ListBoxControl.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlDrawing.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlState.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps a list of strings with one selected index and one first visible row, and turns messages,
// keys, clicks and wheel turns into changes of them. A message is offered to sharedMessage first,
// and handle dispatches what that leaves unanswered. Edits, selections and scrolling end in
// changed, which settles the offset, updates the scroll bar and repaints. A choice by the user
// goes through selectByUser and may notify the parent, while one by message goes through setCurSel
// and does not. A selected index of -1 means no selection.
struct ListBoxState {
    HFONT font = nullptr;
    std::vector<std::u16string> items;
    int selected = -1;
    int top = 0;
    int wheelRest = 0;
};

int count(const ListBoxState& s) {
    return static_cast<int>(s.items.size());
}

int itemHeight(HWND window, const ListBoxState& s) {
    return lineHeightOf(GetDC(window), s.font) + 1;
}

// Counts only rows that fit whole, but at least one, so paging still moves in a window shorter
// than a row. A client height of 50 with rows of 16 gives 3.
int visibleRows(HWND window, const ListBoxState& s) {
    RECT r = clientRect(window);
    return std::max(1, (r.bottom - r.top) / itemHeight(window, s));
}

void updateScrollBar(HWND window, const ListBoxState& s) {
    if (!(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL)) {
        return;
    }
    // The range is inclusive and the page lies within it, so the last position is maximum - page +
    // 1. Ten items in 4 rows give a maximum of 9 and a last position of 6, the same limit as in
    // setTop.
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, count(s) - 1),
                    static_cast<UINT>(visibleRows(window, s)),
                    s.top,
                    0};
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// Accepts a top outside the range, so callers can pass plain sums. With 10 items and 4 rows, 8
// becomes 6; a list that fits the window stays at 0. Neither the scroll bar nor the screen follows
// until changed runs.
void setTop(HWND window, ListBoxState& s, int top) {
    int most = std::max(0, count(s) - visibleRows(window, s));
    s.top = std::clamp(top, 0, most);
}

void changed(HWND window, ListBoxState& s) {
    // The offset is clamped first because the scroll bar and the painting both read it, and a
    // deletion or a larger font may have left it out of range.
    setTop(window, s, s.top);
    updateScrollBar(window, s);
    repaintNow(window);
}

// Scrolls by the least that brings the item into view: with 4 rows and top 0, index 6 gives top 3,
// so items 3 to 6 show. A negative index, meaning no selection, leaves the view alone.
void ensureVisible(HWND window, ListBoxState& s, int index) {
    if (index < 0) {
        return;
    }
    int rows = visibleRows(window, s);
    if (index < s.top) {
        s.top = index;
    } else if (index >= s.top + rows) {
        s.top = index - rows + 1;
    }
}

void notify(HWND window, WORD code) {
    if (!(GetWindowLongW(window, GWL_STYLE) & LBS_NOTIFY)) {
        return;
    }
    SendMessageW(GetParent(window), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), code),
                 reinterpret_cast<LPARAM>(window));
}

// A selection made by the user, reported when it changed.
void selectByUser(HWND window, ListBoxState& s, int index) {
    index = std::clamp(index, 0, count(s) - 1);
    if (count(s) == 0 || index == s.selected) {
        return;
    }
    s.selected = index;
    ensureVisible(window, s, index);
    changed(window, s);
    // The parent is told last: SendMessageW runs its handler before returning, and that handler
    // may read or change this list.
    notify(window, LBN_SELCHANGE);
}

LRESULT insert(HWND window, ListBoxState& s, int index, LPARAM text) {
    if (index < -1 || index > count(s)) {
        return LB_ERR;
    }
    if (index == -1) {
        index = count(s);
    }
    auto* chars = reinterpret_cast<const char16_t*>(text);
    // A null text pointer adds an empty item.
    s.items.insert(s.items.begin() + index, chars ? std::u16string(chars) : std::u16string());
    // An item inserted at or before the selected one pushes it down: with 2 selected, an insertion
    // at 2 makes it 3. Without a selection the test fails, since index is at least 0 here.
    if (s.selected >= index) {
        ++s.selected;
    }
    changed(window, s);
    return index;
}

LRESULT remove(HWND window, ListBoxState& s, int index) {
    if (index < 0 || index >= count(s)) {
        return LB_ERR;
    }
    s.items.erase(s.items.begin() + index);
    // Deleting the selected item clears the selection rather than passing it to a neighbour.
    // Deleting item 1 while 3 is selected makes the selection 2.
    if (s.selected == index) {
        s.selected = -1;
    } else if (s.selected > index) {
        --s.selected;
    }
    changed(window, s);
    return count(s);
}

// A null buffer asks for the length alone, which is how LB_GETTEXTLEN uses this. The length leaves
// out the terminator, so the caller's buffer needs room for one more character.
LRESULT getText(const ListBoxState& s, int index, LPARAM buffer) {
    if (index < 0 || index >= count(s)) {
        return LB_ERR;
    }
    const std::u16string& item = s.items[static_cast<std::size_t>(index)];
    if (auto* out = reinterpret_cast<char16_t*>(buffer)) {
        std::copy(item.begin(), item.end(), out);
        out[item.size()] = u'\0';
    }
    return static_cast<LRESULT>(item.size());
}

LRESULT setCurSel(HWND window, ListBoxState& s, int index) {
    if (index < -1 || index >= count(s)) {
        return LB_ERR; // the selection stays as it was
    }
    s.selected = index;
    ensureVisible(window, s, index);
    changed(window, s);
    // Clearing the selection with -1 succeeds but also answers LB_ERR, so the result alone does
    // not tell it from a rejected index.
    return index < 0 ? LB_ERR : index;
}

void scroll(HWND window, ListBoxState& s, WPARAM wParam) {
    int rows = visibleRows(window, s);
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        setTop(window, s, s.top - 1);
        break;
    case SB_LINEDOWN:
        setTop(window, s, s.top + 1);
        break;
    case SB_PAGEUP:
        setTop(window, s, s.top - rows);
        break;
    case SB_PAGEDOWN:
        setTop(window, s, s.top + rows);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        setTop(window, s, static_cast<short>(HIWORD(wParam)));
        break;
    case SB_TOP:
        setTop(window, s, 0);
        break;
    case SB_BOTTOM:
        // One past the last item is deliberately too far; setTop brings it back to the last full
        // page.
        setTop(window, s, count(s));
        break;
    default:
        return;
    }
    changed(window, s);
}

void wheel(HWND window, ListBoxState& s, WPARAM wParam) {
    // Collects partial wheel turns until they make a whole notch of WHEEL_DELTA (120), worth three
    // rows. Two turns of 60 scroll by 0 and then 3 rows, and the remainder keeps its sign for the
    // next message.
    s.wheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
    int lines = s.wheelRest / WHEEL_DELTA * 3;
    s.wheelRest %= WHEEL_DELTA;
    if (lines) {
        setTop(window, s, s.top - lines);
        changed(window, s);
    }
}

// Moves from the current selection and leaves the limits to selectByUser: with 10 items and 4
// rows, Page Down from 8 stops at 9. With nothing selected, Down starts from -1 and so picks item
// 0.
void keyDown(HWND window, ListBoxState& s, WPARAM key) {
    int rows = visibleRows(window, s);
    switch (key) {
    case VK_UP:
        selectByUser(window, s, s.selected - 1);
        break;
    case VK_DOWN:
        selectByUser(window, s, s.selected + 1);
        break;
    case VK_PRIOR:
        selectByUser(window, s, s.selected - rows);
        break;
    case VK_NEXT:
        selectByUser(window, s, s.selected + rows);
        break;
    case VK_HOME:
        selectByUser(window, s, 0);
        break;
    case VK_END:
        selectByUser(window, s, count(s) - 1);
        break;
    }
}

void paint(HWND window, const ListBoxState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT all = clientRect(window);
    FillRect(dc, &all, parentBrush(window, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW));
    HGDIOBJ oldFont = selectControlFont(dc, s.font);
    SetBkMode(dc, TRANSPARENT);
    int height = itemHeight(window, s);
    // Runs until y passes the bottom edge, so a partly visible last row is drawn too, although
    // visibleRows does not count it.
    for (int i = s.top, y = 0; i < count(s) && y < all.bottom; ++i, y += height) {
        RECT row{0, y, all.right, y + height};
        bool selected = i == s.selected;
        if (selected) {
            fillSysColor(dc, row, COLOR_HIGHLIGHT);
        }
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const std::u16string& item = s.items[static_cast<std::size_t>(i)];
        TextOutW(dc, 2, y, item.c_str(), static_cast<int>(item.size()));
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

LRESULT handle(HWND window, ListBoxState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto answer = sharedMessage<paint>(window, s, {}, message, wParam, lParam)) {
        return *answer;
    }
    switch (message) {
    case LB_ADDSTRING:
        return insert(window, s, -1, lParam);
    case LB_INSERTSTRING:
        return insert(window, s, static_cast<int>(wParam), lParam);
    case LB_DELETESTRING:
        return remove(window, s, static_cast<int>(wParam));
    case LB_RESETCONTENT:
        s.items.clear();
        s.selected = -1;
        s.top = 0;
        changed(window, s);
        return 0;
    case LB_GETTEXT:
        return getText(s, static_cast<int>(wParam), lParam);
    case LB_GETTEXTLEN:
        return getText(s, static_cast<int>(wParam), 0);
    case LB_GETCOUNT:
        return count(s);
    case LB_GETCURSEL:
        return s.selected;
    case LB_SETCURSEL:
        return setCurSel(window, s, static_cast<int>(wParam));
    case LB_GETTOPINDEX:
        return s.top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted even when the list is empty. A valid index near the end is accepted
        // as well, but setTop may settle on a smaller one.
        if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= std::max(1, count(s))) {
            return LB_ERR;
        }
        setTop(window, s, static_cast<int>(wParam));
        changed(window, s);
        return 0;
    case LB_GETITEMHEIGHT:
        return itemHeight(window, s);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(window);
        // Clicks below the last item are dropped here because selectByUser would clamp them to
        // that item. A negative y needs its own test: -5 / 16 truncates to 0 and would hit the top
        // row.
        if (GET_Y_LPARAM(lParam) >= 0 &&
            s.top + GET_Y_LPARAM(lParam) / itemHeight(window, s) < count(s)) {
            selectByUser(window, s, s.top + GET_Y_LPARAM(lParam) / itemHeight(window, s));
        }
        if (message == WM_LBUTTONDBLCLK) {
            notify(window, LBN_DBLCLK);
        }
        return 0;
    case WM_KEYDOWN:
        keyDown(window, s, wParam);
        return 0;
    case WM_VSCROLL:
        scroll(window, s, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        wheel(window, s, wParam);
        return 0;
    case WM_SETFOCUS:
        notify(window, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notify(window, LBN_KILLFOCUS);
        return 0;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // A taller window shows more rows, so the old offset may now be too large: with 10 items
        // and top 6, growing from 4 to 8 rows moves top to 2.
        setTop(window, s, s.top);
        updateScrollBar(window, s);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        changed(window, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void registerListBoxClass() {
    registerControlClass(WC_LISTBOXW, controlProcedure<ListBoxState, handle>, CS_DBLCLKS);
}
