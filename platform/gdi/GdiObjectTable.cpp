// The object table and its stock objects, made on first use. Stock fonts are the
// handheld's dialog face; the system font is a size larger, as a context's default.
#include "platform/gdi/GdiObjectTable.h"

#include "platform/core/CoreServices.h"

namespace {

// Handles are made-up numbers used as keys, not addresses: with lastHandle at 3, add gives
// 0x10000030. The base keeps them far above the small values that brushPaint reads as system
// colours.
constexpr std::uintptr_t handleBase = 0x10000000;
constexpr std::uintptr_t handleStep = 16;
constexpr int sysColourCount = COLOR_INFOBK + 1;

// The copy includes the terminating zero: 14 units, well within the 32 of lfFaceName. A positive
// height asks for a cell height, not a character height.
LOGFONTW stockFont(LONG height) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    const char16_t face[] = u"MS Sans Serif";
    for (std::size_t i = 0; i < sizeof face / sizeof face[0]; ++i) {
        font.lfFaceName[i] = face[i];
    }
    return font;
}

// The brush cases set no kind and BLACK_PEN sets no colour, so they rely on GdiObject's defaults;
// changing those would change these objects.
GdiObject stockObject(int index) {
    GdiObject object;
    object.stock = true;
    switch (index) {
    case WHITE_BRUSH:
        object.colour = RGB(255, 255, 255);
        break;
    case LTGRAY_BRUSH:
        object.colour = RGB(192, 192, 192);
        break;
    case GRAY_BRUSH:
        object.colour = RGB(128, 128, 128);
        break;
    case DKGRAY_BRUSH:
        object.colour = RGB(64, 64, 64);
        break;
    case BLACK_BRUSH:
        object.colour = RGB(0, 0, 0);
        break;
    case NULL_BRUSH:
        object.hollow = true;
        break;
    case WHITE_PEN:
        object.kind = GdiKind::Pen;
        object.colour = RGB(255, 255, 255);
        break;
    case BLACK_PEN:
        object.kind = GdiKind::Pen;
        break;
    case NULL_PEN:
        object.kind = GdiKind::Pen;
        object.penStyle = PS_NULL;
        break;
    case SYSTEM_FONT:
        object.kind = GdiKind::Font;
        object.font = FontFace::shared(stockFont(16));
        break;
    case DEFAULT_GUI_FONT:
        object.kind = GdiKind::Font;
        object.font = FontFace::shared(stockFont(13));
        break;
    }
    return object;
}

// stockObject has no default case, so this must accept exactly the indexes handled there: 0 to 8,
// 13 and 17.
bool isStockIndex(int index) {
    return (index >= WHITE_BRUSH && index <= NULL_PEN) || index == SYSTEM_FONT ||
           index == DEFAULT_GUI_FONT;
}

} // namespace

GdiObjectTable& GdiObjectTable::instance() {
    static GdiObjectTable table;
    return table;
}

HGDIOBJ GdiObjectTable::add(GdiObject object) {
    // The counter goes up and is not wound back by remove, so a deleted object's handle is not
    // given to a later one.
    ++lastHandle;
    HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(handleBase + lastHandle * handleStep);
    objects.emplace(handle, std::move(object));
    return handle;
}

// The pointer leads into the table itself and is dead once remove erases that entry.
const GdiObject* GdiObjectTable::find(HGDIOBJ handle) const {
    auto found = objects.find(handle);
    return found == objects.end() ? nullptr : &found->second;
}

bool GdiObjectTable::remove(HGDIOBJ handle) {
    auto found = objects.find(handle);
    // System colour brushes carry the stock flag too, so the handles kept in stocks and sysBrushes
    // stay valid.
    if (found == objects.end() || found->second.stock) {
        return false;
    }
    objects.erase(found);
    return true;
}

HGDIOBJ GdiObjectTable::stock(int index) {
    if (!isStockIndex(index)) {
        return nullptr;
    }
    auto found = stocks.find(index);
    if (found != stocks.end()) {
        return found->second;
    }
    return addStock(index);
}

HGDIOBJ GdiObjectTable::addStock(int index) {
    HGDIOBJ handle = add(stockObject(index));
    stocks.emplace(index, handle);
    return handle;
}

HBRUSH GdiObjectTable::sysColorBrush(int index) {
    if (index < 0 || index >= sysColourCount) {
        return nullptr;
    }
    auto found = sysBrushes.find(index);
    if (found != sysBrushes.end()) {
        return static_cast<HBRUSH>(found->second);
    }
    GdiObject object;
    object.stock = true;
    // Read once, when the brush is made; the index form in brushPaint asks for the colour at every
    // call.
    object.colour = GetSysColor(index);
    HGDIOBJ handle = add(object);
    sysBrushes.emplace(index, handle);
    return static_cast<HBRUSH>(handle);
}

BrushPaint GdiObjectTable::brushPaint(HBRUSH brush) const {
    // A class background may be a system colour index plus one instead of a handle.
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // A value of 1 means colour index 0. Null is 0, so it goes on to the lookup and gives the
    // empty result.
    if (value >= 1 && value <= sysColourCount) {
        return {true, true, GetSysColor(static_cast<int>(value - 1))};
    }
    const GdiObject* object = find(brush);
    if (object == nullptr || object->kind != GdiKind::Brush) {
        return {};
    }
    // A hollow brush is a known brush that paints nothing, which callers can tell from the empty
    // result for a bad handle.
    if (object->hollow) {
        return {true, false, 0};
    }
    return {true, true, object->colour};
}
