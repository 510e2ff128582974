// An unknown TOLVAN_DISPLAY value is refused rather than guessed at: a typo in a test's
// environment should fail loudly, not open a window on someone's desktop.
#include "platform/entry/DisplayChoice.h"

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/x11/X11Backend.h"
#include "platform/entry/WaylandModuleLoading.h"
#include "platform/window/DisplayBackend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool installHeadless(const char* scriptPath, std::string& error) {
    const std::string script = scriptPath != nullptr ? scriptPath : "";
    std::unique_ptr<DisplayBackend> backend = createHeadlessDisplay(script);
    if (backend == nullptr) {
        // The headless display has said on standard error which line is wrong.
        error = "cannot use the input script \"" + script + "\"";
        return false;
    }
    setDisplayBackend(std::move(backend));
    return true;
}

bool installX11(std::string& error) {
    std::string reason;
    std::unique_ptr<DisplayBackend> backend = openX11Display(reason);
    if (backend == nullptr) {
        error = reason + "; set DISPLAY, or TOLVAN_DISPLAY=headless for tests";
        return false;
    }
    setDisplayBackend(std::move(backend));
    return true;
}

bool installWayland(std::string& error) {
    std::string reason;
    bool moduleLoaded = false;
    std::unique_ptr<DisplayBackend> backend = openWaylandFromModule(reason, moduleLoaded);
    if (backend == nullptr) {
        // A module that did not load is a broken install, not a missing compositor.
        error = moduleLoaded
                    ? reason + "; set WAYLAND_DISPLAY and XDG_RUNTIME_DIR, or TOLVAN_DISPLAY=x11"
                    : reason;
        return false;
    }
    setDisplayBackend(std::move(backend));
    return true;
}

// A desktop session names its compositor in WAYLAND_DISPLAY; one that is named but does
// not answer (a stale name left in the environment) leaves the choice to X. So does a
// Wayland module that cannot be loaded, but that is said: the install is broken.
bool installAutomatic(std::string& error) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0') {
        std::string reason;
        bool moduleLoaded = false;
        if (std::unique_ptr<DisplayBackend> backend = openWaylandFromModule(reason, moduleLoaded)) {
            setDisplayBackend(std::move(backend));
            return true;
        }
        if (!moduleLoaded) {
            std::fprintf(stderr, "tolvan: %s\n", reason.c_str());
        }
    }
    return installX11(error);
}

} // namespace

bool installDisplayBackend(const char* displayChoice, const char* scriptPath, std::string& error) {
    if (displayChoice != nullptr && std::strcmp(displayChoice, "headless") == 0) {
        return installHeadless(scriptPath, error);
    }
    if (displayChoice == nullptr || *displayChoice == '\0') {
        return installAutomatic(error);
    }
    if (std::strcmp(displayChoice, "x11") == 0) {
        return installX11(error);
    }
    if (std::strcmp(displayChoice, "wayland") == 0) {
        return installWayland(error);
    }
    error = std::string("TOLVAN_DISPLAY=") + displayChoice +
            " names no display; use wayland, x11 or headless";
    return false;
}
