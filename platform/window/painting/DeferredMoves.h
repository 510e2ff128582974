// Making, dropping and forgetting the scroll's move that waits in a top-level window's
// record (state/DeferredMove.h says why it waits). The table to look the scrolled window
// up in is handed in by the caller.
#pragma once

#include "platform/window/state/DeferredMove.h"
#include "platform/window/table/WindowSystem.h"

namespace deferredMoves {

// Settles the move still waiting (as for drawing), then keeps this one waiting.
void defer(WindowSystem& windows, WindowRecord& top, const DeferredMove& move);
// Before drawing into the image of window's top-level window: a waiting move is made,
// or dropped when the scrolled window will paint all of its destination.
void settleForDrawing(WindowSystem& windows, HWND window);
// Before the image is read (a present, a snapshot, an expose): a waiting move is made.
void settleForShowing(WindowRecord& top);
// The image was replaced: what waited for the old one is forgotten.
void forget(WindowRecord& top);

} // namespace deferredMoves
