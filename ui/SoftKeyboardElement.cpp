// One shell call per show: SHSipPreference for the first form's window (null before
// any form exists). The shell's answer is not looked at.
#include "ui/SoftKeyboardElement.h"

#include "platform/shell/Shell.h"
#include "ui/FormElement.h"

void SoftKeyboardElement::show(void*, DataValue*, std::uint16_t) {
    SHSipPreference(mainWindow, SIP_UP);
}
