// Registers every built-in control class once per process, and the two common controls
// on request. Registering a class that exists already fails harmlessly, but the flag
// keeps the work to the first call.
#include "platform/controls/SystemControls.h"

#include "platform/controls/ButtonControl.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/EditControl.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/controls/ProgressControl.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/StaticControl.h"
#include "platform/controls/UpDownControl.h"

void InitCommonControls() {
    static bool done = false;
    if (done)
        return;
    done = true;
    registerProgressClass();
    registerUpDownClass();
}

void registerSystemControls() {
    static bool done = false;
    if (done)
        return;
    done = true;
    registerButtonClass();
    registerEditClass();
    registerStaticClass();
    registerListBoxClass();
    registerScrollBarClass();
    InitCommonControls();
}
