// The base accessible of a window: parent and children follow the window tree (children
// in the order GetWindow walks them), the states come from the window's style, enabling,
// visibility and focus, and AtkComponent gives its rectangle. The table of objects and
// the application root live here too.
#include "platform/access/AccessibleWindow.h"

#include "platform/access/AccessNames.h"
#include "platform/access/WindowReading.h"
#include "platform/controls/CommonControls.h"
#include "platform/window/WindowServices.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Walks the tree afresh at each call. The child count, the child at an index and the index in the
// parent all rest on this one order, so an index given out finds the same child while the tree
// stays unchanged.
std::vector<HWND> childrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// Returning TRUE keeps EnumWindows going to the next window.
BOOL collectTopLevel(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// Plays the part of childrenOf for the application root, which has no window of its own to walk.
std::vector<HWND> topLevels() {
    std::vector<HWND> windows;
    EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

int indexIn(const std::vector<HWND>& windows, HWND window) {
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i] == window) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index may come from an older count, so it is checked against the present list. The table
// keeps its own reference to the object; the added one is for the caller, who releases it as ATK's
// ref_child expects. Without it, that release would use up the table's.
AtkObject* refChildOf(const std::vector<HWND>& windows, gint i) {
    if (i < 0 || static_cast<std::size_t>(i) >= windows.size()) {
        return nullptr;
    }
    AtkObject* child = assistive::accessibleFor(windows[static_cast<std::size_t>(i)]);
    return child != nullptr ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// Two tests for two moments: the handle is null once forgetAccessible has run, and IsWindow
// catches a window that is destroyed but not yet forgotten.
HWND live(AtkObject* object) {
    HWND window = assistive::windowOf(object);
    return window != nullptr && IsWindow(window) ? window : nullptr;
}

// Controls that take the focus when tapped (the arrows by Tab as well).
bool takesFocus(HWND window) {
    return assistive::classIs(window, u"EDIT") || assistive::classIs(window, u"BUTTON") ||
           assistive::classIs(window, u"LISTBOX") || assistive::classIs(window, u"msctls_updown32");
}

// ---- the base type ----------------------------------------------------------------------

const gchar* baseName(AtkObject* object) {
    HWND window = live(object);
    if (window == nullptr) {
        return nullptr;
    }
    // The name is kept on the object so that the pointer handed out stays valid.
    std::string name = assistive::tableName(window);
    // A window missing from the name table is named by its own text, except an edit, whose text is
    // its contents and not a label.
    if (name.empty() && !assistive::classIs(window, u"EDIT")) {
        name = assistive::utf8Of(window);
    }
    // The pointer from the previous call dies here, so a caller that needs a name for longer must
    // copy it. Setting the field directly also avoids the change signal that atk_object_set_name
    // would send from inside a read.
    g_free(object->name);
    object->name = g_strdup(name.c_str());
    return object->name;
}

AtkObject* baseParent(AtkObject* object) {
    HWND window = live(object);
    if (window == nullptr) {
        return nullptr;
    }
    HWND parent = GetParent(window);
    // Hands out a borrowed pointer, unlike baseRefChild. A window without a parent hangs under the
    // application root, which lists it among topLevels.
    return parent != nullptr ? assistive::accessibleFor(parent) : assistive::rootAccessible();
}

gint baseChildCount(AtkObject* object) {
    HWND window = live(object);
    return window != nullptr ? static_cast<gint>(childrenOf(window).size()) : 0;
}

AtkObject* baseRefChild(AtkObject* object, gint i) {
    HWND window = live(object);
    return window != nullptr ? refChildOf(childrenOf(window), i) : nullptr;
}

gint baseIndexInParent(AtkObject* object) {
    HWND window = live(object);
    if (window == nullptr) {
        return -1;
    }
    HWND parent = GetParent(window);
    // Each branch uses the list from which the parent hands out its children, so index and child
    // agree.
    return indexIn(parent != nullptr ? childrenOf(parent) : topLevels(), window);
}

AtkStateSet* baseStates(AtkObject* object) {
    AtkStateSet* states = atk_state_set_new();
    HWND window = live(object);
    if (window == nullptr) {
        // A dead window gets this state alone, since the questions below need a live handle.
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    if (IsWindowEnabled(window)) {
        atk_state_set_add_state(states, ATK_STATE_ENABLED);
        atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
    }
    if (assistive::styleOf(window) & WS_VISIBLE) {
        atk_state_set_add_state(states, ATK_STATE_VISIBLE);
    }
    // VISIBLE is the window's own style bit, while SHOWING needs its ancestors visible too: a
    // button with WS_VISIBLE in a hidden window has the first and not the second.
    if (IsWindowVisible(window)) {
        atk_state_set_add_state(states, ATK_STATE_SHOWING);
    }
    // Decided by class alone, so a disabled button is still focusable but lacks ENABLED and
    // SENSITIVE.
    if (takesFocus(window)) {
        atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    }
    if (GetFocus() == window) {
        atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    }
    return states;
}

// The screen as the window manager knows it. A top-level window is shown by the desktop
// without the handheld's caption, so its extent is its client area, and window
// coordinates count from there.
bool screenRectOf(HWND window, RECT& r) {
    if (GetParent(window) != nullptr) {
        return GetWindowRect(window, &r) != FALSE;
    }
    POINT origin{0, 0};
    if (!GetClientRect(window, &r) || !ClientToScreen(window, &origin)) {
        return false;
    }
    // The client rectangle starts at 0,0, so its right and bottom are a width and a height. With
    // the origin at 10,20 and a client area of 240 by 320, the result is 10,20 to 250,340.
    r = RECT{origin.x, origin.y, origin.x + r.right, origin.y + r.bottom};
    return true;
}

// The outputs are zeroed first, so a window that is dead or cannot be measured reports an empty
// rectangle at 0,0.
void baseExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType coordinates) {
    *x = *y = *width = *height = 0;
    HWND window = live(ATK_OBJECT(component));
    RECT r{};
    if (window == nullptr || !screenRectOf(window, r)) {
        return;
    }
    *x = r.left;
    *y = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    // Climbs to the top-level window; a window that is one already stays its own top and ends up
    // at 0,0 in window coordinates.
    HWND top = window;
    while (GetParent(top) != nullptr) {
        top = GetParent(top);
    }
    RECT frame{};
    // Coordinates of a type other than ATK_XY_SCREEN are counted from the top-level window's
    // client area: a child at 30,60 in a frame at 10,20 is reported at 20,40. The size is not
    // affected.
    if (coordinates != ATK_XY_SCREEN && screenRectOf(top, frame)) {
        *x -= frame.left;
        *y -= frame.top;
    }
}

void componentInit(AtkComponentIface* iface) {
    iface->get_extents = baseExtents;
}

} // namespace

G_DEFINE_TYPE_WITH_CODE(TolvanAccessible, tolvan_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, componentInit))

