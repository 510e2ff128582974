// The "msctls_updown32" class: a pair of arrow buttons, stacked (the default) or side by
// side (UDS_HORZ), that step a position within a range and report each step to the
// parent as a scroll message. It has no buddy window of its own.
#pragma once

void registerUpDownClass();
