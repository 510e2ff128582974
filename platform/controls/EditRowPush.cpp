// A push needs an insertion (no selection replaced) at the start of a text line, ending
// in a line break, with the view neither scrolled down nor sideways by it: then every
// row from the insertion on is drawn again exactly as before, whole rows lower. The row
// under the new ones is painted again too, in case a glyph of a new row reaches into it.
#include "platform/controls/EditRowPush.h"

#include "platform/controls/ControlDrawing.h"

#include <algorithm>

RowPush rowPushBefore(const EditView& view, const EditState& s) {
    RowPush push;
    const EditModel& m = s.model;
    std::size_t at = m.caret();
    if (!m.isMultiline() || m.hasSelection() || (at > 0 && m.text().at(at - 1) != u'\n')) {
        return push;
    }
    const EditRows& rows = view.rows();
    push.possible = true;
    push.at = at;
    // The log inserts at 0, whose row is the first; finding a row costs a search.
    push.row = at == 0 ? 0 : rows.rowOf(at);
    push.rowCount = rows.count();
    push.textSize = m.text().size();
    push.firstLine = s.firstLine;
    push.scrollX = s.scrollX;
    return push;
}

void continuePush(RowPush& push, const EditState& s, const char16_t* inserted, std::size_t count) {
    // The text before the insertion point is as it was, so the row found there still is.
    if (!push.possible || count == 0 || inserted == nullptr || inserted[count - 1] != u'\n' ||
        s.model.hasSelection() || s.model.caret() != push.at) {
        push.possible = false;
        return;
    }
    push.inserted += count;
}

RECT pushedRow(HWND window, const EditView& view, const EditState& s, const RowPush& push) {
    RECT client = clientRect(window);
    RECT area = view.textAreaIn(client);
    int height = view.lineHeight();
    if (push.row < s.firstLine) {
        return RECT{0, 0, 0, 0};
    }
    long long top = area.top + static_cast<long long>(push.row - s.firstLine) * height;
    if (top >= area.bottom) {
        return RECT{0, 0, 0, 0};
    }
    return RECT{client.left, static_cast<LONG>(top), client.right,
                static_cast<LONG>(std::min<long long>(area.bottom, top + height))};
}

RECT rowOfPush(HWND window, EditState& s) {
    RowPush& push = s.pending;
    auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    if (!push.rowKnown || push.rowStyle != style) {
        push.rowRect = pushedRow(window, EditView(window, s), s, push);
        push.rowKnown = true;
        push.rowStyle = style;
    }
    return push.rowRect;
}

bool pushRowsDown(HWND window, const EditView& view, const EditState& s, const RowPush& before) {
    if (!before.possible || before.inserted == 0 ||
        s.model.text().size() != before.textSize + before.inserted ||
        s.firstLine != before.firstLine || s.scrollX != before.scrollX ||
        before.row < s.firstLine) {
        return false;
    }
    std::size_t rowCount = view.rows().count();
    if (rowCount <= before.rowCount) {
        return false;
    }
    RECT client = clientRect(window);
    RECT area = view.textAreaIn(client);
    int height = view.lineHeight();
    std::size_t shownRows = static_cast<std::size_t>((area.bottom - area.top) / height) + 1;
    if (before.row - s.firstLine >= shownRows) {
        return false;
    }
    int top = area.top + static_cast<int>(before.row - s.firstLine) * height;
    std::size_t added = std::min(rowCount - before.rowCount, shownRows);
    int dy = static_cast<int>(added) * height;
    RECT pushed{area.left, top, area.right, area.bottom};
    ScrollWindowEx(window, 0, dy, &pushed, &area, nullptr, nullptr, 0);
    // The new rows, across the margins too: the caret may have stood in the left one.
    RECT fresh{client.left, top, client.right, std::min<LONG>(area.bottom, top + dy + height)};
    InvalidateRect(window, &fresh, TRUE);
    return true;
}