static void tolvan_accessible_init(TolvanAccessible* self) {
    // accessibleFor fills both fields after construction; until then the object answers as
    // defunct.
    self->window = nullptr;
    self->multiLine = false;
}

// The derived types inherit these methods. One that replaces ref_state_set should call its
// parent's first, as the frame and the text do, to keep the states common to all windows.
static void tolvan_accessible_class_init(TolvanAccessibleClass* klass) {
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->get_name = baseName;
    object->get_parent = baseParent;
    object->get_n_children = baseChildCount;
    object->ref_child = baseRefChild;
    object->get_index_in_parent = baseIndexInParent;
    object->ref_state_set = baseStates;
}

// ---- the application root ---------------------------------------------------------------

namespace {

// Derives from AtkObject directly, not from TolvanAccessible, so windowOf gives null for it and
// the window-based methods do not apply.
struct TolvanAccessibleRoot {
    AtkObject parent;
};
struct TolvanAccessibleRootClass {
    AtkObjectClass parent;
};

const gchar* rootName(AtkObject*) {
    return "Tolvan";
}
gint rootChildCount(AtkObject*) {
    return static_cast<gint>(topLevels().size());
}
AtkObject* rootRefChild(AtkObject*, gint i) {
    return refChildOf(topLevels(), i);
}

} // namespace

G_DEFINE_TYPE(TolvanAccessibleRoot, tolvan_accessible_root, ATK_TYPE_OBJECT)

static void tolvan_accessible_root_init(TolvanAccessibleRoot* self) {
    ATK_OBJECT(self)->role = ATK_ROLE_APPLICATION;
}

static void tolvan_accessible_root_class_init(TolvanAccessibleRootClass* klass) {
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->get_name = rootName;
    object->get_n_children = rootChildCount;
    object->ref_child = rootRefChild;
}

// ---- the table --------------------------------------------------------------------------

