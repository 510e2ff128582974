// Both conversions go through the core library's code-page calls, so that the X side
// and the rest of the platform agree on every odd character.
#include "platform/display/x11/X11Text.h"

#include "platform/core/CoreServices.h"

#include <climits>

std::string utf8FromUtf16(std::u16string_view text) {
    // A UTF-16 unit takes at most three UTF-8 bytes, so within this limit both count and needed
    // fit an int; longer text gives an empty string.
    if (text.empty() || text.size() > INT_MAX / 4) {
        return {};
    }
    const int count = static_cast<int>(text.size());
    // With no buffer this call only measures: u"é" is one unit and needs 2 bytes, no terminator
    // counted.
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), count, nullptr, 0, "?", nullptr);
    if (needed <= 0) {
        return {};
    }
    std::string result(static_cast<std::size_t>(needed), '\0');
    const int written =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), count, result.data(), needed, "?", nullptr);
    result.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return result;
}

std::u16string utf16FromUtf8(std::string_view text) {
    // A byte yields at most one UTF-16 unit; a four-byte character becomes two.
    if (text.empty() || text.size() > INT_MAX / 2) {
        return {};
    }
    const int count = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), count, nullptr, 0);
    if (needed <= 0) {
        return {};
    }
    std::u16string result(static_cast<std::size_t>(needed), u'\0');
    const int written = MultiByteToWideChar(CP_UTF8, 0, text.data(), count, result.data(), needed);
    // If the second call fails, the NULs that filled the buffer are dropped and the result is
    // empty.
    result.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return result;
}
