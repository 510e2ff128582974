// A scroll's move of pixels inside a top-level window's backing image waits until the
// image is next drawn into or read. If by then the scrolled window is to paint all of
// where the pixels went, the move is dropped: a log whose owner repaints the whole box
// after every line would otherwise move its rows in the image only to draw over them.
// The display is told of the scroll at once either way (the frame's scroll copy).
#pragma once

#include "platform/core/WinTypes.h"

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
