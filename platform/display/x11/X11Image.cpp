// What each path costs per pixel presented:
// - XPutImage (the direct path wraps the cairo pixels in an XImage header without
//   copying them): Xlib copies the pixels into its request buffer and writes them down
//   the socket, split into requests of the server's maximum size; the server reads them
//   and copies them into the window. Two copies and a socket transfer, but it works on
//   any server, near or far. Xlib swaps bytes itself when the server's order differs.
// - XShmPutImage: one copy of the damaged rows into a segment shared with the server;
//   the request carries only the rectangle, and the server reads the segment directly.
//   The price is one segment per display and a round trip (XSync) before the segment
//   is written again, so the server never reads a half-written frame. The areas of one
//   frame come from the same image, so they share that one round trip: where two of
//   them overlap, the second writes the same pixels again. Only a server on this
//   machine can attach the segment; elsewhere the attach fails and XPutImage stays.
// A frame of less than a quarter of a megabyte goes down the socket about as fast as
// through the segment and its round trip, so the segment is made and used only for
// frames at least that large: a window of the handheld's size at scale 1 never needs
// it, and does not keep a second copy of its pixels beside the backing image.
#include "platform/display/x11/X11Image.h"

#include <X11/Xutil.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr unsigned long redMask = 0xFF0000;
constexpr unsigned long greenMask = 0x00FF00;
constexpr unsigned long blueMask = 0x0000FF;
constexpr long sharedFromPixels = 256 * 1024 / 4;

long pixelsOf(std::span<const PixelRect> areas) {
    long total = 0;
    for (const PixelRect& area : areas) {
        total += static_cast<long>(std::max(area.width, 0)) * std::max(area.height, 0);
    }
    return total;
}

int bitsPerPixelOfDepth(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) {
            bits = formats[i].bits_per_pixel;
        }
    }
    if (formats != nullptr) {
        XFree(formats);
    }
    return bits;
}

// Scales an 8-bit channel into the bits of mask.
unsigned long channel(std::uint32_t value8, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const unsigned long scaled = width >= 8 ? value8 << (width - 8) : value8 >> (8 - width);
    return (scaled << shift) & mask;
}

// The attach is answered with an error, not a status, when the server cannot reach
// the segment; this handler is installed only around that request.
bool attachRefused = false;
int noteAttachRefused(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

bool clip(PixelRect& area, int width, int height) {
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, width);
    const int bottom = std::min(area.y + area.height, height);
    if (right <= left || bottom <= top) {
        return false;
    }
    area = {left, top, right - left, bottom - top};
    return true;
}

} // namespace

X11Image::X11Image(Display* display, int screen)
    : display_(display), visual_(DefaultVisual(display, screen)),
      depth_(DefaultDepth(display, screen)),
      gc_(XCreateGC(display, RootWindow(display, screen), 0, nullptr)) {
    usable_ = visual_->c_class == TrueColor;
    direct_ = usable_ && (depth_ == 24 || depth_ == 32) && visual_->red_mask == redMask &&
              visual_->green_mask == greenMask && visual_->blue_mask == blueMask &&
              bitsPerPixelOfDepth(display, depth_) == 32;
    shmOffered_ = direct_ && XShmQueryExtension(display_) == True;
}

X11Image::~X11Image() {
    closeShared();
    XFreeGC(display_, gc_);
}

