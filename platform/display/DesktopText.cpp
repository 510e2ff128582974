// Both conversions go through the core library's code-page calls, so that the displays
// and the rest of the platform agree on every odd character.
#include "platform/display/DesktopText.h"

#include "platform/core/CoreServices.h"

#include <climits>

// Calls the conversion twice, first without a buffer to learn the size, then to fill a string of
// exactly that size. Empty input and any failure give an empty string.
std::string utf8FromUtf16(std::u16string_view text) {
    // A UTF-16 unit needs at most three bytes in UTF-8, so this bound keeps both the count and the
    // byte size within int.
    if (text.empty() || text.size() > INT_MAX / 4) {
        return {};
    }
    const int count = static_cast<int>(text.size());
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

// The same two calls in the other direction. UTF-8 never decodes to more units than it has bytes,
// so the size fits in int here too.
std::u16string utf16FromUtf8(std::string_view text) {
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
    result.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return result;
}

namespace {

// Calls lineEnd for each line end of text, and text for each run between them.
template <typename Text, typename LineEnd>
void forEachLine(std::u16string_view text, Text&& run, LineEnd&& lineEnd) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') {
            continue;
        }
        run(text.substr(start, i - start));
        lineEnd();
        // Steps over the LF of a CR LF so that the pair counts as one line end; LF CR still counts
        // as two.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        }
        start = i + 1;
    }
    // The last run is reported even when empty: "a\r\n" gives the run "a", a line end and an empty
    // run.
    run(text.substr(start));
}

std::u16string withLineEnds(std::u16string_view text, std::u16string_view lineEnd) {
    std::u16string result;
    result.reserve(text.size());
    forEachLine(
        text, [&](std::u16string_view run) { result.append(run); },
        [&] { result.append(lineEnd); });
    return result;
}

} // namespace

std::u16string desktopLineEnds(std::u16string_view text) {
    return withLineEnds(text, u"\n");
}

// Text that already has CR LF comes out unchanged, because each pair is consumed whole before
// being written again.
std::u16string windowLineEnds(std::u16string_view text) {
    return withLineEnds(text, u"\r\n");
}

std::string latin1FromUtf16(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A character beyond the basic plane is one '?', not one for each of its halves.
        const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        // c still holds the high half after the skip, and as that is above 0xFF the pair yields a
        // single '?'. A lone surrogate gives one as well.
        i += pair ? 1 : 0;
        result += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return result;
}

std::u16string utf16FromLatin1(std::string_view bytes) {
    std::u16string result(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Latin-1 bytes equal the first 256 code points, so each becomes one unit. Without the
        // unsigned step, 0xE9 could turn into 0xFFE9 where char is signed.
        result[i] = static_cast<unsigned char>(bytes[i]);
    }
    return result;
}
