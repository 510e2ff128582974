// "text/plain" names no character set; every program that offers it today sends UTF-8,
// and bytes that are not UTF-8 still arrive, as U+FFFD.
#include "platform/display/wayland/selection/SelectionTypes.h"

#include "platform/display/DesktopText.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view latin1Type = "STRING";

// Some programs write "charset=UTF-8".
bool sameType(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

const std::vector<std::string>& selectionTextTypes() {
    static const std::vector<std::string> types{"text/plain;charset=utf-8", "UTF8_STRING",
                                                "text/plain", "TEXT", std::string(latin1Type)};
    return types;
}

std::string preferredTextType(const std::vector<std::string>& offered) {
    for (const std::string& type : selectionTextTypes()) {
        auto found = std::find_if(offered.begin(), offered.end(),
                                  [&](const std::string& name) { return sameType(name, type); });
        if (found != offered.end()) {
            return *found; // asked for as the offer spells it
        }
    }
    return {};
}

std::string selectionBytes(std::string_view type, std::u16string_view text) {
    return type == latin1Type ? latin1FromUtf16(text) : utf8FromUtf16(text);
}

std::u16string selectionText(std::string_view type, std::string_view bytes) {
    return type == latin1Type ? utf16FromLatin1(bytes) : utf16FromUtf8(bytes);
}
