// One device context: the target it draws through, its colours, modes, selected objects,
// pen position and clip, with the stack that SaveDC and RestoreDC work on. It keeps no
// pixels and no copy of the target's geometry; DrawingSession asks the target afresh at
// every call. The table of contexts behind their handles lives here too.
#pragma once

#include "platform/gdi/DrawingTarget.h"
#include "platform/gdi/GdiObjectTable.h"

#include <memory>
#include <optional>
#include <vector>

struct DcState {
    int bkMode = OPAQUE;
    COLORREF bkColour = RGB(255, 255, 255);
    COLORREF textColour = RGB(0, 0, 0);
    UINT textAlign = TA_LEFT | TA_TOP;
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    POINT penPosition{0, 0};
    std::optional<RECT> clip; // what IntersectClipRect left, in the context's coordinates
    std::vector<RECT> excluded;
};

class DeviceContext {
  public:
    explicit DeviceContext(DrawingTarget* target);

    static HDC create(DrawingTarget* target);
    // Null for a null, unknown or released handle.
    static DeviceContext* find(HDC dc);
    static void release(HDC dc);

    DrawingTarget* target() const { return drawingTarget; }
    DcState& state() { return current; }
    const std::optional<RECT>& paintClip() const { return paintRegion; }
    // A new paint region replaces every clip the context had.
    void setPaintClip(const RECT* clip);

    int save();
    bool restore(int depth);

    // The selected objects, with the stock defaults standing in for deleted ones.
    BrushPaint brush() const;
    const GdiObject& pen() const;
    std::shared_ptr<const FontFace> font() const;

  private:
    DrawingTarget* drawingTarget;
    DcState current;
    std::vector<DcState> saved;
    std::optional<RECT> paintRegion;
};
