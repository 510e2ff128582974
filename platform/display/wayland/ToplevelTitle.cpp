#include "platform/display/wayland/ToplevelTitle.h"

#include "platform/core/Utf.h"

std::string toplevelTitle(const std::u16string& title) {
    std::u16string shown;
    for (char16_t c : title) {
        if (c != u'\0') {
            shown.push_back(c);
        }
    }
    std::string text = utf16ToUtf8(shown.data(), static_cast<long>(shown.size()), "?", nullptr);
    if (text.size() <= maximumTitleBytes) {
        return text;
    }
    std::size_t end = maximumTitleBytes;
    // Back over continuation bytes to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}
