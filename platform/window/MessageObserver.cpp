// The one message observer, and the guard that keeps it from hearing its own sends.
#include "platform/window/MessageObserver.h"

namespace {

MessageObserver installed = nullptr;
bool observing = false;

} // namespace

void setMessageObserver(MessageObserver observer) {
    installed = observer;
}

void noteMessageHandled(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT result) {
    if (installed == nullptr || observing) {
        return;
    }
    observing = true;
    installed(window, message, wParam, lParam, result);
    observing = false;
}
