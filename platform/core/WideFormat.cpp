// swprintf and wsprintfW on 16-bit characters. Each conversion is parsed here and the
// numeric ones are formatted by the C library's snprintf, so "%f" and friends mean
// exactly what they mean there. An unknown conversion is copied out as it stands.
#include "platform/core/CoreServices.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// One parsed conversion. A width or precision of -1 means none was given, which is why zero has to
// stay a real value: "%.0f" and "%f" differ.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    char size = 0; // 'h', 'l' or 'L' (long long)
    char conversion = 0;
};

bool isFlag(char16_t c) {
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0';
}

// Reads a width or precision, either as digits or from the argument list for '*'. The list is
// taken by reference so that what is read here stays consumed for the conversion's own value,
// which follows it.
int readNumber(const char16_t*& p, va_list& args) {
    if (*p == u'*') {
        ++p;
        return va_arg(args, int);
    }
    int n = 0;
    while (*p >= u'0' && *p <= u'9') {
        // Stops growing after six digits, so a long run cannot overflow int; the remaining digits
        // are still skipped, leaving p behind the whole number.
        if (n < 100000) {
            n = n * 10 + (*p - u'0');
        }
        ++p;
    }
    return n;
}

// Parses the conversion after '%'; p is left behind it. False when it is incomplete.
bool parseSpec(const char16_t*& p, va_list& args, Spec* spec) {
    while (isFlag(*p)) {
        spec->flags += static_cast<char>(*p++);
    }
    if ((*p >= u'0' && *p <= u'9') || *p == u'*') {
        spec->width = readNumber(p, args);
        // A negative '*' width means left-justified: -8 becomes the flag '-' and width 8. A
        // negative precision needs no such step, since the later tests for >= 0 treat it as
        // absent.
        if (spec->width < 0) {
            spec->flags += '-';
            spec->width = -spec->width;
        }
    }
    if (*p == u'.') {
        ++p;
        spec->precision = readNumber(p, args);
    }
    if (*p == u'h' || *p == u'l') {
        spec->size = static_cast<char>(*p++);
        if (spec->size == 'l' && *p == u'l') {
            spec->size = 'L';
            ++p;
        }
    }
    // p stays on the offending unit. At the terminator this ends the caller's loop, and a
    // non-ASCII unit is then copied as ordinary text.
    if (*p == 0 || *p > 0x7F) {
        return false;
    }
    spec->conversion = static_cast<char>(*p++);
    return true;
}

// Rebuilds the conversion for snprintf with any '*' already replaced by its number, so only the
// value itself is passed on. With flags "-", width 8, precision 3, size "ll" and 'd' it gives
// "%-8.3lld".
std::string narrowFormat(const Spec& s, const char* size) {
    std::string f(1, '%');
    f.append(s.flags);
    if (s.width >= 0) {
        f.append(std::to_string(s.width));
    }
    if (s.precision >= 0) {
        f.push_back('.');
        f.append(std::to_string(s.precision));
    }
    f.append(size);
    f.push_back(s.conversion);
    return f;
}

// Widens byte by byte; the step through unsigned char keeps bytes above 0x7F from being
// sign-extended.
void appendNarrow(std::u16string& out, const std::string& text) {
    for (char c : text) {
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
}

// Formats into a stack buffer first and goes to the heap only when the result needs 512 bytes or
// more. A negative result from vsnprintf appends nothing.
void appendFormatted(std::u16string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char small[512];
    va_list copy;
    // The first pass uses up its list, so it works on a copy and args stays fresh for a second
    // pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n >= 0 && n < static_cast<int>(sizeof small)) {
        appendNarrow(out, std::string(small, static_cast<std::size_t>(n)));
    } else if (n >= 0) {
        // One byte more than n for the terminator vsnprintf writes, dropped again by the resize.
        std::string big(static_cast<std::size_t>(n) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), format, args);
        big.resize(static_cast<std::size_t>(n));
        appendNarrow(out, big);
    }
    va_end(args);
}

// Pads with spaces only, so a '0' flag has no effect on text and characters. "ab" at width 5 gets
// three spaces, in front or, with '-', behind.
void appendPadded(std::u16string& out, const std::u16string& body, const Spec& s) {
    std::size_t width = s.width > 0 ? static_cast<std::size_t>(s.width) : 0;
    std::size_t pad = body.size() < width ? width - body.size() : 0;
    bool left = s.flags.find('-') != std::string::npos;
    if (!left) {
        out.append(pad, u' ');
    }
    out += body;
    if (left) {
        out.append(pad, u' ');
    }
}

