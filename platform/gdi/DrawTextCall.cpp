// DrawTextW: a text block placed in a rectangle, aligned, clipped to the rectangle
// unless DT_NOCLIP, or only measured with DT_CALCRECT.
#include "platform/gdi/DrawnTextHook.h"
#include "platform/gdi/TextBlock.h"
#include "platform/gdi/TextLine.h"

#include <algorithm>

namespace {

int firstRowTop(const RECT& box, UINT format, int blockHeight) {
    // Vertical placement applies to single lines only, as on the handheld.
    if (!(format & DT_SINGLELINE))
        return box.top;
    if (format & DT_VCENTER)
        return box.top + (box.bottom - box.top - blockHeight) / 2;
    if (format & DT_BOTTOM)
        return box.bottom - blockHeight;
    return box.top;
}

int rowLeft(const RECT& box, UINT format, int width) {
    if (format & DT_CENTER)
        return box.left + (box.right - box.left - width) / 2;
    if (format & DT_RIGHT)
        return box.right - width;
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
    if (clipped)
        cairo_restore(session.cr());
    return placed;
}

} // namespace

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr || rect == nullptr || (text == nullptr && count != 0))
        return 0;
    std::shared_ptr<const FontFace> font = context->font();
    RECT box = rectNormal(*rect);
    TextBlock block(*font, callText(text, count), format, box.right - box.left);
    if (format & DT_CALCRECT) {
        // Without word breaks the box grows or shrinks to the widest line; with them it
        // keeps its width unless a single word is wider.
        int width = block.width();
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            width = std::max<int>(width, box.right - box.left);
        rect->right = box.left + width;
        rect->bottom = box.top + block.height();
        return block.height();
    }
    std::vector<PlacedRow> placed = paint(*context, *font, block, box, format);
    if (drawnTextWatched()) {
        // Copied first: a hook may release the context it is told about.
        DrawingTarget* target = context->target();
        COLORREF colour = context->state().textColour;
        for (const PlacedRow& row : placed)
            if (!row.text.empty())
                reportDrawnText({dc, target, row.corner, row.text, colour});
    }
    return block.height();
}
