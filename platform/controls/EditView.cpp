// Measurement goes through the drawing layer's text extents, one line at a time, so the
// cost of a paint or a hit test depends on the visible rows, not on the whole text.
#include "platform/controls/EditView.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlDrawing.h"

#include <algorithm>
#include <vector>

namespace {

// The standard control leaves about a pixel between its edge and the text: enough to
// keep the caret off the frame, little enough that two digits fit a 20-pixel box.
constexpr int margin = 1;

bool hasBorder(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & WS_BORDER) != 0;
}

// The extent of every prefix of a text: widths[i] covers text[0..i].
std::vector<int> prefixWidths(HDC dc, const std::u16string& text) {
    std::vector<int> widths(text.size());
    if (!text.empty()) {
        SIZE size{};
        GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr,
                              widths.data(), &size);
    }
    return widths;
}

} // namespace

RECT EditView::textArea() const {
    return textAreaIn(clientRect(window));
}

RECT EditView::textAreaIn(const RECT& client) const {
    RECT r = client;
    // A border paints its sunken edge inside the client area, on the top and left only.
    bool border = hasBorder(window);
    r.left += (border ? 1 : 0) + margin;
    r.right -= margin;
    r.top += border ? 2 : 1;
    r.bottom -= border ? 1 : 0;
    if (r.right < r.left) {
        r.right = r.left;
    }
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    return r;
}

int EditView::lineHeight() const {
    // A font's metrics never change and its handle is never handed out again, so the
    // height found for the control's font holds until the control has another font.
    if (!s.height.known || s.height.font != s.font) {
        s.height = {true, s.font, lineHeightOf(GetDC(window), s.font)};
    }
    return s.height.pixels;
}

std::size_t EditView::visibleLines() const {
    RECT area = textArea();
    return static_cast<std::size_t>(std::max(1, (area.bottom - area.top) / lineHeight()));
}

bool EditView::wraps() const {
    // As the standard control: a multi-line edit that cannot scroll sideways wraps words.
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    return s.model.isMultiline() && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

const EditRows& EditView::rows() const {
    if (rowsSynced && !s.model.text().changedSinceTaken()) {
        return s.rows;
    }
    rowsSynced = true;
    RECT area = textArea();
    HWND w = window;
    HFONT font = s.font;
    EditRows::Measure measure{[w, font](const std::u16string& text) {
                                  HDC dc = GetDC(w);
                                  HGDIOBJ old = selectControlFont(dc, font);
                                  SIZE size{};
                                  GetTextExtentPoint32W(dc, text.c_str(),
                                                        static_cast<int>(text.size()), &size);
                                  SelectObject(dc, old);
                                  return static_cast<int>(size.cx);
                              },
                              [w, font](const std::u16string& text) {
                                  HDC dc = GetDC(w);
                                  HGDIOBJ old = selectControlFont(dc, font);
                                  std::vector<int> widths = prefixWidths(dc, text);
                                  SelectObject(dc, old);
                                  return widths;
                              }};
    s.rows.update(s.model.text(), s.model.takeLineChange(), wraps(), area.right - area.left, font,
                  measure);
    return s.rows;
}

std::size_t EditView::rowHome(std::size_t position) const {
    if (!s.model.isMultiline()) {
        return s.model.lineHome(position);
    }
    return rows().start(rows().rowOf(position));
}

std::size_t EditView::rowEnd(std::size_t position) const {
    if (!s.model.isMultiline()) {
        return s.model.lineEnd(position);
    }
    const EditRows& r = rows();
    std::size_t row = r.rowOf(position);
    std::size_t end = r.end(row);
    // A wrapped row ends where the next begins; that position is shown on the next row.
    if (row + 1 < r.count() && r.start(row + 1) == end) {
        const EditText& text = s.model.text();
        std::size_t start = r.start(row);
        while (end > start && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t')) {
            --end;
        }
        if (end == r.end(row)) {
            end = end > start ? end - 1 : end;
        }
    }
    return end;
}

std::size_t EditView::visibleSpan() const {
    RECT area = textArea();
    return static_cast<std::size_t>(std::max<LONG>(0, area.right - area.left)) + 2;
}

std::size_t EditView::drawnStart(std::size_t row) const {
    if (s.model.isMultiline()) {
        return rows().start(row);
    }
    return std::min(s.firstChar, s.model.text().size());
}

std::u16string EditView::drawnText(std::size_t row) const {
    std::size_t start = drawnStart(row);
    std::size_t end = rows().end(row);
    if (!s.model.isMultiline()) {
        end = std::min(end, start + visibleSpan());
    }
    return s.model.text().slice(start, end);
}

int EditView::xOfPosition(std::size_t position) const {
    const EditText& text = s.model.text();
    std::size_t origin = drawnStart(rows().rowOf(position));
    if (position <= origin) {
        return position == origin ? 0 : -1;
    }
    if (!s.model.isMultiline()) {
        position = std::min(position, origin + visibleSpan());
    }
    std::u16string prefix = text.slice(origin, position);
    HDC dc = GetDC(window);
    HGDIOBJ old = selectControlFont(dc, s.font);
    SIZE size{};
    GetTextExtentPoint32W(dc, prefix.c_str(), static_cast<int>(prefix.size()), &size);
    SelectObject(dc, old);
    return size.cx;
}

std::size_t EditView::positionOnRow(std::size_t row, int x) const {
    std::size_t start = drawnStart(row);
    std::u16string chars = drawnText(row);
    HDC dc = GetDC(window);
    HGDIOBJ old = selectControlFont(dc, s.font);
    std::vector<int> widths = prefixWidths(dc, chars);
    SelectObject(dc, old);
    // The nearest boundary: past a character's middle means after it.
    int left = 0;
    std::size_t end = start + chars.size();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (x < (left + widths[i] + 1) / 2) {
            end = start + i;
            break;
        }
        left = widths[i];
    }
    // Past the end of a wrapped row is its last position that is still shown on it.
    if (end == start + chars.size() && end > start && s.model.isMultiline() &&
        rows().rowOf(end) != row) {
        end = rowEnd(start);
    }
    return end;
}

