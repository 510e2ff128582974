// A layout run: the shared encoder, with U+FFFD for what pango cannot take (it wants
// valid UTF-8 without NULs).
#include "platform/gdi/Utf8Run.h"

#include "platform/core/Utf.h"

Utf8Run::Utf8Run(const char16_t* text, std::size_t count)
    : utf8(utf16ToUtf8WithOffsets(text, count, "\xEF\xBF\xBD", offsets)) {}

Utf8Run Utf8Run::slice(std::size_t from, std::size_t to) const {
    Utf8Run part;
    int base = offsets[from];
    part.utf8 =
        utf8.substr(static_cast<std::size_t>(base), static_cast<std::size_t>(offsets[to] - base));
    part.offsets.reserve(to - from + 1);
    for (std::size_t i = from; i <= to; ++i) {
        part.offsets.push_back(offsets[i] - base);
    }
    return part;
}
