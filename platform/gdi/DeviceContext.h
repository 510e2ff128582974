// One device context: the target it draws through, its colours, modes, selected objects,
// pen position and clip, with the stack that SaveDC and RestoreDC work on. It keeps no
// pixels and no copy of the target's geometry; a drawing session asks the target afresh
// for each call, or once for a batch of calls. The table of contexts behind their handles
// lives here too.
#pragma once

#include "platform/gdi/DrawingTarget.h"
#include "platform/gdi/GdiObjectTable.h"

#include <memory>
#include <optional>
#include <vector>

class SessionPixels;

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

    // Batches nest; the session their calls share, made by the first of those calls,
    // ends with the outermost batch, or with the context.
    void openBatch() { ++batchDepth; }
    void closeBatch();
    bool inBatch() const { return batchDepth > 0; }
    std::shared_ptr<SessionPixels>& batchSession() { return batchPixels; }

    // The selected objects, with the stock defaults standing in for deleted ones.
    BrushPaint brush() const;
    const GdiObject& pen() const;
    std::shared_ptr<const FontFace> font() const;

  private:
    DrawingTarget* drawingTarget;
    DcState current;
    std::vector<DcState> saved;
    std::optional<RECT> paintRegion;
    int batchDepth = 0;
    std::shared_ptr<SessionPixels> batchPixels;
};
