// The codeset is read from the name, as the C library reads it (letters and digits
// only, any case), rather than asked of a locale that would have to be loaded for the
// question.
#include "platform/display/x11/X11Locale.h"

#include <X11/Xlib.h>

#include <cctype>
#include <clocale>
#include <cstdlib>

void prepareX11Locale() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    if (std::setlocale(LC_CTYPE, "") == nullptr || !XSupportsLocale()) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

std::string localeNameFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

bool localeNameIsUtf8(std::string_view name) {
    name = name.substr(0, name.find('@'));
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string codeset;
    for (char c : name.substr(dot + 1)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return codeset == "utf8";
}
