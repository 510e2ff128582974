// The program's own entry, which it defines and the process entry calls once the
// display is chosen and the built-in controls are registered. The instance handle is
// never null; the command line holds the arguments after the program's name.
#pragma once

#include "platform/core/WinTypes.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