std::size_t EditView::positionAt(int x, int y) const {
    RECT area = textArea();
    std::ptrdiff_t line = static_cast<std::ptrdiff_t>(s.firstLine);
    if (s.model.isMultiline()) {
        int row =
            y >= area.top ? (y - area.top) / lineHeight() : -1 - (area.top - y) / lineHeight();
        line += row;
    }
    std::ptrdiff_t last = static_cast<std::ptrdiff_t>(rows().count()) - 1;
    line = std::clamp<std::ptrdiff_t>(line, 0, last);
    return positionOnRow(static_cast<std::size_t>(line), x - area.left + s.scrollX);
}

void EditView::setFirstLine(std::ptrdiff_t line) {
    std::size_t count = rows().count();
    std::size_t page = visibleLines();
    std::ptrdiff_t most = count > page ? static_cast<std::ptrdiff_t>(count - page) : 0;
    s.firstLine = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(line, 0, most));
}

void EditView::scrollToCaret() {
    std::size_t caret = s.model.caret();
    if (s.model.isMultiline()) {
        std::size_t line = rows().rowOf(caret);
        std::size_t page = visibleLines();
        if (line < s.firstLine) {
            s.firstLine = line;
        } else if (line >= s.firstLine + page) {
            s.firstLine = line - page + 1;
        }
        setFirstLine(static_cast<std::ptrdiff_t>(s.firstLine));
        scrollCaretIntoLine();
        return;
    }
    // Jump by a quarter of the width, so that typing does not scroll at every key. The
    // caret may stand on the margin just past the text area, after text that fills it.
    RECT area = textArea();
    int width = area.right - area.left;
    s.firstChar = std::min(s.firstChar, s.model.text().size());
    if (caret < s.firstChar) {
        s.firstChar = firstCharFor(caret, width / 4);
    } else if (caret - s.firstChar > visibleSpan() || xOfPosition(caret) > width) {
        s.firstChar = firstCharFor(caret, width - width / 4 - 1);
    }
}

std::size_t EditView::firstCharFor(std::size_t caret, int budget) const {
    std::size_t from = caret > visibleSpan() ? caret - visibleSpan() : 0;
    std::u16string chars = s.model.text().slice(from, caret);
    HDC dc = GetDC(window);
    HGDIOBJ old = selectControlFont(dc, s.font);
    std::vector<int> widths = prefixWidths(dc, chars);
    SelectObject(dc, old);
    int total = widths.empty() ? 0 : widths.back();
    // The text from from + i up to the caret is total - widths[i - 1] wide.
    for (std::size_t i = 0; i < chars.size(); ++i) {
        int rest = total - (i == 0 ? 0 : widths[i - 1]);
        if (rest <= budget) {
            return from + i;
        }
    }
    return caret;
}

void EditView::scrollCaretIntoLine() {
    if (wraps()) { // every row fits the width
        s.scrollX = 0;
        return;
    }
    RECT area = textArea();
    int width = area.right - area.left;
    int x = xOfPosition(s.model.caret());
    // Jump by a quarter of the width, so that typing does not scroll at every key.
    if (x < s.scrollX) {
        s.scrollX = std::max(0, x - width / 4);
    } else if (x >= s.scrollX + width) {
        s.scrollX = x - width + width / 4 + 1;
    }
}

