// Where the parts of the client-drawn frame lie in a window of a given client size, in
// handheld pixels from the window image's top-left corner: the classic fixed frame's
// metrics (a three-pixel border, an eighteen-pixel caption bar over a one-pixel line,
// a sixteen by fourteen close button). Painting and the hit test both read them here.
#pragma once

#include "platform/core/WinTypes.h"

namespace frame {

constexpr int borderWidth = 3;    // the raised edge (two rings) and a ring of button face
constexpr int captionHeight = 18; // the caption bar itself
constexpr int captionLine = 1;    // button face between the bar and the client area
constexpr int closeWidth = 16;
constexpr int closeHeight = 14;
constexpr int closeMargin = 2; // between the close button and the bar's right and top
constexpr int titleIndent = 4; // from the bar's left to the title
constexpr int titleGap = 4;    // from the title's end to the close button

struct FrameLayout {
    RECT window;  // the whole image
    RECT caption; // the bar, close button included
    RECT close;   // empty in a window too narrow for it
    RECT title;   // where the title is drawn, cut to fit
    RECT client;
};

// Negative client sizes count as empty; sizes beyond what an image can hold are cut to it.
FrameLayout layoutFor(int clientWidth, int clientHeight);

} // namespace frame
