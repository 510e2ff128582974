// The trace lines. Names come from the wiring-time table of link names; a link made
// without names is shown by its handler's address.
#include "runtime/FiringTrace.h"

#include "platform/core/CoreServices.h"
#include "runtime/LinkNames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// fireChain reads this once to choose the loop, and the traced loop reads it again before each
// handler. Turning it off therefore silences a chain under way, while turning it on leaves an
// untraced chain silent to its end.
bool firingTraceOn = false;

namespace {

std::string utf8(const WString& text) {
    const int length = text.length();
    // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered without
    // calling it.
    if (length == 0) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(length) * 3, '\0');
    const int written = WideCharToMultiByte(CP_ACP, 0, text.chars(), length, bytes.data(),
                                            static_cast<int>(bytes.size()), nullptr, nullptr);
    // Cuts the buffer to the bytes actually written; a failed conversion returns 0 and leaves an
    // empty text.
    bytes.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return bytes;
}

std::string describeValue(const DataValue& value) {
    switch (value.kind) {
    case ValueKind::None:
        return "None";
    case ValueKind::Integer:
        return "Integer " + std::to_string(value.integer);
    case ValueKind::Real: {
        char digits[32];
        std::snprintf(digits, sizeof digits, "Real %g", static_cast<double>(value.real));
        return digits;
    }
    case ValueKind::String:
        return "String \"" + utf8(value.string) + "\"";
    case ValueKind::Word:
        return "Word " + std::to_string(value.integer);
    }
    // Reached by a byte that matches no enumerator, such as a flagged Integer, shown as "kind
    // 129".
    return "kind " + std::to_string(value.kindByte());
}

} // namespace

void setFiringTraceFromEnvironment(const char* variable) {
    const char* setting = std::getenv(variable);
    // An unset variable gives null and turns the trace off, as does any other text, "true"
    // included.
    firingTraceOn = setting != nullptr && std::strcmp(setting, "1") == 0;
}

// With names the line reads like "trace a.out -> b.set [0] Integer 5", where the bracketed number
// is the link's index.
std::string describeFiring(const Link* link, const DataValue& value) {
    std::string line = "trace ";
    if (const LinkNames* names = namesOf(link)) {
        line += std::string(names->sourceRole) + "." + names->sourcePoint + " -> " +
                names->targetRole + "." + names->handler;
    } else {
        char address[48];
        std::snprintf(address, sizeof address, "? -> handler %p",
                      reinterpret_cast<void*>(link->handler));
        line += address;
    }
    return line + " [" + std::to_string(link->index) + "] " + describeValue(value);
}

void traceFiring(const Link* link, const DataValue& value) {
    // The loop calls this before the handler, so the line shows the value as the handler receives
    // it, and lines of nested firings follow the line of the handler that caused them.
    const std::string line = describeFiring(link, value);
    std::fprintf(stderr, "%s\n", line.c_str());
}
