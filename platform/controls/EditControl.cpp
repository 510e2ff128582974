// The edit messages, the keyboard and mouse editing (words with Ctrl and the double
// click, one level of undo), the clipboard and the notifications to the parent. A change
// by the user repaints at once and then reports EN_CHANGE, so a parent that reads the
// text sees what is on the screen; text the program replaces is shown once a frame.
#include "platform/controls/EditControl.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlDrawing.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlState.h"
#include "platform/controls/EditClipboard.h"
#include "platform/controls/EditRowPush.h"
#include "platform/controls/EditView.h"
#include "platform/core/CoreServices.h"

#include <algorithm>
#include <string>

namespace {

DWORD styleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}
bool readOnly(HWND window) {
    return (styleOf(window) & ES_READONLY) != 0;
}
bool keyDown(int key) {
    return GetKeyState(key) < 0;
}

void notify(HWND window, WORD code) {
    SendMessageW(GetParent(window), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), code),
                 reinterpret_cast<LPARAM>(window));
}

// After the caret or the selection moved: scroll to it and show it.
void caretMoved(HWND window, EditState& s) {
    EditView view(window, s);
    view.scrollToCaret();
    view.syncScrollBar(TRUE);
    repaintNow(window);
}

// After the text changed: show it, then tell the parent.
void textChanged(HWND window, EditState& s, bool report) {
    s.modified = true;
    caretMoved(window, s);
    if (report) {
        notify(window, EN_CHANGE);
    }
}

void replaceByUser(HWND window, EditState& s, const std::u16string& text,
                   EditKind kind = EditKind::Other) {
    if (readOnly(window)) {
        return;
    }
    std::size_t before =
        s.model.text().size() - (s.model.selectionEnd() - s.model.selectionStart());
    bool changed = s.model.replaceSelection(text.data(), text.size(), kind);
    if (before + text.size() > s.model.limit() && !text.empty()) {
        notify(window, EN_MAXTEXT);
    }
    if (changed) {
        textChanged(window, s, true);
    }
}

void copyToClipboard(HWND window, const EditState& s) {
    if (!s.model.hasSelection() || !OpenClipboard(window)) {
        return;
    }
    std::u16string text = s.model.selectedText();
    EmptyClipboard();
    auto* block =
        static_cast<char16_t*>(LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(char16_t)));
    if (block) {
        std::copy(text.begin(), text.end(), block);
        block[text.size()] = u'\0';
        SetClipboardData(CF_UNICODETEXT, block);
    }
    CloseClipboard();
}

void pasteFromClipboard(HWND window, EditState& s) {
    if (!OpenClipboard(window)) {
        return;
    }
    std::u16string text;
    if (auto* data = static_cast<const char16_t*>(GetClipboardData(CF_UNICODETEXT))) {
        text = data;
    }
    CloseClipboard();
    replaceByUser(window, s, text);
}

void cut(HWND window, EditState& s) {
    if (readOnly(window)) {
        return;
    }
    copyToClipboard(window, s);
    replaceByUser(window, s, u"");
}

void moveTo(HWND window, EditState& s, std::size_t position, bool extend) {
    s.model.moveCaret(position, extend);
    caretMoved(window, s);
    // A drag is offered once, when the button comes up.
    if (extend && !s.mouseSelecting) {
        offerSelectionAsPrimary(window, s);
    }
}

// Up and Down keep the caret's pixel column as near as the other row allows.
void moveLines(HWND window, EditState& s, std::ptrdiff_t by, bool extend) {
    if (!s.model.isMultiline()) {
        return;
    }
    EditView view(window, s);
    const EditRows& rows = view.rows();
    std::ptrdiff_t row = static_cast<std::ptrdiff_t>(rows.rowOf(s.model.caret())) + by;
    row = std::clamp<std::ptrdiff_t>(row, 0, static_cast<std::ptrdiff_t>(rows.count()) - 1);
    int x = view.xOfPosition(s.model.caret());
    moveTo(window, s, view.positionOnRow(static_cast<std::size_t>(row), x), extend);
}