void EditView::syncScrollBar(bool redraw) {
    if (!s.model.isMultiline() || !(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL)) {
        s.barKnown = false;
        return;
    }
    int max = static_cast<int>(std::min<std::size_t>(rows().count() - 1, 0x7FFFFFFE));
    UINT page = static_cast<UINT>(visibleLines());
    int pos = static_cast<int>(std::min<std::size_t>(s.firstLine, 0x7FFFFFFE));
    if (s.barKnown && max == s.barMax && page == s.barPage && pos == s.barPos) {
        return;
    }
    s.barKnown = true;
    s.barMax = max;
    s.barPage = page;
    s.barPos = pos;
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                    0,
                    max,
                    page,
                    pos,
                    0};
    SetScrollInfo(window, SB_VERT, &info, redraw);
}

void EditView::paintRow(HDC dc, std::size_t row, int y, const RECT& area) {
    std::size_t start = drawnStart(row);
    std::u16string chars = drawnText(row);
    int x = area.left - s.scrollX;
    std::size_t from = std::max(s.model.selectionStart(), start);
    std::size_t end = start + chars.size();
    // A selection that runs on past the line's end covers its line break too.
    std::size_t to = std::min(s.model.selectionEnd(), end);
    bool breakSelected = s.model.selectionEnd() > end && s.model.selectionStart() <= end &&
                         rows().endsWithLineBreak(row);
    bool showSelection = s.focused || (GetWindowLongW(window, GWL_STYLE) & ES_NOHIDESEL);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    TextOutW(dc, x, y, chars.c_str(), static_cast<int>(chars.size()));
    if (!showSelection || (from >= to && !breakSelected)) {
        return;
    }
    std::vector<int> widths = prefixWidths(dc, chars);
    auto xAt = [&](std::size_t p) { return p == start ? 0 : widths[p - start - 1]; };
    int left = from < to ? xAt(from) : xAt(end);
    int right = (from < to ? xAt(to) : xAt(end)) + (breakSelected ? 4 : 0);
    RECT band{x + left, y, x + right, y + lineHeight()};
    fillSysColor(dc, band, COLOR_HIGHLIGHT);
    if (from < to) {
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutW(dc, x + left, y, chars.c_str() + (from - start), static_cast<int>(to - from));
    }
}

void EditView::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT all = clientRect(window);
    HBRUSH background = parentBrush(window, dc, WM_CTLCOLOREDIT, COLOR_WINDOW);
    FillRect(dc, &all, background);
    if (hasBorder(window)) { // with the one-pixel border outside: a sunken box
        fillSysColor(dc, RECT{0, 0, all.right, 1}, COLOR_BTNSHADOW);
        fillSysColor(dc, RECT{0, 0, 1, all.bottom}, COLOR_BTNSHADOW);
    }
    RECT area = textAreaIn(all);
    HGDIOBJ oldFont = selectControlFont(dc, s.font);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SetBkMode(dc, TRANSPARENT);
    int height = lineHeight();
    std::size_t count = rows().count();
    std::size_t first = s.model.isMultiline() ? s.firstLine : 0;
    // Only the rows that meet what is painted, and one more on each side, since a glyph
    // may reach a little past its row.
    LONG bottom = std::min<LONG>(area.bottom, ps.rcPaint.bottom + height);
    std::size_t skipped =
        static_cast<std::size_t>(std::max<LONG>(0, (ps.rcPaint.top - area.top) / height - 1));
    for (std::size_t row = first + skipped,
                     y = area.top + skipped * static_cast<std::size_t>(height);
         row < count && static_cast<LONG>(y) < bottom; ++row, y += height) {
        paintRow(dc, row, static_cast<int>(y), area);
    }
    RestoreDC(dc, saved);
    if (s.focused && !s.model.hasSelection()) {
        std::size_t caretLine = rows().rowOf(s.model.caret());
        if (caretLine >= first && caretLine < first + visibleLines() + 1) {
            int offset = xOfPosition(s.model.caret());
            int x = area.left - s.scrollX + offset;
            int y = area.top + static_cast<int>(caretLine - first) * height;
            if (offset >= 0 && x >= area.left - 1 && x <= area.right) {
                fillSysColor(dc, RECT{x, y, x + 1, std::min<int>(y + height, area.bottom)},
                             COLOR_WINDOWTEXT);
            }
        }
    }
    if (s.focused && s.model.isMultiline() && focusCuesShown(window)) {
        paintFocusFrame(dc, area);
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

// A multi-line box may have its caret out of sight, so it shows the focus with a dotted
// frame in the one-pixel ring round its text, where no text is drawn.
void EditView::paintFocusFrame(HDC dc, const RECT& area) const {
    RECT all = clientRect(window);
    RECT ring{std::max(all.left, area.left - 1), std::max(all.top, area.top - 1),
              std::min(all.right, area.right + 1), std::min(all.bottom, area.bottom + 1)};
    DrawFocusRect(dc, &ring);
}
