// The frame is painted in one drawing batch on a device context of its own over the
// window image, with the client rectangle excluded from its clip, so that what the
// window manager drew there stays as it was. The caption font is the controls' face in
// bold, so the title's text goes through the same text path as every control's.
#include "platform/display/wayland/frame/ClientFrame.h"

#include "platform/core/CoreServices.h"
#include "platform/display/wayland/frame/FrameLayout.h"
#include "platform/gdi/ChromePainter.h"
#include "platform/gdi/DrawingBatch.h"
#include "platform/gdi/DrawingTarget.h"
#include "platform/gdi/RectMath.h"

#include <algorithm>

namespace {

// The whole window image, at its scale; what is drawn is the caller's to present.
class WindowImageTarget : public DrawingTarget {
  public:
    WindowImageTarget(cairo_surface_t* image, int scale) : image(image), scale(scale) {}
    cairo_surface_t* targetSurface() override { return image; }
    POINT targetOrigin() override { return POINT{0, 0}; }
    RECT targetClip() override {
        return RECT{0, 0, cairo_image_surface_get_width(image) / scale,
                    cairo_image_surface_get_height(image) / scale};
    }
    void targetDrawn(const RECT&) override {}
    int targetScale() override { return scale; }

  private:
    cairo_surface_t* image;
    int scale;
};

bool isImage(cairo_surface_t* surface) {
    return surface != nullptr && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE;
}

HFONT createCaptionFont() {
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&font);
}

void paintTitle(HDC dc, const frame::FrameLayout& l, const std::u16string& title, bool active) {
    if (title.empty() || l.title.right <= l.title.left) {
        return;
    }
    HFONT font = createCaptionFont();
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT box = l.title;
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(title.c_str()), static_cast<int>(title.size()), &box,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, old);
    DeleteObject(font);
}

void paintClose(HDC dc, const frame::FrameLayout& l, bool pushed) {
    if (rectEmpty(l.close)) {
        return;
    }
    paintBox(dc, l.close, pushed ? chrome::pushed : chrome::raisedButton);
    // held down, the cross moves a pixel down and right, as a push button's face does
    RECT glyph = l.close;
    if (pushed) {
        glyph = RECT{glyph.left + 1, glyph.top + 1, glyph.right + 1, glyph.bottom + 1};
    }
    paintCross(dc, glyph, GetSysColor(COLOR_BTNTEXT));
}

void paintFrame(HDC dc, const frame::FrameLayout& l, const std::u16string& title, bool active,
                bool closePushed) {
    const RECT inside = paintEdge(dc, l.window, chrome::raisedBox);
    paintSolid(dc, inside, GetSysColor(COLOR_BTNFACE));
    paintSolid(dc, l.caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    paintTitle(dc, l, title, active);
    paintClose(dc, l, closePushed);
}

} // namespace

FrameInsets ClientFrame::insets() {
    const frame::FrameLayout l = frame::layoutFor(0, 0);
    return FrameInsets{l.client.left, l.client.top, l.window.right - l.client.right,
                       l.window.bottom - l.client.bottom};
}

void ClientFrame::paint(cairo_surface_t* windowImage, const std::u16string& title, int clientWidth,
                        int clientHeight, int scale, bool active, bool closePushed) const {
    if (!isImage(windowImage)) {
        return;
    }
    const frame::FrameLayout l = frame::layoutFor(clientWidth, clientHeight);
    WindowImageTarget target(windowImage, std::max(scale, 1));
    HDC dc = createDeviceContext(&target);
    ExcludeClipRect(dc, l.client.left, l.client.top, l.client.right, l.client.bottom);
    {
        DrawingBatch batch(dc);
        paintFrame(dc, l, title, active, closePushed);
    }
    releaseDeviceContext(dc);
}

FrameSpot ClientFrame::hitTest(int x, int y, int clientWidth, int clientHeight) {
    const frame::FrameLayout l = frame::layoutFor(clientWidth, clientHeight);
    if (rectContains(l.client, x, y)) {
        return FrameSpot::Client;
    }
    if (rectContains(l.close, x, y)) {
        return FrameSpot::Close;
    }
    // the bar and the line under it, between the border's sides
    const RECT captionArea{l.caption.left, l.caption.top, l.caption.right, l.client.top};
    if (rectContains(captionArea, x, y)) {
        return FrameSpot::Caption;
    }
    return FrameSpot::Border;
}
