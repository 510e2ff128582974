// Creates the progress bar with its style, range and bar colour, and moves it.
#include "ui/ProgressElement.h"

#include "platform/controls/CommonControls.h"
#include "ui/ProgressWindow.h"

namespace {
ProgressElement* self(void* element) {
    return static_cast<ProgressElement*>(element);
}
} // namespace

ProgressElement::ProgressElement(ControlWindow* parentWindow)
    : parent(parentWindow), vertical(0), smooth(0), maximum(0), barColor(0) {}

// The window has to be created first, because the range and colour messages go to its handle.
// setPosition and setMaximum use the same handle, so they need init to have run.
void ProgressElement::init() {
    DWORD style = 0;
    if (smooth != 0) {
        style |= PBS_SMOOTH;
    }
    if (vertical == 1) {
        style |= PBS_VERTICAL;
    }
    window = new ProgressWindow(parent, style);
    SendMessageW(window->handle, PBM_SETRANGE32, 0, maximum);
    // Colours the background behind the bar, not the filled part.
    SendMessageW(window->handle, CCM_SETBKCOLOR, 0,
                 static_cast<LPARAM>(static_cast<COLORREF>(barColor)));
    VisualElement::init();
}

void ProgressElement::setPosition(void* target, DataValue* value, std::uint16_t) {
    // The control pulls a position outside its range to the nearer end.
    SendMessageW(self(target)->window->handle, PBM_SETPOS, static_cast<WPARAM>(value->asInteger()),
                 0);
}

void ProgressElement::setMaximum(void* target, DataValue* value, std::uint16_t) {
    // Sends 0 again as the lower end; the maximum field keeps its earlier value.
    SendMessageW(self(target)->window->handle, PBM_SETRANGE32, 0, value->asInteger());
}
