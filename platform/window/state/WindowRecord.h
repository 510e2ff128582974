// The state the window manager keeps for one window and one registered class. Nothing
// outside the window manager sees these records: callers hold handles, and every use
// looks the handle up again, so a window destroyed meanwhile is simply not found.
#pragma once

#include "platform/gdi/DrawingTarget.h"
#include "platform/window/WindowServices.h"

#include "platform/window/FrameDamage.h"
#include "platform/window/state/DeferredMove.h"
#include "platform/window/state/PresentedPicture.h"
#include "platform/window/state/ScrollBarModel.h"

#include <cairo.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct WindowClass {
    std::u16string name;
    WNDCLASSW info;
    ATOM atom;
};

struct WindowRecord {
    HWND handle = nullptr;
    HWND parent = nullptr;
    std::vector<HWND> children; // z-order, the topmost first (creation order)
    const WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    // The styles the frame was last laid out for: a style change takes effect on the
    // frame at the next SetWindowPos that resizes it or has SWP_FRAMECHANGED.
    DWORD frameStyle = 0;
    DWORD frameExStyle = 0;
    std::u16string text;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    RECT rect{}; // outer rectangle: parent client coordinates, or screen for a top-level
    std::vector<unsigned char> extra;
    HICON smallIcon = nullptr;
    HICON bigIcon = nullptr;
    bool destroying = false;
    // Top-level windows only: which keyboard cues are hidden (UISF_*). A mouse user never
    // sees a focus mark; the first navigation key shows them for the whole window.
    WORD uiState = UISF_HIDEFOCUS | UISF_HIDEACCEL;

    // Painting: one bounding rectangle of what needs painting, in client coordinates.
    bool invalid = false;
    RECT invalidRect{};
    bool erase = false;
    bool frameDirty = true;
    bool painting = false;
    RECT paintRect{};
    unsigned beginPaintCount = 0;
    HDC clientDc = nullptr;
    HDC windowDc = nullptr;
    // The drawing doors of the window's own device contexts, made by the painting calls.
    std::unique_ptr<DrawingTarget> clientTarget;
    std::unique_ptr<DrawingTarget> windowTarget;

    // The standard scroll bars (WS_VSCROLL, WS_HSCROLL).
    ScrollBarModel vertical;
    ScrollBarModel horizontal;

    // Top-level windows only: the backing image, a scroll's move of its pixels not yet
    // made, what of it awaits presenting, what the display was last given, and when it
    // was last presented (never: the first frame waits for a complete window).
    cairo_surface_t* image = nullptr;
    std::optional<DeferredMove> deferredMove;
    FrameDamage damage;
    PresentedPicture presented;
    bool presentedOnce = false;
    std::chrono::steady_clock::time_point lastPresent{};
};
