// The names of the tool's log and its two single-line boxes. All three are "EDIT" windows with no
// text of their own to name them, so the table gives each its meaning by its rank among the
// single-line edits of its parent, counted in the order GetWindow walks the siblings. The
// up-down arrows step the number in their buddy box, so they go by the buddy's name.
#include "platform/access/AccessNames.h"

#include "platform/access/AccessibleWindow.h"
#include "platform/access/WindowReading.h"
#include "platform/controls/CommonControls.h"
#include "platform/window/WindowServices.h"

#include <iterator>

namespace {

struct NamedControl {
    const char16_t* className;
    bool multiLine;
    int rank;
    const char* name;
};

constexpr NamedControl names[] = {
    {u"EDIT", true, 0, "Log"},
    {u"EDIT", false, 0, "Count"},
    {u"EDIT", false, 1, "Host"},
};

bool multiLine(HWND window) {
    return assistive::isMultiLineEdit(window);
}

// The window's rank among the siblings of the same class and line kind; -1 for a window
// without a parent.
int rankOf(HWND window, const std::u16string& className) {
    HWND parent = GetParent(window);
    if (parent == nullptr) {
        return -1;
    }
    int rank = 0;
    for (HWND sibling = GetWindow(parent, GW_CHILD); sibling != nullptr;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling == window) {
            return rank;
        }
        if (assistive::classOf(sibling) == className && multiLine(sibling) == multiLine(window)) {
            ++rank;
        }
    }
    return -1;
}

} // namespace

namespace assistive {

std::string tableName(HWND window) {
    const std::u16string className = classOf(window);
    if (className == UPDOWN_CLASSW) {
        auto buddy = reinterpret_cast<HWND>(SendMessageW(window, UDM_GETBUDDY, 0, 0));
        const bool named = buddy != nullptr && IsWindow(buddy) && classOf(buddy) != UPDOWN_CLASSW;
        return named ? tableName(buddy) : "";
    }
    for (const NamedControl& entry : names) {
        if (className == entry.className && multiLine(window) == entry.multiLine &&
            rankOf(window, className) == entry.rank) {
            return entry.name;
        }
    }
    return "";
}

} // namespace assistive