namespace {

// Holds one reference for each object, the one g_object_new returned, until forgetAccessible gives
// it up.
std::unordered_map<HWND, AtkObject*>& table() {
    static std::unordered_map<HWND, AtkObject*> objects;
    return objects;
}

// The type decides which ATK interfaces the object offers, the role what it is announced as.
struct Kind {
    GType type;
    AtkRole role;
};

Kind kindOf(HWND window, const std::u16string& name) {
    // Tested before the class names, so a window without a parent is a frame whatever its class.
    if (GetParent(window) == nullptr) {
        return {tolvan_accessible_frame_get_type(), ATK_ROLE_FRAME};
    }
    if (name == u"EDIT") {
        const bool multiLine = (assistive::styleOf(window) & ES_MULTILINE) != 0;
        return {tolvan_accessible_text_get_type(), multiLine ? ATK_ROLE_TEXT : ATK_ROLE_ENTRY};
    }
    if (name == u"BUTTON") {
        // The low four bits are one number and not separate flags, so they are compared whole:
        // 0x03 and 0x09 share a bit yet mean different buttons.
        switch (assistive::styleOf(window) & 0x0F) {
        case 0x02: // BS_CHECKBOX
        case 0x03: // BS_AUTOCHECKBOX
            return {tolvan_accessible_button_get_type(), ATK_ROLE_CHECK_BOX};
        case 0x04: // BS_RADIOBUTTON
        case 0x09: // BS_AUTORADIOBUTTON
            return {tolvan_accessible_button_get_type(), ATK_ROLE_RADIO_BUTTON};
        case 0x07: // BS_GROUPBOX
            // The base type has no AtkAction, so a group box offers no press.
            return {TOLVAN_TYPE_ACCESSIBLE, ATK_ROLE_PANEL};
        default:
            return {tolvan_accessible_button_get_type(), ATK_ROLE_PUSH_BUTTON};
        }
    }
    if (name == u"msctls_progress32") {
        return {tolvan_accessible_progress_get_type(), ATK_ROLE_PROGRESS_BAR};
    }
    if (name == u"msctls_updown32") {
        return {tolvan_accessible_spin_button_get_type(), ATK_ROLE_SPIN_BUTTON};
    }
    if (name == u"STATIC") {
        return {TOLVAN_TYPE_ACCESSIBLE, ATK_ROLE_LABEL};
    }
    if (name == u"LISTBOX") {
        return {TOLVAN_TYPE_ACCESSIBLE, ATK_ROLE_LIST};
    }
    if (name == u"SCROLLBAR") {
        return {TOLVAN_TYPE_ACCESSIBLE, ATK_ROLE_SCROLL_BAR};
    }
    // An unknown class still gets a name, children, states and extents from the base type.
    return {TOLVAN_TYPE_ACCESSIBLE, ATK_ROLE_PANEL};
}

} // namespace

namespace assistive {

AtkObject* accessibleFor(HWND window) {
    if (window == nullptr || !IsWindow(window)) {
        return nullptr;
    }
    auto found = table().find(window);
    // One window keeps one object, so holders can compare pointers. The pointer is borrowed from
    // the table; a caller that keeps it must take its own reference.
    if (found != table().end()) {
        return found->second;
    }
    const std::u16string name = assistive::classOf(window);
    const Kind kind = kindOf(window, name);
    auto* object = static_cast<TolvanAccessible*>(g_object_new(kind.type, nullptr));
    object->window = window;
    // Kept on the object, so it does not follow later style changes.
    object->multiLine = name == u"EDIT" && (assistive::styleOf(window) & ES_MULTILINE) != 0;
    ATK_OBJECT(object)->role = kind.role;
    ATK_OBJECT(object)->layer = GetParent(window) == nullptr ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
    table().emplace(window, ATK_OBJECT(object));
    return ATK_OBJECT(object);
}

// Makes the accessible if there is none yet, unlike existingAccessible, which only looks.
bool isMultiLineEdit(HWND window) {
    AtkObject* object = accessibleFor(window);
    return object != nullptr && TOLVAN_ACCESSIBLE(object)->multiLine;
}

AtkObject* existingAccessible(HWND window) {
    auto found = table().find(window);
    return found != table().end() ? found->second : nullptr;
}

HWND windowOf(AtkObject* object) {
    // The check accepts the derived types and turns away the root and other toolkits' objects,
    // which have no window field to read.
    if (object == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(object, TOLVAN_TYPE_ACCESSIBLE)) {
        return nullptr;
    }
    return TOLVAN_ACCESSIBLE(object)->window;
}

// Has to run when a window goes away: if its handle value came into use again, the old entry would
// answer for the new window.
void forgetAccessible(HWND window) {
    auto found = table().find(window);
    if (found == table().end()) {
        return;
    }
    AtkObject* object = found->second;
    table().erase(found);
    // Cleared before the signal, so a listener that queries the object in response already finds
    // it defunct. The table's reference is dropped last because the signal needs the object; a
    // holder with its own reference keeps a defunct but valid object.
    TOLVAN_ACCESSIBLE(object)->window = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
}

AtkObject* rootAccessible() {
    // Made at the first call; its reference is never dropped, so the borrowed pointer stays good
    // for the life of the process.
    static AtkObject* root = ATK_OBJECT(g_object_new(tolvan_accessible_root_get_type(), nullptr));
    return root;
}

} // namespace assistive
