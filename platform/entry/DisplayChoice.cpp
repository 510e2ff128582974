// An unknown TOLVAN_DISPLAY value is refused rather than guessed at: a typo in a test's
// environment should fail loudly, not open a window on someone's desktop.
#include "platform/entry/DisplayChoice.h"

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/x11/X11Backend.h"
#include "platform/window/DisplayBackend.h"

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

} // namespace

bool installDisplayBackend(const char* displayChoice, const char* scriptPath, std::string& error) {
    if (displayChoice != nullptr && std::strcmp(displayChoice, "headless") == 0) {
        return installHeadless(scriptPath, error);
    }
    if (displayChoice == nullptr || *displayChoice == '\0' ||
        std::strcmp(displayChoice, "x11") == 0) {
        return installX11(error);
    }
    error =
        std::string("TOLVAN_DISPLAY=") + displayChoice + " names no display; use x11 or headless";
    return false;
}