// "%hs" takes a narrow string, whose bytes are widened one for one; any other size takes a 16-bit
// string. Precision limits the units copied before padding, so a null wide string under "%.3s"
// gives "(nu", while a null narrow one gives an empty body.
void appendText(std::u16string& out, const Spec& s, va_list& args) {
    std::u16string body;
    std::size_t limit = s.precision >= 0 ? static_cast<std::size_t>(s.precision) : SIZE_MAX;
    if (s.size == 'h') {
        const char* text = va_arg(args, const char*);
        for (; text != nullptr && *text != 0 && body.size() < limit; ++text) {
            body += static_cast<char16_t>(static_cast<unsigned char>(*text));
        }
    } else {
        const char16_t* text = va_arg(args, const char16_t*);
        if (text == nullptr) {
            text = u"(null)";
        }
        for (; *text != 0 && body.size() < limit; ++text) {
            body += *text;
        }
    }
    appendPadded(out, body, s);
}

// The type given to va_arg must match the size modifier handed to snprintf, hence a branch for
// each pairing. With 'h' the argument is still read as an int, because variadic arguments are
// promoted; snprintf does the narrowing.
void appendInteger(std::u16string& out, const Spec& s, va_list& args) {
    bool isSigned = s.conversion == 'd' || s.conversion == 'i';
    if (s.size == 'L') {
        if (isSigned) {
            appendFormatted(out, narrowFormat(s, "ll").c_str(), va_arg(args, long long));
        } else {
            appendFormatted(out, narrowFormat(s, "ll").c_str(), va_arg(args, unsigned long long));
        }
    } else if (s.size == 'l') {
        if (isSigned) {
            appendFormatted(out, narrowFormat(s, "l").c_str(), va_arg(args, long));
        } else {
            appendFormatted(out, narrowFormat(s, "l").c_str(), va_arg(args, unsigned long));
        }
    } else if (isSigned) {
        appendFormatted(out, narrowFormat(s, s.size == 'h' ? "h" : "").c_str(), va_arg(args, int));
    } else {
        appendFormatted(out, narrowFormat(s, s.size == 'h' ? "h" : "").c_str(),
                        va_arg(args, unsigned));
    }
}

// Formats one conversion; false when this flavour does not know it.
bool appendConversion(std::u16string& out, const Spec& s, va_list& args, bool full) {
    switch (s.conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
        appendInteger(out, s, args);
        return true;
    case 'c': {
        Spec plain = s;
        // Precision has no meaning for a single character, so it is cleared on a copy of the spec.
        plain.precision = -1;
        appendPadded(out, std::u16string(1, static_cast<char16_t>(va_arg(args, int))), plain);
        return true;
    }
    case 's':
        appendText(out, s, args);
        return true;
    case 'f':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        // Returns before the double is read, so the caller copies the conversion out as text and
        // the argument stays unread.
        if (!full) {
            return false;
        }
        appendFormatted(out, narrowFormat(s, "").c_str(), va_arg(args, double));
        return true;
    default:
        return false;
    }
}

// Walks the format once, sharing one argument list among all conversions. A null format gives an
// empty text.
std::u16string formatWide(const char16_t* format, va_list& args, bool full) {
    std::u16string out;
    for (const char16_t* p = format; p != nullptr && *p != 0;) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        const char16_t* start = p++;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        Spec spec;
        if (!parseSpec(p, args, &spec) || !appendConversion(out, spec, args, full)) {
            // p is already behind whatever was parsed, so this copies the exact source text, such
            // as "%5q", and the loop goes on after it.
            out.append(start, p);
        }
    }
    return out;
}

// Always terminates a usable buffer, and returns -1 if the text was cut. Five units need a count
// of 6; with 5, four are stored and the result is -1.
int copyOut(const std::u16string& text, char16_t* buffer, std::size_t count) {
    if (buffer == nullptr || count == 0) {
        return -1;
    }
    std::size_t n = text.size() < count ? text.size() : count - 1;
    text.copy(buffer, n);
    buffer[n] = 0;
    return n == text.size() ? static_cast<int>(n) : -1;
}

} // namespace

int swprintf(char16_t* buffer, std::size_t count, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::u16string text = formatWide(format, args, true);
    va_end(args);
    return copyOut(text, buffer, count);
}

// No buffer size is passed, so the caller must have room for the result, at most 1024 units with
// the terminator. Longer text is cut to 1023 beforehand, so it returns 1023 rather than the -1
// swprintf gives.
int wsprintfW(char16_t* buffer, const char16_t* format, ...) {
    constexpr std::size_t limit = 1024;
    va_list args;
    va_start(args, format);
    std::u16string text = formatWide(format, args, false);
    va_end(args);
    if (text.size() >= limit) {
        text.resize(limit - 1);
    }
    return copyOut(text, buffer, limit) < 0 ? -1 : static_cast<int>(text.size());
}
