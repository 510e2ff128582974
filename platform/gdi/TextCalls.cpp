// Single-line text calls: TextOutW, ExtTextOutW, the extent calls and the metrics.
// Multi-line formatted text is DrawTextW's, in DrawTextCall.cpp.
#include "platform/gdi/DrawnTextHook.h"
#include "platform/gdi/TextLine.h"

#include <algorithm>

namespace {

// The top-left of a line's cell for a reference point and the context's alignment.
POINT alignedCorner(UINT align, int x, int y, const TextLine& line, const FontFace& font) {
    POINT corner{x, y};
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. The wider value
    // is therefore compared whole and tested first; a plain bit test would take right-aligned text
    // for centred.
    if ((align & TA_CENTER) == TA_CENTER) {
        corner.x -= line.width() / 2;
    } else if (align & TA_RIGHT) {
        corner.x -= line.width();
    }
    if ((align & TA_BASELINE) == TA_BASELINE) {
        corner.y -= font.ascent();
    } else if (align & TA_BOTTOM) {
        corner.y -= font.cellHeight();
    }
    return corner;
}

// Draws each unit (a surrogate pair stays whole) at the advances the caller gave.
void drawSpaced(DrawingSession& session, const FontFace& font, const std::u16string& text,
                const INT* dx, POINT corner, COLORREF colour) {
    int x = corner.x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A high surrogate that ends the text has no partner and is drawn as one unit, which also
        // keeps dx[i + 1] within the array.
        std::size_t units = (i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF) ? 2 : 1;
        TextLine(font, text.substr(i, units)).draw(session, x, corner.y, colour);
        // The caller gives an advance for each unit, so a pair moves by the sum of its two. The
        // sum is taken as long and then limited, so that huge advances cannot overflow x.
        long advance = long(dx[i]) + (units == 2 ? dx[i + 1] : 0);
        x = clampCoordinate(x + std::clamp<long>(advance, -coordinateLimit, coordinateLimit));
        i += units - 1;
    }
}

// Needs count entries in dx. Advances that add up to less than zero give 0, so the background
// rectangle made from this width is never reversed.
int spacedWidth(const INT* dx, std::size_t count) {
    long total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        total += std::clamp<long>(dx[i], -coordinateLimit, coordinateLimit);
    }
    return static_cast<int>(std::clamp<long>(total, 0, coordinateLimit));
}

void report(HDC dc, DeviceContext& context, POINT at, const std::u16string& text) {
    // Tested first, so that no report is put together while nobody is watching.
    if (drawnTextWatched() && !text.empty()) {
        reportDrawnText({dc, context.target(), at, text, context.state().textColour});
    }
}

BOOL textOut(HDC dc, int atX, int atY, UINT options, const RECT* rect, const std::u16string& text,
             const INT* dx) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr) {
        return FALSE;
    }
    int x = clampCoordinate(atX), y = clampCoordinate(atY);
    // Held for the whole call, since the line and the drawing below use the face by reference.
    std::shared_ptr<const FontFace> font = context->font();
    const DcState& state = context->state();
    TextLine line(*font, text);
    POINT corner = alignedCorner(state.textAlign, x, y, line, *font);
    int width = dx != nullptr ? spacedWidth(dx, text.size()) : line.width();
    {
        // The inner block ends the session before the text is reported.
        DrawingSession session(*context);
        // ETO_OPAQUE fills the caller's rectangle whatever the background mode is. The text's own
        // cell is filled in the other case, so the two are not both painted.
        if ((options & ETO_OPAQUE) && rect != nullptr) {
            session.fillRect(*rect, state.bkColour);
        } else if (state.bkMode == OPAQUE && !text.empty()) {
            session.fillRect({corner.x, corner.y, corner.x + width, corner.y + line.height()},
                             state.bkColour);
        }
        // Without an active session there is no cairo context to clip. The answer is kept, so that
        // the save and the restore below stay paired.
        bool clipped = (options & ETO_CLIPPED) && rect != nullptr && session.active();
        if (clipped) {
            RECT box = rectNormal(*rect);
            // A batch shares one cairo context among its calls, so this clip has to be undone
            // after the text or it would cut later drawing.
            cairo_save(session.cr());
            cairo_rectangle(session.cr(), box.left, box.top, box.right - box.left,
                            box.bottom - box.top);
            cairo_clip(session.cr());
        }
        if (dx != nullptr) {
            drawSpaced(session, *font, text, dx, corner, state.textColour);
        } else {
            line.draw(session, corner.x, corner.y, state.textColour);
        }
        if (clipped) {
            cairo_restore(session.cr());
        }
    }
    // The point reported is the caller's reference point after limiting, not the aligned corner.
    report(dc, *context, {x, y}, text);
    return TRUE;
}

} // namespace

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    // A null text is accepted with a count of 0, which stands for an empty string.
    if (text == nullptr && count != 0) {
        return FALSE;
    }
    return textOut(dc, x, y, 0, nullptr, callText(text, count), nullptr);
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
    if (text == nullptr && count != 0) {
        return FALSE;
    }
    // The count is unsigned here: a huge one is cut like any other.
    int units = static_cast<int>(std::min<UINT>(count, 1u << 20));
    return textOut(dc, x, y, options, rect, callText(text, units), dx);
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr || size == nullptr || (text == nullptr && count != 0)) {
        return FALSE;
    }
    std::shared_ptr<const FontFace> font = context->font();
    *size = {font->lineWidth(callTextView(text, count)), font->cellHeight()};
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxWidth, INT* fit, INT* widths,
                           SIZE* size) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr || (text == nullptr && count != 0)) {
        return FALSE;
    }
    std::shared_ptr<const FontFace> font = context->font();
    std::u16string chars = callText(text, count);
    Utf8Run run(chars.data(), chars.size());
    std::vector<int> prefix;
    int width = font->prefixWidths(run, prefix);
    // Widths are written for every unit, including those past maxWidth, so the caller's array
    // needs room for the whole text.
    if (widths != nullptr) {
        std::copy(prefix.begin(), prefix.end(), widths);
    }
    if (fit != nullptr) {
        // Counts the leading units whose running width stays within the limit, an exact match
        // included: {8, 15, 23} with a maxWidth of 20 gives 2.
        std::size_t fitting = 0;
        while (fitting < prefix.size() && prefix[fitting] <= maxWidth) {
            ++fitting;
        }
        *fit = static_cast<INT>(fitting);
    }
    // The size is that of the whole text, not of the part that fits.
    if (size != nullptr) {
        *size = {width, font->cellHeight()};
    }
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
    DeviceContext* context = DeviceContext::find(dc);
    if (context == nullptr || metrics == nullptr) {
        return FALSE;
    }
    *metrics = context->font()->metrics();
    return TRUE;
}
