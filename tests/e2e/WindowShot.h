// Saves what an X window shows as a PNG, as a second X client sees it, so an end-to-end
// test can keep a screenshot of the program as a test artefact.
#pragma once

#include <string>

bool saveWindowShot(const std::string& display, unsigned long window, const std::string& path);
