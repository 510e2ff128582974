// The program's message loop. It pumps every message of the user-interface thread
// until the quit message arrives, which the main window posts when it is destroyed.
#pragma once

void runMessageLoop();