// With Ctrl the caret goes by words, from the caret whatever is selected.
void horizontalKey(HWND window, EditState& s, bool right, bool extend, bool byWord) {
    const EditModel& m = s.model;
    std::size_t target;
    if (byWord) {
        target = right ? m.wordRightOf(m.caret()) : m.wordLeftOf(m.caret());
    } else if (m.hasSelection() && !extend) {
        target = right ? m.selectionEnd() : m.selectionStart();
    } else {
        target = right ? m.nextPosition(m.caret()) : m.previousPosition(m.caret());
    }
    moveTo(window, s, target, extend);
}

bool undo(HWND window, EditState& s) {
    if (!s.model.undo()) {
        return false;
    }
    textChanged(window, s, true);
    return true;
}

void keyDownMessage(HWND window, EditState& s, WPARAM key) {
    bool shift = keyDown(VK_SHIFT), ctrl = keyDown(VK_CONTROL);
    std::ptrdiff_t page = static_cast<std::ptrdiff_t>(EditView(window, s).visibleLines());
    switch (key) {
    case VK_LEFT:
        horizontalKey(window, s, false, shift, ctrl);
        break;
    case VK_RIGHT:
        horizontalKey(window, s, true, shift, ctrl);
        break;
    case VK_BACK: // plain Backspace arrives as a character; Ctrl+Backspace makes none
        if (ctrl && !readOnly(window) && s.model.deleteWordBackward()) {
            textChanged(window, s, true);
        }
        break;
    case VK_UP:
        moveLines(window, s, -1, shift);
        break;
    case VK_DOWN:
        moveLines(window, s, 1, shift);
        break;
    case VK_PRIOR:
        moveLines(window, s, -page, shift);
        break;
    case VK_NEXT:
        moveLines(window, s, page, shift);
        break;
    case VK_HOME:
        moveTo(window, s, ctrl ? 0 : EditView(window, s).rowHome(s.model.caret()), shift);
        break;
    case VK_END:
        moveTo(window, s,
               ctrl ? s.model.text().size() : EditView(window, s).rowEnd(s.model.caret()), shift);
        break;
    case VK_DELETE:
        if (shift) {
            cut(window, s);
        } else if (!readOnly(window) && s.model.deleteForward()) {
            textChanged(window, s, true);
        }
        break;
    case VK_INSERT:
        if (ctrl) {
            copyToClipboard(window, s);
        } else if (shift) {
            pasteFromClipboard(window, s);
        }
        break;
    }
}

void charMessage(HWND window, EditState& s, WPARAM code) {
    char16_t c = static_cast<char16_t>(code);
    switch (c) {
    case 0x01: // Ctrl+A
        s.model.select(0, -1);
        caretMoved(window, s);
        offerSelectionAsPrimary(window, s);
        return;
    case 0x03:
        copyToClipboard(window, s);
        return; // Ctrl+C
    case 0x16:
        pasteFromClipboard(window, s);
        return; // Ctrl+V
    case 0x18:
        cut(window, s);
        return; // Ctrl+X
    case 0x1A:  // Ctrl+Z
        if (!readOnly(window)) {
            undo(window, s);
        }
        return;
    case u'\b':
        // Ctrl+Backspace deleted a word as a key; a display that types 0x08 for it as
        // well must not take one more character.
        if (keyDown(VK_CONTROL)) {
            return;
        }
        if (!readOnly(window) && s.model.deleteBackward()) {
            textChanged(window, s, true);
        }
        return;
    case u'\r':
        if (s.model.isMultiline()) {
            replaceByUser(window, s, u"\r\n", EditKind::Typing);
        }
        return;
    }
    if (c < 0x20 || c == 0x7F) {
        return; // other control characters type nothing
    }
    if ((styleOf(window) & ES_NUMBER) && (c < u'0' || c > u'9')) {
        return;
    }
    replaceByUser(window, s, std::u16string(1, c), EditKind::Typing);
}

