// Creates the multi-line "EDIT" control with its MemoTextList, reports its changes, and
// offers the selection operations. The list lives as long as the window.
#include "ui/MemoWindow.h"

#include "platform/controls/CommonControls.h"
#include "ui/ProcessLifetime.h"

MemoWindow::MemoWindow(ControlWindow* parentWindow, DWORD style)
    : lines(nullptr), changeHook(nullptr) {
    parent = parentWindow;
    handle = createChild(parentWindow, u"EDIT", u"", style | ES_MULTILINE);
    attach();
    lines = new MemoTextList(handle);
    keepForProcess(lines);
}

bool MemoWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && wParam == EN_CHANGE) {
        // Repaint first, so that whatever the hook does sees the box up to date.
        invalidate();
        callHook(changeHook, 0);
    }
    return ControlWindow::handleMessage(result, msg, wParam, lParam);
}

void MemoWindow::getSelection(DWORD& start, DWORD& end) {
    start = 0;
    end = 0;
    SendMessageW(handle, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
}

std::int32_t MemoWindow::selectionLength() {
    DWORD start = 0;
    DWORD end = 0;
    getSelection(start, end);
    return static_cast<std::int32_t>(end - start);
}

void MemoWindow::selectCharacters(std::int32_t n) {
    DWORD start = 0;
    DWORD end = 0;
    getSelection(start, end);
    SendMessageW(handle, EM_SETSEL, start, static_cast<LPARAM>(start) + n);
}

WString MemoWindow::selectedText() {
    DWORD start = 0;
    DWORD end = 0;
    getSelection(start, end);
    if (end <= start) {
        return WString();
    }
    return lines->getText().substring(static_cast<std::int32_t>(start) + 1,
                                      static_cast<std::int32_t>(end - start));
}

void MemoWindow::replaceSelection(const WString& text) {
    SendMessageW(handle, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.chars()));
}
