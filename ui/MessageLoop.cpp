// Runs the message loop: get, translate, dispatch, until GetMessageW reports the quit
// message. A failing GetMessageW (-1) ends the loop too rather than spinning on it.
#include "ui/MessageLoop.h"

#include "platform/window/WindowServices.h"

void runMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