void mouseDownMessage(HWND window, EditState& s, LPARAM lParam) {
    SetFocus(window);
    SetCapture(window);
    s.mouseSelecting = true;
    EditView view(window, s);
    moveTo(window, s, view.positionAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)),
           keyDown(VK_SHIFT));
}

// A double click selects the word, or the run of spaces, under the pointer.
void doubleClickMessage(HWND window, EditState& s, LPARAM lParam) {
    SetFocus(window);
    EditView view(window, s);
    s.model.selectWordAt(view.positionAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    caretMoved(window, s);
    offerSelectionAsPrimary(window, s);
}

void mouseMoveMessage(HWND window, EditState& s, LPARAM lParam) {
    if (!s.mouseSelecting) {
        return;
    }
    EditView view(window, s);
    std::size_t at = view.positionAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (at != s.model.caret()) {
        moveTo(window, s, at, true);
    }
}

// A middle click pastes PRIMARY where it lands, as on the desktop; the selection stays
// where it was only when there is nothing to paste.
void middleClick(HWND window, EditState& s, LPARAM lParam) {
    std::u16string text = primarySelectionText();
    if (text.empty() || readOnly(window)) {
        return;
    }
    EditView view(window, s);
    moveTo(window, s, view.positionAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), false);
    replaceByUser(window, s, text);
}

void scrollMessage(HWND window, EditState& s, WPARAM wParam) {
    if (!s.model.isMultiline()) {
        return;
    }
    EditView view(window, s);
    std::ptrdiff_t first = static_cast<std::ptrdiff_t>(s.firstLine);
    std::ptrdiff_t page = static_cast<std::ptrdiff_t>(view.visibleLines());
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        view.setFirstLine(first - 1);
        break;
    case SB_LINEDOWN:
        view.setFirstLine(first + 1);
        break;
    case SB_PAGEUP:
        view.setFirstLine(first - page);
        break;
    case SB_PAGEDOWN:
        view.setFirstLine(first + page);
        break;
    case SB_TOP:
        view.setFirstLine(0);
        break;
    case SB_BOTTOM:
        view.setFirstLine(static_cast<std::ptrdiff_t>(view.rows().count()));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        int line = HIWORD(wParam);
        // A log longer than the message's 16 bits takes the bar's own track position.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (view.rows().count() > 0xFFFF && GetScrollInfo(window, SB_VERT, &info)) {
            line = info.nTrackPos;
        }
        view.setFirstLine(line);
        break;
    }
    default:
        return;
    }
    view.syncScrollBar(TRUE);
    repaintNow(window);
}

void wheelMessage(HWND window, EditState& s, WPARAM wParam) {
    if (!s.model.isMultiline()) {
        return;
    }
    s.wheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
    int lines = s.wheelRest / WHEEL_DELTA * 3;
    s.wheelRest %= WHEEL_DELTA;
    if (lines == 0) {
        return;
    }
    EditView view(window, s);
    view.setFirstLine(static_cast<std::ptrdiff_t>(s.firstLine) - lines);
    view.syncScrollBar(TRUE);
    repaintNow(window);
}

LRESULT getText(const EditState& s, WPARAM capacity, LPARAM buffer) {
    auto* out = reinterpret_cast<char16_t*>(buffer);
    if (!out || capacity == 0) {
        return 0;
    }
    std::size_t n = std::min<std::size_t>(s.model.text().size(), capacity - 1);
    s.model.text().copy(0, n, out);
    out[n] = u'\0';
    return static_cast<LRESULT>(n);
}

LRESULT setText(HWND window, EditState& s, LPARAM text) {
    auto* chars = reinterpret_cast<const char16_t*>(text);
    s.model.setText(chars, chars ? wcslen(chars) : 0);
    s.firstLine = 0;
    s.scrollX = 0;
    s.firstChar = 0;
    // Only a single-line edit reports a text set by the program, as on the handheld.
    textChanged(window, s, !s.model.isMultiline());
    s.modified = false;
    return TRUE;
}

