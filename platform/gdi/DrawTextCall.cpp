// DrawTextW: a text block placed in a rectangle, aligned, clipped to the rectangle
// unless DT_NOCLIP, or only measured with DT_CALCRECT.
#include "platform/gdi/DrawnTextHook.h"
#include "platform/gdi/TextBlock.h"
#include "platform/gdi/TextLine.h"

#include <algorithm>

namespace {

int firstRowTop(const RECT& box, UINT format, int blockHeight) {
    // Vertical placement applies to single lines only, as on the handheld.
    if (!(format & DT_SINGLELINE)) {
        return box.top;
    }
    if (format & DT_VCENTER) {
        return box.top + (box.bottom - box.top - blockHeight) / 2;
    }
    if (format & DT_BOTTOM) {
        return box.bottom - blockHeight;
    }
    return box.top;
}

int rowLeft(const RECT& box, UINT format, int width) {
    if (format & DT_CENTER) {
        return box.left + (box.right - box.left - width) / 2;
    }
    if (format & DT_RIGHT) {
        return box.right - width;
    }
    return box.left;
}

struct PlacedRow {
    POINT corner;
    std::u16string text;
};

std::vector<PlacedRow> paint(DeviceContext& context, const FontFace& font, const TextBlock& block,
                             const RECT& box, UINT format) {
    std::vector<PlacedRow> placed;
    const DcState& state = context.state();
    DrawingSession session(context);
    bool clipped = !(format & DT_NOCLIP) && session.active();
    if (clipped) {
        cairo_save(session.cr());
        cairo_rectangle(session.cr(), box.left, box.top, box.right - box.left,
                        box.bottom - box.top);
        cairo_clip(session.cr());
    }
    int top = firstRowTop(box, format, block.height());
    for (const BlockLine& row : block.lines()) {
        POINT corner{rowLeft(box, format, row.width), top};
        if (state.bkMode == OPAQUE && !row.text.empty()) {
            RECT back{corner.x, corner.y, corner.x + row.width, corner.y + block.rowHeight()};
            session.fillRect(clipped ? rectIntersect(back, box) : back, state.bkColour);
        }
        TextLine(font, row.text, row.underlineAt)
            .draw(session, corner.x, corner.y, state.textColour);
        placed.push_back({corner, row.text});
        top += block.rowHeight();
    }
    if (clipped) {
        cairo_restore(session.cr());
    }
    return placed;
}

// DT_CALCRECT keeps the top-left corner and sets the other one. Without word breaks the
// box grows or shrinks to the widest line; with them it keeps its width unless a single
// word is wider.
int measureInto(const FontFace& font, const std::u16string& text, UINT format, RECT& rect) {
    RECT corner = rectNormal({rect.left, rect.top, rect.left, rect.top});
    int given = static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t(rect.right) - rect.left, 0, coordinateLimit));
    TextBlock block(font, text, format, given);
    int width = block.width();
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        width = std::max(width, given);
    }
    rect.left = corner.left;
    rect.top = corner.top;
    rect.right = corner.left + width;
    rect.bottom = corner.top + block.height();
    return block.height();
}

} // namespace

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr || rect == nullptr || (text == nullptr && count != 0)) {
        return 0;
    }
    std::shared_ptr<const FontFace> font = context->font();
    if (format & DT_CALCRECT) {
        return measureInto(*font, callText(text, count), format, *rect);
    }
    RECT box = rectNormal(*rect);
    TextBlock block(*font, callText(text, count), format, box.right - box.left);
    std::vector<PlacedRow> placed = paint(*context, *font, block, box, format);
    if (drawnTextWatched()) {
        // Copied first: a hook may release the context it is told about.
        DrawingTarget* target = context->target();
        COLORREF colour = context->state().textColour;
        for (const PlacedRow& row : placed) {
            if (!row.text.empty()) {
                reportDrawnText({dc, target, row.corner, row.text, colour});
            }
        }
    }
    return block.height();
}
