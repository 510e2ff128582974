// A scroll's move of pixels inside a top-level window's backing image waits until the
// image is next drawn into or read. If by then the scrolled window is to paint all of
// where the pixels went, the move is dropped: a log whose owner repaints the whole box
// after every line would otherwise move its rows in the image only to draw over them.
// The display is told of the scroll at once either way (the frame's scroll copy).
#pragma once

#include "platform/core/WinTypes.h"

#include <optional>

struct WindowRecord;

struct DeferredMove {
    HWND window;
    // Where the pixels go, in the window's client coordinates, and where the client
    // area lay in the image when the move was asked for.
    RECT toClient;
    POINT clientOrigin;
    // The move itself, in the image's device pixels.
    RECT fromDevice;
    int dx;
    int dy;
};

namespace deferredMoves {

// Settles the move still waiting (as for drawing), then keeps this one waiting.
void defer(WindowRecord& top, const DeferredMove& move);
// Before drawing into the image of window's top-level window: a waiting move is made,
// or dropped when the scrolled window will paint all of its destination.
void settleForDrawing(HWND window);
// Before the image is read (a present, a snapshot, an expose): a waiting move is made.
void settleForShowing(WindowRecord& top);
// The image was replaced: what waited for the old one is forgotten.
void forget(WindowRecord& top);

} // namespace deferredMoves
