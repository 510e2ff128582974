// The accessible object of one window: the base type that every control kind derives
// from (its place in the tree, its states, its rectangle through AtkComponent), and the
// table that gives each window its one object, made on first use in the kind its class
// asks for, and forgotten when the window goes.
#pragma once

#include "platform/core/WinTypes.h"

#include <atk/atk.h>

struct TolvanAccessible {
    AtkObject parent;
    HWND window;
    // An edit's kind is fixed when it is made; its style word may say otherwise later.
    bool multiLine;
};

struct TolvanAccessibleClass {
    AtkObjectClass parent;
};

GType tolvan_accessible_get_type();
#define TOLVAN_TYPE_ACCESSIBLE (tolvan_accessible_get_type())
#define TOLVAN_ACCESSIBLE(object)                                                                  \
    (G_TYPE_CHECK_INSTANCE_CAST((object), TOLVAN_TYPE_ACCESSIBLE, TolvanAccessible))

// The kinds, one type each (AccessibleKinds.cpp).
GType tolvan_accessible_frame_get_type();
GType tolvan_accessible_text_get_type();
GType tolvan_accessible_button_get_type();
GType tolvan_accessible_progress_get_type();
GType tolvan_accessible_spin_button_get_type();

namespace assistive {

// The object of a window (owned by the table; null for no window), and the window of an
// object (null when it is not one of ours or its window is gone).
AtkObject* accessibleFor(HWND window);
AtkObject* existingAccessible(HWND window);
HWND windowOf(AtkObject* object);
// A multi-line edit, as it was made (the objects are made as the windows are).
bool isMultiLineEdit(HWND window);
// The window is being destroyed: the object says so and leaves the table.
void forgetAccessible(HWND window);

// The application object at the root of the tree: the top-level windows are its children.
AtkObject* rootAccessible();

} // namespace assistive
