// Judges the incoming value first and only then reads the window operand, which may
// consume that value; the shell's answer is not looked at.
#include "ui/FullScreenElement.h"

#include "platform/shell/Shell.h"
#include "runtime/OperandReaders.h"

FullScreenElement::FullScreenElement() : windowSource(nullptr) {}

void FullScreenElement::apply(void* target, DataValue* value, std::uint16_t) {
    auto* element = static_cast<FullScreenElement*>(target);
    DWORD flags = value->isTrue() ? SHFS_SHOWSIPBUTTON : SHFS_HIDESIPBUTTON;
    std::int32_t windowNumber = readInteger(value, element->windowSource, 0);
    HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(windowNumber));
    SHFullScreen(window, flags);
}
