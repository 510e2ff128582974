// The hook through which tests see every text that is drawn. The drawing calls report
// here once their pixels are done; nothing else is kept.
#pragma once

#include "platform/gdi/DrawingTarget.h"

bool drawnTextWatched();
void reportDrawnText(const DrawnText& drawn);