void X11Image::openShared(int width, int height) {
    closeShared();
    XImage* image = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap,
                                    nullptr, &shared_.segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (image == nullptr) {
        shmOffered_ = false;
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
    shared_.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = shared_.segment.shmid < 0 ? reinterpret_cast<void*>(-1)
                                              : shmat(shared_.segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        if (shared_.segment.shmid >= 0) {
            shmctl(shared_.segment.shmid, IPC_RMID, nullptr);
        }
        XDestroyImage(image);
        shmOffered_ = false;
        return;
    }
    shared_.segment.shmaddr = image->data = static_cast<char*>(address);
    shared_.segment.readOnly = True;
    attachRefused = false;
    XErrorHandler previous = XSetErrorHandler(noteAttachRefused);
    const bool attached = XShmAttach(display_, &shared_.segment) == True;
    XSync(display_, False);
    XSetErrorHandler(previous);
    // Marked for removal at once: it goes when both sides have let go, even after a crash.
    shmctl(shared_.segment.shmid, IPC_RMID, nullptr);
    if (!attached || attachRefused) {
        shmdt(address);
        image->data = nullptr;
        XDestroyImage(image);
        shared_ = SharedImage{};
        shmOffered_ = false; // a server elsewhere: XPutImage from now on
        return;
    }
    shared_.image = image;
}

void X11Image::closeShared() {
    if (shared_.image == nullptr) {
        return;
    }
    XShmDetach(display_, &shared_.segment);
    XSync(display_, False);
    shmdt(shared_.segment.shmaddr);
    shared_.image->data = nullptr;
    XDestroyImage(shared_.image);
    shared_ = SharedImage{};
    sharedInFlight_ = false;
}

void X11Image::putShared(Window window, const unsigned char* pixels, int stride, PixelRect area) {
    XImage* image = shared_.image;
    const std::size_t bytes = static_cast<std::size_t>(area.width) * 4;
    for (int row = area.y; row < area.y + area.height; ++row) {
        std::memcpy(image->data + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line +
                        area.x * 4,
                    pixels + static_cast<std::ptrdiff_t>(row) * stride + area.x * 4, bytes);
    }
    XShmPutImage(display_, window, gc_, image, area.x, area.y, area.x, area.y,
                 static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), False);
    sharedInFlight_ = true;
}

void X11Image::copy(Window window, PixelRect area, int dx, int dy) {
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    XCopyArea(display_, window, window, gc_, area.x, area.y, static_cast<unsigned>(area.width),
              static_cast<unsigned>(area.height), area.x + dx, area.y + dy);
}

void X11Image::put(Window window, const unsigned char* pixels, int width, int height, int stride,
                   std::span<const PixelRect> areas) {
    if (!usable_ || pixels == nullptr || areas.empty()) {
        return;
    }
    const bool large = pixelsOf(areas) >= sharedFromPixels;
    if (large && shmOffered_ &&
        (shared_.image == nullptr || shared_.image->width < width ||
         shared_.image->height < height)) {
        openShared(width, height);
    }
    const bool throughSegment = large && shared_.image != nullptr;
    if (throughSegment && sharedInFlight_) {
        XSync(display_, False);
        sharedInFlight_ = false;
    }
    for (PixelRect area : areas) {
        if (!clip(area, width, height)) {
            continue;
        }
        if (throughSegment) {
            putShared(window, pixels, stride, area);
        } else if (direct_) {
            putDirect(window, pixels, width, height, stride, area);
        } else {
            putConverted(window, pixels, stride, area);
        }
    }
}

void X11Image::putDirect(Window window, const unsigned char* pixels, int width, int height,
                         int stride, PixelRect area) {
    XImage image{};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    // XInitImage wants a mutable pointer; the image is only read from.
    image.data = const_cast<char*>(reinterpret_cast<const char*>(pixels));
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = depth_;
    image.bytes_per_line = stride;
    image.bits_per_pixel = 32;
    image.red_mask = redMask;
    image.green_mask = greenMask;
    image.blue_mask = blueMask;
    if (XInitImage(&image) == 0) {
        return;
    }
    XPutImage(display_, window, gc_, &image, area.x, area.y, area.x, area.y,
              static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
}

void X11Image::putConverted(Window window, const unsigned char* pixels, int stride,
                            PixelRect area) {
    XImage* image =
        XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), 32, 0);
    if (image == nullptr) {
        return;
    }
    converted_.assign(static_cast<std::size_t>(image->bytes_per_line) * area.height, 0);
    image->data = converted_.data();
    for (int row = 0; row < area.height; ++row) {
        const auto* source =
            reinterpret_cast<const std::uint32_t*>(pixels + (area.y + row) * stride);
        for (int column = 0; column < area.width; ++column) {
            XPutPixel(image, column, row, pixelFor(source[area.x + column]));
        }
    }
    XPutImage(display_, window, gc_, image, 0, 0, area.x, area.y, static_cast<unsigned>(area.width),
              static_cast<unsigned>(area.height));
    image->data = nullptr; // the buffer is ours, not Xlib's
    XDestroyImage(image);
}

unsigned long X11Image::pixelFor(std::uint32_t argb) const {
    return channel((argb >> 16) & 0xFF, visual_->red_mask) |
           channel((argb >> 8) & 0xFF, visual_->green_mask) |
           channel(argb & 0xFF, visual_->blue_mask);
}
