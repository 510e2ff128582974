// The program's instance handle: the module handle the entry point receives at start.
// Window-class registration, window creation and the program-path lookup all use it.
// It is set once, before anything creates a window, and only read afterwards.
#pragma once

#include "platform/core/WinTypes.h"

HINSTANCE instanceHandle();
void setInstanceHandle(HINSTANCE instance);
