// Reading windows for the accessible objects: the text through WM_GETTEXT, as any other
// program of the handheld would read it, and the conversions between the window's
// UTF-16 units and the characters that assistive technology counts.
#include "platform/access/WindowReading.h"

#include "platform/core/Utf.h"
#include "platform/window/WindowServices.h"

#include <algorithm>

namespace assistive {

// Reads a window's class, style and text through the public window calls and converts between
// UTF-16 units and code points. Text arrives as UTF-16, is split into characters for slicing, and
// the two offset functions map positions between both forms. A surrogate pair counts as one
// character throughout.
std::u16string classOf(HWND window) {
    char16_t name[64] = {};
    const int length = GetClassNameW(window, name, 64);
    return std::u16string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool classIs(HWND window, const char16_t* name) {
    return classOf(window) == name;
}

DWORD styleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}

std::u16string textOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) {
        return {};
    }
    // The extra unit holds the terminating null; the resize below drops it, and also any tail left
    // unfilled if the text became shorter between the two calls.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::clamp(copied, 0, length)));
    return text;
}

std::string utf8Of(HWND window) {
    const std::u16string text = textOf(window);
    return utf16ToUtf8(text.data(), static_cast<long>(text.size()), "?", nullptr);
}

std::u32string charactersOf(const std::u16string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = u'?'; // a lone surrogate has no character
        }
        out.push_back(c);
    }
    return out;
}

// A negative or too large end means the end of the text. With five characters, start 7 and end -1
// both become 5, which gives an empty string.
std::string utf8Slice(const std::u32string& characters, long start, long end) {
    const long size = static_cast<long>(characters.size());
    if (end < 0 || end > size) {
        end = size;
    }
    start = std::clamp(start, 0L, end);
    std::string out;
    for (long i = start; i < end; ++i) {
        appendUtf8(out, characters[static_cast<std::size_t>(i)]);
    }
    return out;
}

namespace {

bool pairStartsAt(const std::u16string& text, std::size_t i) {
    return text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] < 0xE000;
}

} // namespace

// An offset inside a pair counts the whole pair: in the units A, D83D, DE00, B, both 2 and 3 give
// 2 characters.
long characterOffset(const std::u16string& text, long units) {
    const std::size_t end = std::min(static_cast<std::size_t>(std::max(units, 0L)), text.size());
    long characters = 0;
    for (std::size_t i = 0; i < end; ++i, ++characters) {
        if (pairStartsAt(text, i)) {
            ++i;
        }
    }
    return characters;
}

// In the same text 2 characters give 3 units. A negative count gives 0, and one past the end gives
// the text's length.
long unitOffset(const std::u16string& text, long characters) {
    std::size_t i = 0;
    for (long c = 0; c < characters && i < text.size(); ++c) {
        i += pairStartsAt(text, i) ? 2 : 1;
    }
    return static_cast<long>(std::min(i, text.size()));
}

} // namespace assistive