LRESULT getSel(const EditState& s, WPARAM startOut, LPARAM endOut) {
    std::size_t start = s.model.selectionStart(), end = s.model.selectionEnd();
    if (auto* p = reinterpret_cast<DWORD*>(startOut)) {
        *p = static_cast<DWORD>(start);
    }
    if (auto* p = reinterpret_cast<DWORD*>(endOut)) {
        *p = static_cast<DWORD>(end);
    }
    if (start > 0xFFFF || end > 0xFFFF) {
        return -1; // does not fit the two words of the answer; the pointers hold it
    }
    return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
}

void settleView(HWND window, EditState& s);

// What of the selection and the caret is drawn: nothing while the control has neither
// the focus nor a selection it keeps showing.
bool selectionShown(HWND window, const EditState& s) {
    return s.focused || (s.model.hasSelection() && (styleOf(window) & ES_NOHIDESEL));
}

void setSel(HWND window, EditState& s, WPARAM from, LPARAM to) {
    bool shownBefore = selectionShown(window, s);
    std::size_t start = s.model.selectionStart(), end = s.model.selectionEnd();
    std::size_t caret = s.model.caret();
    s.model.select(static_cast<int>(from), static_cast<int>(to));
    bool moved = start != s.model.selectionStart() || end != s.model.selectionEnd() ||
                 caret != s.model.caret();
    // A caret moved in a control without the focus changes no pixel.
    if (moved && (shownBefore || selectionShown(window, s))) {
        settleView(window, s);
        InvalidateRect(window, nullptr, TRUE);
    }
}

// Shows what the program replaced since the last paint: the view follows the caret,
// the pushed rows move and the rest is invalidated.
void settleView(HWND window, EditState& s) {
    if (!s.viewDue) {
        return;
    }
    s.viewDue = false;
    EditView view(window, s);
    view.scrollToCaret();
    view.syncScrollBar(TRUE);
    // Lines added at the top of the log move the rows below instead of redrawing them.
    if (!pushRowsDown(window, view, s, s.pending)) {
        InvalidateRect(window, nullptr, TRUE);
    }
    s.pending = RowPush{};
}

// wParam TRUE lets the replacement be undone; FALSE forgets what could be. The text
// changes at once; the view follows once a frame, so a burst of log lines costs one
// scroll and one paint, however many lines it brings.
LRESULT replaceSel(HWND window, EditState& s, WPARAM canUndo, LPARAM text) {
    auto* chars = reinterpret_cast<const char16_t*>(text);
    EditKind kind = canUndo ? EditKind::Other : EditKind::NoUndo;
    std::size_t count = chars ? wcslen(chars) : 0;
    bool first = !s.viewDue;
    if (first) {
        s.pending = rowPushBefore(EditView(window, s), s);
    }
    continuePush(s.pending, s, chars, count);
    if (!s.model.replaceSelection(chars, count, kind)) {
        return 0;
    }
    s.modified = true;
    s.viewDue = true;
    // The first change of a frame asks for the paint that shows them all: a push needs
    // only its row painted again, anything else the whole control. A hidden control
    // paints no frames, so its view follows at once.
    RECT row =
        s.pending.possible && IsWindowVisible(window) ? rowOfPush(window, s) : RECT{0, 0, 0, 0};
    if (row.bottom <= row.top) {
        settleView(window, s);
        repaintNow(window);
    } else if (first) {
        InvalidateRect(window, &row, TRUE);
        paintWhenDue(window);
    }
    notify(window, EN_CHANGE);
    return 0;
}

