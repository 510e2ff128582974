// Creates a "STATIC" window with the text "none" and reports each of its messages.
#include "ui/ProbeWindow.h"

ProbeWindow::ProbeWindow(ControlWindow* parentWindow) : messageHook(nullptr) {
    parent = parentWindow;
    handle = createChild(parentWindow, u"STATIC", u"none", 0);
    attach();
}

bool ProbeWindow::handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) {
    ProbeMessage record{static_cast<std::uint32_t>(msg), static_cast<std::uint32_t>(wParam),
                        static_cast<std::uint32_t>(lParam)};
    callHook(messageHook, reinterpret_cast<HookArgument>(&record));
    return ControlWindow::handleMessage(result, msg, wParam, lParam);
}
