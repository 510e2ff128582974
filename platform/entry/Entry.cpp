// The process entry: opens the ICMP socket and gives up every privilege, chooses the
// display, registers the built-in controls, starts the bridge to assistive technology when
// an accessibility bus wants it, and hands the program's own WinMain its
// instance handle and wide command line. The program's result is the process's exit
// code. Without a usable display the program never starts.
#include "platform/access/AccessStart.h"
#include "platform/controls/SystemControls.h"
#include "platform/entry/CommandLine.h"
#include "platform/entry/DisplayChoice.h"
#include "platform/entry/WinMain.h"
#include "platform/sockets/PrivilegeDrop.h"
#include "platform/window/WindowServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The program has one module; its handle only has to be a stable, non-null value.
char moduleMarker;

} // namespace

int main(int argc, char** argv) {
    std::string error;
    // Before the display: X11, fonts and the toolkit never run with CAP_NET_RAW.
    if (!openIcmpSocketThenDropPrivileges(error)) {
        std::fprintf(stderr, "tolvan: %s\n", error.c_str());
        return 1;
    }
    const char* displayChoice = std::getenv("TOLVAN_DISPLAY");
    if (!installDisplayBackend(displayChoice, std::getenv("TOLVAN_SCRIPT"), error)) {
        std::fprintf(stderr, "tolvan: %s\n", error.c_str());
        return 1;
    }
    registerSystemControls();
    // Only a real window is shown to assistive technology: the headless display of tests
    // and scripts would never serve the bridge's bus.
    if (displayChoice == nullptr || std::strcmp(displayChoice, "headless") != 0) {
        startAccessibility();
    }
    std::u16string commandLine = buildCommandLine(argc, argv);
    return WinMain(reinterpret_cast<HINSTANCE>(&moduleMarker), nullptr, commandLine.data(),
                   SW_SHOWNORMAL);
}
