// Creates the "SCROLLBAR" control and drives its thumb: a line is 1, a page 32, and a
// thumb report carries the position itself. The position stays within the range.
#include "ui/ScrollBarWindow.h"

#include "platform/controls/CommonControls.h"

namespace {
constexpr int lineStep = 1;
constexpr int pageStep = 32;
} // namespace

ScrollBarWindow::ScrollBarWindow(ControlWindow* parentWindow, DWORD style)
    : minimum(0), maximum(100), changeHook(nullptr), scrollEndHook(nullptr) {
    parent = parentWindow;
    // The mask drops the upper half of the style, where the general WS_ window styles lie.
    handle = createChild(parentWindow, u"SCROLLBAR", u"", style & 0xFFFF);
    attach();
}

// The control always starts at 0: setRange(10, 50) gives it 0 to 40, and its position 15 is
// reported as 25.
void ScrollBarWindow::setRange(std::int32_t low, std::int32_t high) {
    minimum = low;
    maximum = high;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // With only this flag set, the zeroed page size and position in info are ignored.
    info.fMask = SIF_RANGE;
    info.nMin = 0;
    info.nMax = maximum - minimum;
    SetScrollInfo(handle, SB_CTL, &info, TRUE);
}

// Works in the control's zero-based positions. Every request ends in the change hook, even an
// end-scroll or one that leaves the position as it was.
void ScrollBarWindow::scroll(WPARAM wParam) {
    int position = GetScrollPos(handle, SB_CTL);
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        position -= lineStep;
        break;
    case SB_LINEDOWN:
        position += lineStep;
        break;
    case SB_PAGEUP:
        position -= pageStep;
        break;
    case SB_PAGEDOWN:
        position += pageStep;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = HIWORD(wParam);
        break;
    case SB_ENDSCROLL:
        callHook(scrollEndHook, position);
        break;
    default:
        break;
    }
    // With a range of 0 to 100, a page down from 90 gives 122 and is cut to 100. The lower check
    // comes last, so a maximum below minimum yields 0.
    int highest = maximum - minimum;
    if (position > highest) {
        position = highest;
    }
    if (position < 0) {
        position = 0;
    }
    SetScrollPos(handle, SB_CTL, position, TRUE);
    callHook(changeHook, position + minimum);
}

bool ScrollBarWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        result = 0;
        return true;
    }
    if (msg == WM_HSCROLL) {
        // The base handling still sees the message afterwards, unlike a command, which stops
        // above.
        scroll(wParam);
    }
    return ControlWindow::handleMessage(result, msg, wParam, lParam);
}
