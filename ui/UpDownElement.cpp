// Creates the up-down control, sets its range one end at a time (each keeping the
// control's other end) and its acceleration, and reports its positions.
#include "ui/UpDownElement.h"

#include "platform/controls/CommonControls.h"
#include "runtime/Dispatch.h"
#include "ui/UpDownWindow.h"

namespace {
UpDownElement* self(void* element) {
    return static_cast<UpDownElement*>(element);
}
} // namespace

UpDownElement::UpDownElement(ControlWindow* parentWindow)
    : parent(parentWindow), maximum(0), minimum(0), increment(0), vertical(0), onChange(nullptr) {}

void UpDownElement::init() {
    auto* arrows = new UpDownWindow(parent, vertical != 0 ? 0 : UDS_HORZ);
    window = arrows;
    arrows->changeHook = newHook<&UpDownElement::changeHook>(this);
    applyRange();
    UDACCEL step{1, static_cast<UINT>(increment)};
    SendMessageW(window->handle, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
    VisualElement::init();
}

void UpDownElement::applyRange() {
    HWND arrows = window->handle;
    std::int32_t lower = 0;
    SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), 0);
    SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(lower), maximum);
    std::int32_t upper = 0;
    SendMessageW(arrows, UDM_GETRANGE32, 0, reinterpret_cast<LPARAM>(&upper));
    SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(minimum), upper);
}

void UpDownElement::setPosition(void* target, DataValue* value, std::uint16_t) {
    SendMessageW(self(target)->window->handle, UDM_SETPOS, 0, value->asInteger());
}

void UpDownElement::changeHook(HookArgument argument) {
    // The report carries 16 bits; 0xFFFF is -1.
    auto position = static_cast<std::int16_t>(static_cast<std::uint16_t>(argument));
    fireInteger(onChange, position);
}
