// A batch marks its context; the session itself is made by the first call that draws.
// Only what draws belongs inside: the window manager's own code may move a window or make
// its image again, and a batch keeps the geometry its first call found.
#include "platform/gdi/DrawingBatch.h"

#include "platform/gdi/DeviceContext.h"

DrawingBatch::DrawingBatch(HDC context) : dc(context) {
    if (DeviceContext* found = DeviceContext::find(dc)) {
        found->openBatch();
    }
}

// The context may have been released inside the batch; its session ended with it.
DrawingBatch::~DrawingBatch() {
    if (DeviceContext* found = DeviceContext::find(dc)) {
        found->closeBatch();
    }
}
