// A replacement joins the open step only when it continues it exactly: typing right
// after the last character typed, a Backspace just before what the last one erased, a
// Delete at the same place.
#include "platform/controls/EditUndo.h"

bool EditUndo::extends(std::size_t at, const std::u16string& removed, std::size_t inserted,
                       EditKind next) const {
    if (!valid || !open || next != kind) {
        return false;
    }
    switch (next) {
    case EditKind::Typing:
        return removed.empty() && at == step.at + step.inserted;
    case EditKind::EraseBack:
        return inserted == 0 && step.inserted == 0 && at + removed.size() == step.at;
    case EditKind::EraseForward:
        return inserted == 0 && step.inserted == 0 && at == step.at;
    default:
        return false;
    }
}

void EditUndo::record(std::size_t at, const std::u16string& removed, std::size_t inserted,
                      EditKind next) {
    if (next == EditKind::NoUndo) {
        clear();
        return;
    }
    if (extends(at, removed, inserted, next)) {
        if (next == EditKind::Typing) {
            step.inserted += inserted;
        } else if (next == EditKind::EraseBack) {
            step.removed = removed + step.removed;
            step.at = at;
        } else {
            step.removed += removed;
        }
        return;
    }
    valid = true;
    open = next != EditKind::Other;
    kind = next;
    step = {at, removed, inserted};
}

void EditUndo::clear() {
    valid = false;
    open = false;
    step = {};
}
