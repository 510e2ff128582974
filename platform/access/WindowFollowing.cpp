// The observer behind the signals. An edit's text is kept as it was last seen; after any
// message that can change it (and at EN_CHANGE) the text is read again and compared
// (TextChange.h), so each new log line becomes one text-insert event with its
// characters, whatever message put it there.
#include "platform/access/WindowFollowing.h"

#include "platform/access/AccessibleWindow.h"
#include "platform/access/TextChange.h"
#include "platform/access/WindowReading.h"
#include "platform/controls/CommonControls.h"
#include "platform/window/MessageObserver.h"
#include "platform/window/WindowServices.h"

#include <atk/atk.h>

#include <string>
#include <unordered_map>

namespace {

// Turns window messages into ATK signals. observe() sorts each message by its number and the
// window's class and hands it to a follow function, which reads the window's present state,
// compares it with what was last seen and emits only on a difference. The last seen texts, carets
// and positions are kept in three maps by window handle. windowMade() stores an edit's first text
// without a signal, and windowGone() erases the entries, so that a later window with the same
// handle value does not start from old ones.
std::unordered_map<HWND, std::u32string>& seenTexts() {
    static std::unordered_map<HWND, std::u32string> texts;
    return texts;
}

std::unordered_map<HWND, double>& seenPositions() {
    static std::unordered_map<HWND, double> positions;
    return positions;
}

bool isEdit(HWND window) {
    return assistive::classIs(window, u"EDIT");
}

void emitTextChange(AtkObject* object, const char* signal, long at, const std::u32string& text,
                    long start, long end) {
    // An empty span emits nothing, so a pure insertion is heard as one signal. Position and length
    // count characters, though the text goes out as UTF-8.
    if (end > start) {
        const std::string utf8 = assistive::utf8Slice(text, start, end);
        g_signal_emit_by_name(object, signal, static_cast<gint>(at), static_cast<gint>(end - start),
                              utf8.c_str());
    }
}

void followText(HWND edit) {
    std::u32string now = assistive::charactersOf(assistive::textOf(edit));
    auto seen = seenTexts().find(edit);
    if (seen == seenTexts().end()) {
        seenTexts().emplace(edit, std::move(now));
        return;
    }
    // This refers into the map, so the new text is moved in only after both signals have used the
    // old one. From "cat" to "cut" the removal of "a" at 1 is told first, then the insertion of
    // "u" at 1.
    const std::u32string& before = seen->second;
    if (before == now) {
        return;
    }
    const assistive::TextChange change = assistive::changeBetween(before, now);
    AtkObject* object = assistive::accessibleFor(edit);
    const long at = static_cast<long>(change.at);
    emitTextChange(object, "text-remove", at, before, at, at + static_cast<long>(change.removed));
    emitTextChange(object, "text-insert", at, now, at, at + static_cast<long>(change.inserted));
    seen->second = std::move(now);
}

std::unordered_map<HWND, long>& seenCarets() {
    static std::unordered_map<HWND, long> carets;
    return carets;
}

// After keys, clicks and selections: where the caret went, in characters.
void followCaret(HWND edit) {
    DWORD from = 0, to = 0;
    // The end of the selection stands for the caret, so a selection going from 2-5 to 3-5 emits
    // nothing. EM_GETSEL counts UTF-16 units, which are converted to characters below. observe()
    // has no branch for this message, so asking does not lead back here.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    const long caret = assistive::characterOffset(assistive::textOf(edit), static_cast<long>(to));
    auto seen = seenCarets().find(edit);
    if (seen != seenCarets().end() && seen->second == caret) {
        return;
    }
    seenCarets()[edit] = caret;
    g_signal_emit_by_name(assistive::accessibleFor(edit), "text-caret-moved",
                          static_cast<gint>(caret));
}

// The progress bar's or the arrows' position, told when it moved.
void followValue(HWND window) {
    AtkObject* object = assistive::accessibleFor(window);
    if (object == nullptr || !ATK_IS_VALUE(object)) {
        return;
    }
    double position = 0;
    atk_value_get_value_and_text(ATK_VALUE(object), &position, nullptr);
    // A window not yet in the map counts as moved, so its first position is told.
    auto seen = seenPositions().find(window);
    if (seen != seenPositions().end() && seen->second == position) {
        return;
    }
    seenPositions()[window] = position;
    const std::string text = std::to_string(static_cast<long>(position));
    g_signal_emit_by_name(object, "value-changed", position, text.c_str());
    // The older form that screen readers listen to, with the new value in it.
    AtkPropertyValues values{};
    // The name matches the signal's detail. g_value_init needs the zero-filled value that the
    // braces give, and the value is unset only after the handlers have read it.
    values.property_name = "accessible-value";
    g_value_init(&values.new_value, G_TYPE_DOUBLE);
    g_value_set_double(&values.new_value, position);
    g_signal_emit_by_name(object, "property-change::accessible-value", &values);
    g_value_unset(&values.new_value);
}

void focusMoved(HWND window, bool gained) {
    AtkObject* object = assistive::accessibleFor(window);
    if (object == nullptr) {
        return;
    }
    atk_object_notify_state_change(object, ATK_STATE_FOCUSED, gained ? TRUE : FALSE);
    if (gained) {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        atk_focus_tracker_notify(object);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
}

AtkObject* parentAccessible(HWND window) {
    HWND parent = GetParent(window);
    // A window without a parent hangs under the root. For the others only an object that exists
    // already is used, so a new child does not cause its parent's object to be made.
    return parent != nullptr ? assistive::existingAccessible(parent) : assistive::rootAccessible();
}

void windowMade(HWND window) {
    if (!IsWindow(window)) {
        return; // its WM_CREATE failed it
    }
    if (isEdit(window)) {
        // Without this first text, the edit's first change would only be stored as the starting
        // point and not be heard.
        followText(window);
    }
    AtkObject* parent = parentAccessible(window);
    if (parent != nullptr) {
        AtkObject* child = assistive::accessibleFor(window);
        g_signal_emit_by_name(parent, "children-changed::add",
                              atk_object_get_index_in_parent(child), child);
    }
}

void windowGone(HWND window) {
    seenTexts().erase(window);
    seenCarets().erase(window);
    seenPositions().erase(window);
    // The removal is told while the table still has the object, and forgetAccessible() comes last.
    // Asking only for an existing object avoids making one for a window that is going; the signal
    // carries no index, just -1.
    AtkObject* object = assistive::existingAccessible(window);
    AtkObject* parent = parentAccessible(window);
    if (object != nullptr && parent != nullptr) {
        g_signal_emit_by_name(parent, "children-changed::remove", -1, object);
    }
    assistive::forgetAccessible(window);
}

// A message that leaves the text alone costs only a read, because followText() compares.
// WM_KEYDOWN is here since Delete edits without a WM_CHAR.
bool mayChangeEditText(UINT message) {
    switch (message) {
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return true;
    default:
        return false;
    }
}

bool movesProgress(UINT message) {
    // A new range counts too, since it can push the position back inside its limits.
    return message == PBM_SETPOS || message == PBM_DELTAPOS || message == PBM_STEPIT ||
           message == PBM_SETRANGE || message == PBM_SETRANGE32;
}

// What steps the arrows: the program's setting, a key, a press and its repeat.
bool movesArrows(UINT message) {
    return message == UDM_SETPOS || message == UDM_SETPOS32 || message == UDM_SETRANGE ||
           message == UDM_SETRANGE32 || message == WM_KEYDOWN || message == WM_LBUTTONDOWN ||
           message == WM_TIMER;
}

// The order of the branches matters: WM_SETTEXT on an edit is a text change and on other windows a
// new name, and WM_KEYDOWN gets past the edit branch to reach the arrows.
void observe(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT) {
    if (message == WM_CREATE) {
        windowMade(window);
    } else if (message == WM_NCDESTROY) {
        windowGone(window);
    } else if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        focusMoved(window, message == WM_SETFOCUS);
    } else if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && lParam != 0) {
        // EN_CHANGE is sent to the parent, so the edit is in lParam and not in window. When the
        // edit's own message is then observed as well, the texts are equal and nothing is told
        // twice.
        followText(reinterpret_cast<HWND>(lParam));
    } else if (mayChangeEditText(message) && isEdit(window)) {
        // The text goes first, so that the caret's new offset refers to text already announced.
        followText(window);
        followCaret(window);
    } else if ((message == EM_SETSEL || message == WM_LBUTTONUP) && isEdit(window)) {
        followCaret(window);
    } else if (message == WM_SETTEXT) {
        if (AtkObject* object = assistive::existingAccessible(window)) {
            g_object_notify(G_OBJECT(object), "accessible-name");
        }
    } else if (movesProgress(message) && assistive::classIs(window, u"msctls_progress32")) {
        followValue(window);
    } else if (movesArrows(message) && assistive::classIs(window, UPDOWN_CLASSW)) {
        followValue(window);
    } else if (message == WM_ENABLE) {
        if (AtkObject* object = assistive::existingAccessible(window)) {
            atk_object_notify_state_change(object, ATK_STATE_ENABLED, wParam ? TRUE : FALSE);
            atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, wParam ? TRUE : FALSE);
        }
    }
}

} // namespace

namespace assistive {

// An edit made before this call has no stored text, so its first change afterwards is stored and
// not announced.
void followWindows() {
    setMessageObserver(observe);
}

} // namespace assistive
