// The drawing door of one device context of a window: it looks the window up in the
// table it was made with at every call, so a kept device context follows the window when
// it moves or its image is made again, and draws nothing once the window is gone. Drawing
// outside a paint makes the windows painted later in that spot invalid, so they come back
// on top.
#pragma once

#include "platform/gdi/DrawingTarget.h"
#include "platform/window/WindowServices.h"
#include "platform/window/table/WindowSystem.h"

class WindowDrawingTarget : public DrawingTarget {
  public:
    enum class Part { Client, WholeWindow, Paint };
    WindowDrawingTarget(WindowSystem& windows, HWND window, Part part)
        : windows(windows), window(window), part(part) {}

    cairo_surface_t* targetSurface() override;
    POINT targetOrigin() override;
    RECT targetClip() override;
    void targetDrawn(const RECT& imageRect) override;
    int targetScale() override;

  private:
    WindowSystem& windows;
    HWND window;
    Part part;
};
