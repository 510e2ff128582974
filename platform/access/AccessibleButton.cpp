// Buttons with AtkAction: one action, "press", that posts BM_CLICK to the button, so
// that the press reaches the program through the loop exactly as a tap's click does.
#include "platform/access/AccessibleWindow.h"

#include "platform/controls/CommonControls.h"
#include "platform/window/WindowServices.h"

struct TolvanAccessibleButton {
    TolvanAccessible parent;
};
struct TolvanAccessibleButtonClass {
    TolvanAccessibleClass parent;
};

namespace {

HWND buttonOf(AtkAction* action) {
    HWND window = assistive::windowOf(ATK_OBJECT(action));
    return window != nullptr && IsWindow(window) ? window : nullptr;
}

gboolean press(AtkAction* action, gint i) {
    HWND window = buttonOf(action);
    if (window == nullptr || i != 0 || !IsWindowEnabled(window)) {
        return FALSE;
    }
    return PostMessageW(window, BM_CLICK, 0, 0) ? TRUE : FALSE;
}

gint actionCount(AtkAction*) {
    return 1;
}

const gchar* actionName(AtkAction*, gint i) {
    return i == 0 ? "press" : nullptr;
}

const gchar* actionDescription(AtkAction*, gint i) {
    return i == 0 ? "Presses the button" : nullptr;
}

void actionInit(AtkActionIface* iface) {
    iface->do_action = press;
    iface->get_n_actions = actionCount;
    iface->get_name = actionName;
    iface->get_description = actionDescription;
}

} // namespace

G_DEFINE_TYPE_WITH_CODE(TolvanAccessibleButton, tolvan_accessible_button, TOLVAN_TYPE_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, actionInit))

static void tolvan_accessible_button_init(TolvanAccessibleButton*) {}
static void tolvan_accessible_button_class_init(TolvanAccessibleButtonClass*) {}
