// The path conversion of PathForms.h: Linux bytes to the handheld's UTF-16 form and
// back, with the private-use escape that makes the round trip exact. The code-page
// calls keep their own, lossy, rules; only paths take this road.
#include "platform/core/PathForms.h"

#include "platform/core/Utf.h"

#include <cstdint>

namespace {

constexpr std::uint32_t escapeBase = 0xF700;
constexpr std::uint32_t escapeLast = 0xF7FF;

bool isEscape(char16_t c) {
    // A NUL byte or a slash hidden in a name would cut or split the Linux path.
    return c > escapeBase && c <= escapeLast && c != escapeBase + '/';
}

bool isSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

void appendEscaped(std::u16string& out, const unsigned char* bytes, long count) {
    for (long k = 0; k < count; ++k) {
        out += static_cast<char16_t>(escapeBase + bytes[k]);
    }
}

} // namespace

std::string linuxPath(const char16_t* path) {
    std::string out;
    if (path == nullptr) {
        return out;
    }
    for (const char16_t* p = path; *p != 0; ++p) {
        char16_t c = *p;
        if (c == u'\\' || c == u'/') {
            out += '/';
        } else if (isEscape(c)) {
            out += static_cast<char>(c - escapeBase);
        } else if (isSurrogate(c)) {
            bool pair = c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF;
            if (!pair) {
                out += '?';
                continue;
            }
            appendUtf8(out, 0x10000 + ((c - 0xD800u) << 10) + (p[1] - 0xDC00u));
            ++p;
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::u16string handheldPath(const char* bytes, std::size_t count) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    const auto end = static_cast<long>(count);
    std::u16string out;
    for (long i = 0; i < end;) {
        std::uint32_t c = 0;
        int length = decodeUtf8(b, i, end, &c);
        if (length == 0) {
            appendEscaped(out, b + i, 1);
            i += 1;
            continue;
        }
        if (c == '/') {
            out += u'\\';
        } else if (c == '\\' || (c >= escapeBase && c <= escapeLast)) {
            appendEscaped(out, b + i, length);
        } else {
            appendUtf16(out, c);
        }
        i += length;
    }
    return out;
}
