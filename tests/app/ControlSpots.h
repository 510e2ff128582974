// Points inside the program's controls, in the main window's client coordinates, for
// every test and benchmark that drives the whole program: headless scripts, clicks under
// Xvfb and the fault runs. The controls are placed in app/ApplicationControls.cpp.
#pragma once

#include <string>

namespace spot {
constexpr int logX = 100, logY = 40;
constexpr int countX = 14, countY = 106;
// The up-down control's two halves, beside the count box.
constexpr int upX = 30, upY = 100;
constexpr int downX = 30, downY = 112;
constexpr int hostX = 100, hostY = 106;
constexpr int pingX = 195, pingY = 106;

// The headless script step that clicks there: "click X Y" and the line end.
inline std::string clickStep(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
} // namespace spot
