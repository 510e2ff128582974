// The object calls: making brushes, pens and fonts, the stock objects, deleting and
// describing objects. Selecting them into a context is in DeviceContextCalls.cpp.
#include "platform/gdi/GdiObjectTable.h"

#include <algorithm>
#include <cstring>

namespace {

template <typename Record>
int copyRecord(const Record& record, int size, LPVOID buffer) {
    if (buffer == nullptr) {
        return sizeof(Record);
    }
    if (size < static_cast<int>(sizeof(Record))) {
        return 0;
    }
    std::memcpy(buffer, &record, sizeof(Record));
    return sizeof(Record);
}

} // namespace

HBRUSH CreateSolidBrush(COLORREF colour) {
    GdiObject brush;
    brush.colour = colour & 0x00FFFFFF;
    return static_cast<HBRUSH>(GdiObjectTable::instance().add(brush));
}

HBRUSH GetSysColorBrush(int index) {
    return GdiObjectTable::instance().sysColorBrush(index);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    GdiObject pen;
    pen.kind = GdiKind::Pen;
    // Styles the pen drawing does not know are drawn solid.
    pen.penStyle = (style == PS_DASH || style == PS_DOT || style == PS_NULL) ? style : PS_SOLID;
    // Width 0 is one pixel, as on the handheld; a silly width is capped.
    pen.penWidth = std::clamp(width, 1, 64);
    pen.colour = colour & 0x00FFFFFF;
    return static_cast<HPEN>(GdiObjectTable::instance().add(pen));
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (font == nullptr) {
        return nullptr;
    }
    GdiObject object;
    object.kind = GdiKind::Font;
    object.font = FontFace::shared(*font);
    return static_cast<HFONT>(GdiObjectTable::instance().add(std::move(object)));
}

HGDIOBJ GetStockObject(int index) {
    return GdiObjectTable::instance().stock(index);
}

BOOL DeleteObject(HGDIOBJ object) {
    return GdiObjectTable::instance().remove(object) ? TRUE : FALSE;
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    const GdiObject* object = GdiObjectTable::instance().find(handle);
    if (object == nullptr || size < 0) {
        return 0;
    }
    switch (object->kind) {
    case GdiKind::Font:
        return copyRecord(object->font->logFont(), size, buffer);
    case GdiKind::Brush: {
        LOGBRUSH brush{object->hollow ? BS_NULL : BS_SOLID, object->colour, 0};
        return copyRecord(brush, size, buffer);
    }
    case GdiKind::Pen: {
        LOGPEN pen{static_cast<UINT>(object->penStyle), {object->penWidth, 0}, object->colour};
        return copyRecord(pen, size, buffer);
    }
    }
    return 0;
}
