// The "msctls_progress32" class: a bar that fills in proportion to a position within a
// range, in blocks of the highlight colour or, with PBS_SMOOTH, as one smooth bar,
// horizontally or (PBS_VERTICAL) from the bottom up.
#pragma once

void registerProgressClass();
