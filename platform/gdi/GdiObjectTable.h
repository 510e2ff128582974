// The table of brushes, pens and fonts behind their handles, with the stock objects.
// Handles are counted out and never reused, so a deleted handle stays unknown for good
// and a stale one can never reach another object. Device contexts and icons have
// tables of their own.
#pragma once

#include "platform/gdi/FontFace.h"
#include "platform/gdi/Gdi.h"

#include <memory>
#include <unordered_map>

enum class GdiKind { Brush, Pen, Font };

struct GdiObject {
    GdiKind kind = GdiKind::Brush;
    bool stock = false;
    bool hollow = false; // a null brush
    COLORREF colour = 0;
    int penStyle = PS_SOLID;
    int penWidth = 1;
    std::shared_ptr<const FontFace> font;
};

// What a brush argument paints: nothing, or one colour.
struct BrushPaint {
    bool known = false; // a brush at all (a null brush is one)
    bool paints = false;
    COLORREF colour = 0;
};

class GdiObjectTable {
  public:
    static GdiObjectTable& instance();

    HGDIOBJ add(GdiObject object);
    // Null for a null, unknown or deleted handle.
    const GdiObject* find(HGDIOBJ handle) const;
    // False for stock objects and for handles that are not (or no longer) in the table.
    bool remove(HGDIOBJ handle);
    // Null for an index that names no stock object.
    HGDIOBJ stock(int index);
    HBRUSH sysColorBrush(int index);
    // Resolves a brush handle, a system-colour value (COLOR_x + 1) or a stale handle.
    BrushPaint brushPaint(HBRUSH brush) const;

  private:
    GdiObjectTable() = default;
    HGDIOBJ addStock(int index);

    std::unordered_map<HGDIOBJ, GdiObject> objects;
    std::unordered_map<int, HGDIOBJ> stocks;
    std::unordered_map<int, HGDIOBJ> sysBrushes;
    std::uintptr_t lastHandle = 0;
};
