// Where the session bus is, and the question to it (SessionBusQuestion.h). The
// accessibility bus's launcher is never started by the question, so a desktop without
// assistive technology keeps none running on our account.
#include "platform/access/AccessBusProbe.h"

#include "platform/access/SessionBusQuestion.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

// The answer may not hold up start-up for long: a bus that is slow to answer is taken as
// one without assistive technology.
constexpr int answerTimeoutMs = 250;

const char* nonEmpty(const char* text) {
    return text != nullptr && text[0] != 0 ? text : nullptr;
}

// The session bus's address, as D-Bus clients find it; empty when there is none (no bus
// is ever launched for the question).
std::string sessionBusAddress() {
    if (const char* given = nonEmpty(std::getenv("DBUS_SESSION_BUS_ADDRESS"))) {
        return given;
    }
    const char* runtime = nonEmpty(std::getenv("XDG_RUNTIME_DIR"));
    struct stat info {};
    if (runtime != nullptr && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 &&
        S_ISSOCK(info.st_mode)) {
        return std::string("unix:path=") + runtime + "/bus";
    }
    return "";
}

} // namespace

bool accessibilityBusWanted() {
    if (nonEmpty(std::getenv("AT_SPI_BUS_ADDRESS")) != nullptr) {
        return true;
    }
    const std::string address = sessionBusAddress();
    return !address.empty() && assistive::sessionBusSaysAccessibilityOn(address, answerTimeoutMs);
}
