// Registers the built-in control classes. A class is registered when the window
// manager does not know it yet, so the calls are idempotent and also work again after
// the window manager forgot its classes (as a test reset does).
#include "platform/controls/SystemControls.h"

#include "platform/controls/ButtonControl.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/EditControl.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/controls/ProgressControl.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/StaticControl.h"
#include "platform/controls/UpDownControl.h"
#include "platform/window/WindowServices.h"

namespace {

void registerOnce(const char16_t* name, void (*registerClass)()) {
    WNDCLASSW known{};
    if (!GetClassInfoW(nullptr, name, &known)) {
        registerClass();
    }
}

} // namespace

void InitCommonControls() {
    registerOnce(PROGRESS_CLASSW, registerProgressClass);
    registerOnce(UPDOWN_CLASSW, registerUpDownClass);
}

void registerSystemControls() {
    registerOnce(WC_BUTTONW, registerButtonClass);
    registerOnce(WC_EDITW, registerEditClass);
    registerOnce(WC_STATICW, registerStaticClass);
    registerOnce(WC_LISTBOXW, registerListBoxClass);
    registerOnce(WC_SCROLLBARW, registerScrollBarClass);
    InitCommonControls();
}
