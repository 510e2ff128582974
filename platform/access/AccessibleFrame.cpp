// The top-level window as an AtkWindow: a frame named by its caption, active while it is
// the active window.
#include "platform/access/AccessibleWindow.h"

#include "platform/window/WindowServices.h"

// Adds one state to those the base accessible reports and marks the object as an AtkWindow, whose
// interface needs no methods filled in; activity is asked of GetActiveWindow at each query and not
// stored.
struct TolvanAccessibleFrame {
    TolvanAccessible parent;
};
struct TolvanAccessibleFrameClass {
    TolvanAccessibleClass parent;
};

namespace {

void windowInit(AtkWindowIface*) {}
// Declared ahead of the type macro because class_init takes its address, while its body needs the
// parent_class pointer that the macro defines.
AtkStateSet* frameStates(AtkObject* object);

} // namespace

G_DEFINE_TYPE_WITH_CODE(TolvanAccessibleFrame, tolvan_accessible_frame, TOLVAN_TYPE_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, windowInit))

static void tolvan_accessible_frame_init(TolvanAccessibleFrame*) {}

static void tolvan_accessible_frame_class_init(TolvanAccessibleFrameClass* klass) {
    ATK_OBJECT_CLASS(klass)->ref_state_set = frameStates;
}

namespace {

AtkStateSet* frameStates(AtkObject* object) {
    AtkStateSet* states =
        ATK_OBJECT_CLASS(tolvan_accessible_frame_parent_class)->ref_state_set(object);
    HWND window = assistive::windowOf(object);
    // Without the null test, a forgotten frame would count as active whenever GetActiveWindow
    // returns null.
    if (window != nullptr && GetActiveWindow() == window) {
        atk_state_set_add_state(states, ATK_STATE_ACTIVE);
    }
    return states;
}

} // namespace