LRESULT lineIndex(const EditState& s, WPARAM wParam) {
    const EditText& text = s.model.text();
    long long line = static_cast<int>(wParam);
    if (line == -1) {
        line = static_cast<long long>(text.lineOf(s.model.caret()));
    }
    if (line < 0 || line >= static_cast<long long>(text.lineCount())) {
        return -1;
    }
    return static_cast<LRESULT>(text.lineStart(static_cast<std::size_t>(line)));
}

LRESULT lineLength(const EditState& s, WPARAM wParam) {
    const EditText& text = s.model.text();
    long long index = static_cast<int>(wParam);
    if (index == -1) {
        index = static_cast<long long>(s.model.caret());
    }
    if (index < 0 || index > static_cast<long long>(text.size())) {
        return 0;
    }
    return static_cast<LRESULT>(text.lineLength(text.lineOf(static_cast<std::size_t>(index))));
}

LRESULT getLine(const EditState& s, WPARAM wParam, LPARAM buffer) {
    auto* out = reinterpret_cast<char16_t*>(buffer);
    const EditText& text = s.model.text();
    long long line = s.model.isMultiline() ? static_cast<int>(wParam) : 0;
    if (!out || line < 0 || line >= static_cast<long long>(text.lineCount())) {
        return 0;
    }
    std::size_t room = static_cast<WORD>(out[0]); // the first word holds the buffer size
    std::size_t n = std::min(room, text.lineLength(static_cast<std::size_t>(line)));
    text.copy(text.lineStart(static_cast<std::size_t>(line)), n, out);
    return static_cast<LRESULT>(n);
}

LRESULT lineFromChar(const EditState& s, WPARAM wParam) {
    long long index = static_cast<int>(wParam);
    if (index < 0) {
        index = static_cast<long long>(s.model.caret());
    }
    std::size_t at = std::min(static_cast<std::size_t>(index), s.model.text().size());
    return static_cast<LRESULT>(s.model.text().lineOf(at));
}

