// One drawing session for every drawing call made on a context while a batch is open: the
// target is asked for its image and geometry once, the clip region and the cairo context
// are made once, and the areas drawn reach the target when the batch ends. The pixels are
// the same as those of the calls made one by one. A paint opens one around its drawing.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>

class DrawingBatch {
  public:
    // Nothing happens for an unknown context; a batch inside a batch joins it.
    explicit DrawingBatch(HDC dc);
    ~DrawingBatch();
    DrawingBatch(const DrawingBatch&) = delete;
    DrawingBatch& operator=(const DrawingBatch&) = delete;

  private:
    HDC dc;
};

// How many drawing sessions have been opened, by single calls and batches alike; a test
// reads it before and after a paint.
std::uint64_t drawingSessionsOpened();
