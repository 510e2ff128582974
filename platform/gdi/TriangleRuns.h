// The device pixels that Polygon paints for a filled triangle outlined with a one-pixel
// solid pen of the same colour, as runs along device rows. They are found once per shape
// and scale by drawing the triangle with Polygon itself into a scratch image, so a
// caller that fills the runs writes exactly what Polygon would, without a cairo context.
#pragma once

#include "platform/core/WinTypes.h"

#include <vector>

// Device pixels [left, right) of row y, relative to the device pixel at corner 0's
// top-left.
struct DeviceRun {
    int y;
    int left;
    int right;
};

// Null for a triangle whose corners lie further than largestRunTriangle apart: the
// runs are meant for arrows, and the shapes kept stay few and small.
const std::vector<DeviceRun>* triangleRuns(const POINT corners[3], int deviceScale);

constexpr int largestRunTriangle = 64;