void focusMessage(HWND window, EditState& s, bool gained) {
    s.focused = gained;
    if (!gained && s.mouseSelecting) {
        s.mouseSelecting = false;
        if (GetCapture() == window) {
            ReleaseCapture();
        }
    }
    repaintNow(window);
    notify(window, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

// What the dialog-style keys leave to the box: characters and arrows always; Tab into a
// single-line box selects its text, and Enter there presses the default button. A
// multi-line box keeps Enter, which starts a new line in it.
LRESULT dialogCode(const EditState& s, LPARAM lParam) {
    LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
    if (!s.model.isMultiline()) {
        return code | DLGC_HASSETSEL;
    }
    const auto* m = reinterpret_cast<const MSG*>(lParam);
    bool enter = m != nullptr && ((m->message == WM_KEYDOWN && m->wParam == VK_RETURN) ||
                                  (m->message == WM_CHAR && m->wParam == u'\r'));
    return enter ? code | DLGC_WANTMESSAGE : code;
}

LRESULT editMessage(HWND window, EditState& s, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT textMessage(HWND window, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        return setText(window, s, lParam);
    case WM_GETTEXT:
        return getText(s, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s.model.text().size());
    case WM_CUT:
        cut(window, s);
        return 0;
    case WM_COPY:
        copyToClipboard(window, s);
        return 0;
    case WM_PASTE:
        pasteFromClipboard(window, s);
        return 0;
    case WM_CLEAR:
        replaceByUser(window, s, u"");
        return 0;
    }
    return editMessage(window, s, message, wParam, lParam);
}

LRESULT editMessage(HWND window, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EM_GETSEL:
        return getSel(s, wParam, lParam);
    case EM_SETSEL:
        setSel(window, s, wParam, lParam);
        return 0;
    case EM_REPLACESEL:
        return replaceSel(window, s, wParam, lParam);
    case EM_UNDO:
    case WM_UNDO:
        return undo(window, s);
    case EM_CANUNDO:
        return s.model.canUndo();
    case EM_EMPTYUNDOBUFFER:
        s.model.emptyUndo();
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(s.model.text().lineCount());
    case EM_LINEINDEX:
        return lineIndex(s, wParam);
    case EM_LINELENGTH:
        return lineLength(s, wParam);
    case EM_GETLINE:
        return getLine(s, wParam, lParam);
    case EM_LINEFROMCHAR:
        return lineFromChar(s, wParam);
    case EM_LIMITTEXT:
        s.model.setLimit(static_cast<std::size_t>(static_cast<DWORD>(wParam)));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s.model.limit());
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(s.model.isMultiline() ? s.firstLine : 0);
    case EM_SCROLLCARET:
        caretMoved(window, s);
        return TRUE;
    case EM_GETMODIFY:
        return s.modified;
    case EM_SETMODIFY:
        s.modified = wParam != 0;
        return 0;
    case EM_SETREADONLY:
        SetWindowLongW(window, GWL_STYLE,
                       wParam ? (styleOf(window) | ES_READONLY) : (styleOf(window) & ~ES_READONLY));
        repaintNow(window);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void paint(HWND window, EditState& s) {
    settleView(window, s);
    EditView view(window, s);
    view.syncScrollBar(FALSE); // catches a scroll bar added to the style later
    view.paint();
}

// The messages by which the program reads and changes the text line by line: they need
// no settled view, so a burst of them waits for the next paint.
bool leavesViewDue(UINT message) {
    switch (message) {
    case EM_SETSEL:
    case EM_GETSEL:
    case EM_REPLACESEL:
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_GETLINE:
    case EM_LINEFROMCHAR:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_COMMAND: // the edit's own notifications, passed back through it
    case WM_PAINT:
    case WM_DESTROY:
    case WM_NCDESTROY:
        return true;
    }
    return false;
}

LRESULT handle(HWND window, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (s.viewDue && !leavesViewDue(message)) {
        settleView(window, s);
    }
    if (auto answer =
            sharedMessage<paint>(window, s, {.repaintOnEnable = true}, message, wParam, lParam)) {
        return *answer;
    }
    switch (message) {
    case WM_KEYDOWN:
        keyDownMessage(window, s, wParam);
        return 0;
    case WM_CHAR:
        charMessage(window, s, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        mouseDownMessage(window, s, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        doubleClickMessage(window, s, lParam);
        return 0;
    case WM_MOUSEMOVE:
        mouseMoveMessage(window, s, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (s.mouseSelecting) {
            offerSelectionAsPrimary(window, s);
        }
        s.mouseSelecting = false;
        if (GetCapture() == window) {
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        s.mouseSelecting = false;
        return 0;
    case WM_MBUTTONDOWN:
        middleClick(window, s, lParam);
        return 0;
    case WM_VSCROLL:
        scrollMessage(window, s, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        wheelMessage(window, s, wParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        focusMessage(window, s, message == WM_SETFOCUS);
        return 0;
    case WM_UPDATEUISTATE: // the focus frame of a multi-line box comes or goes
        if (s.focused && s.model.isMultiline()) {
            repaintNow(window);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        EditView(window, s).scrollToCaret();
        EditView(window, s).syncScrollBar(FALSE);
        if (lParam) {
            repaintNow(window);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
        return dialogCode(s, lParam);
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED: {
        EditView view(window, s);
        view.setFirstLine(static_cast<std::ptrdiff_t>(s.firstLine));
        view.syncScrollBar(TRUE);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    }
    return textMessage(window, s, message, wParam, lParam);
}

void create(HWND window, LPARAM lParam) {
    auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    bool multiline = cs && (static_cast<DWORD>(cs->style) & ES_MULTILINE);
    EditState* s = createControlState<EditState>(window, multiline);
    if (cs && cs->lpszName) {
        s->model.setText(cs->lpszName, wcslen(cs->lpszName));
    }
}

} // namespace

void registerEditClass() {
    registerControlClass(WC_EDITW, controlProcedure<EditState, handle, create>, CS_DBLCLKS);
}
