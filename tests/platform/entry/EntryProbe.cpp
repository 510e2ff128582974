// A program made only of the process entry and a WinMain that tells what it was given:
// the entry tests run it with different environments and read its output.
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/entry/WinMain.h"

#include <cstdio>
#include <string>

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
    std::string line;
    for (const char16_t* c = commandLine; c != nullptr && *c != 0; ++c) {
        line += *c < 128 ? static_cast<char>(*c) : '?';
    }
    const bool headless = dynamic_cast<HeadlessDisplay*>(displayBackend()) != nullptr;
    std::printf("WinMain instance=%d previous=%d show=%d backend=%s line=[%s]\n",
                instance != nullptr, previous != nullptr, showCommand,
                headless ? "headless" : "other", line.c_str());
    return 7;
}
