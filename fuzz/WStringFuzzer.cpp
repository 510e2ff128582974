// Fuzzes the text type: the input is decoded into a short program of operations on three
// strings, each mirrored on a plain std::u16string model of the documented rules, and
// after every step the string's invariants and its agreement with the model are checked.
// The text/number conversions and the code-page calls are checked against the C library
// and against each other. Nothing here touches a window or a socket.
#include "fuzz/FuzzCheck.h"

#include "platform/core/CoreServices.h"
#include "runtime/WString.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using fuzz::pickPosition;
using fuzz::pickReal;
using fuzz::pickText;
using Model = std::u16string;

// Growth is skipped past this length, so that a program of appends stays fast.
constexpr std::size_t maxLength = 1024;

// WString is built from a zero-terminated pointer, so the model has to end there too: "ab", a zero
// and "cd" give "ab". Without a zero, find returns npos and the whole text is kept.
Model upToZero(const Model& text) {
    return text.substr(0, text.find(u'\0'));
}

void checkString(const WString& s, const Model& model) {
    FUZZ_CHECK(s.chars() != nullptr);
    // Checked before the length is used as an index, as a negative one would read ahead of the
    // buffer.
    FUZZ_CHECK(s.length() >= 0);
    FUZZ_CHECK(s.chars()[s.length()] == 0);
    FUZZ_CHECK(static_cast<std::size_t>(s.length()) == model.size());
    // Counted in bytes, two for a char16_t. The length check just above keeps this from reading
    // past a shorter string.
    FUZZ_CHECK(std::memcmp(s.chars(), model.data(), model.size() * 2) == 0);
    FUZZ_CHECK(s.isEmpty() == model.empty());
}

// ---- The documented rules on the model -------------------------------------------------

Model modelSubstring(const Model& m, std::int64_t pos, std::int64_t count) {
    const std::int64_t length = static_cast<std::int64_t>(m.size());
    // Positions start at 1. From "hello", position 4 with count 9 is cut to 2 characters and gives
    // "lo"; a count of 0 gives nothing and a negative one gives a single character.
    if (pos < 1 || pos > length || count == 0) {
        return Model();
    }
    if (count < 0) {
        count = 1;
    }
    count = std::min(count, length - pos + 1);
    return m.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count));
}

void modelDelete(Model& m, std::int64_t pos, std::int64_t count) {
    const std::int64_t length = static_cast<std::int64_t>(m.size());
    if (pos < 1 || pos > length) {
        return;
    }
    // Unlike in modelSubstring, a count of 0 removes one character. modelReplaceAll depends on
    // this when the pattern is empty.
    if (count <= 0) {
        count = 1;
    }
    count = std::min(count, length - pos + 1);
    m.erase(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count));
}

void modelInsert(Model& m, std::int64_t index, const Model& what) {
    // The index is the number of characters in front of the insertion, not a position from 1.
    // Values out of range go to the nearer end: -3 inserts at the front and 99 appends to a short
    // text.
    index = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(m.size()));
    m.insert(static_cast<std::size_t>(index), what);
}

std::int32_t modelFind(const Model& m, const Model& pattern, std::int64_t from) {
    if (from < 1) {
        from = 1; // no caller passes this; the string reads it as the start
    }
    // An empty pattern matches at the starting position, but not past the last character, so in an
    // empty text even the empty pattern gives 0.
    if (from > static_cast<std::int64_t>(m.size())) {
        return 0;
    }
    std::size_t hit = m.find(pattern, static_cast<std::size_t>(from - 1));
    return hit == Model::npos ? 0 : static_cast<std::int32_t>(hit + 1);
}

void modelReplaceAll(Model& m, const Model& pattern, const Model& with) {
    std::int32_t p = modelFind(m, pattern, 1);
    while (p > 0) {
        modelDelete(m, p, static_cast<std::int64_t>(pattern.size()));
        modelInsert(m, p - 1, with);
        // The search goes on behind the inserted text, so a replacement containing the pattern is
        // not replaced again: "aXb" with X to XX gives "aXXb" and resumes at position 4. With an
        // empty pattern a round removes one character, which ends the loop even if the replacement
        // is empty too.
        p = modelFind(m, pattern, p + static_cast<std::int64_t>(with.size()));
    }
}

Model modelSplitFirst(Model& m, const Model& separator) {
    std::int32_t p = modelFind(m, separator, 1);
    if (p == 0) {
        // Without a separator the whole text is the head and the source keeps its text as well.
        return m;
    }
    Model head = modelSubstring(m, 1, p - 1);
    // Removes the head and one character after it: "a,b" has p = 2, gives "a" and leaves "b". With
    // p = 1 the head is empty, since modelSubstring gives nothing for a count of 0.
    modelDelete(m, 1, p);
    return head;
}

bool isAscii(const Model& m) {
    for (char16_t c : m) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

// Cuts units down to char, so it is called for text that isAscii has accepted.
std::string narrow(const Model& m) {
    return std::string(m.begin(), m.end());
}

Model widen(const std::string& s) {
    return Model(s.begin(), s.end());
}

bool sameReal(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// ---- Conversions -----------------------------------------------------------------------

void checkIntegerText(std::int32_t n) {
    WString text = integerToText(n);
    checkString(text, widen(std::to_string(n)));
    // The way back must be exact for the whole range, INT32_MIN included, whose magnitude does not
    // fit in an int32_t.
    FUZZ_CHECK(textToInteger(text) == n);
}

void checkRealText(float x) {
    WString text = realToText(x);
    // The longest result, for the largest negative float, takes 47 characters: a sign, 39 digits,
    // the point and 6 decimals.
    char expected[64];
    int written = std::snprintf(expected, sizeof expected, "%f", static_cast<double>(x));
    FUZZ_CHECK(written > 0 && written < static_cast<int>(sizeof expected));
    int i = written - 1;
    // Drops trailing zeros but keeps one digit after the point: "2.500000" becomes "2.5" and
    // "3.000000" becomes "3.0".
    while (i > 0 && expected[i] == '0' && expected[i - 1] != '.') {
        expected[i--] = 0;
    }
    checkString(text, widen(expected));
    // "inf" and "nan" are no decimal number to the reading, which gives 0 for them.
    const float readBack = std::isfinite(x) ? static_cast<float>(std::atof(expected)) : 0.0f;
    // Compared with the value of the printed text and not with x, because six decimals lose small
    // numbers: 1e-7 is printed as "0.0" and reads back as 0.
    FUZZ_CHECK(sameReal(textToReal(text), readBack));
}

// textToInteger reads white space, one sign and digits, clamping to the 32-bit range.
std::int32_t modelTextToInteger(const Model& m) {
    std::size_t i = 0;
    while (i < m.size() && (m[i] == u' ' || (m[i] >= u'\t' && m[i] <= u'\r'))) {
        ++i;
    }
    // Noted before the index moves past the sign. A sign without digits leaves the magnitude at 0.
    bool negative = i < m.size() && m[i] == u'-';
    if (i < m.size() && (m[i] == u'-' || m[i] == u'+')) {
        ++i;
    }
    std::int64_t magnitude = 0;
    for (; i < m.size() && m[i] >= u'0' && m[i] <= u'9'; ++i) {
        // The cap keeps a long run of digits from overflowing 64 bits. It lies far beyond the
        // 32-bit range, so a capped number is still clamped to the right limit below.
        magnitude = std::min<std::int64_t>(magnitude * 10 + (m[i] - u'0'), 1LL << 40);
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The leading decimal number of an ASCII text as the reading takes it: white space, a
// sign, digits with at most one point (at least one digit), then an exponent only when it
// has digits. Hexadecimal, "inf" and "nan" are no number. Empty when there is none.
std::string modelDecimalPrefix(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r'))) {
        ++i;
    }
    const std::size_t start = i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        ++i;
    }
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." and "-."
    // are not.
    std::size_t digits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
    }
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
        }
    }
    if (digits == 0) {
        return std::string();
    }
    // The number ends here unless the exponent proves to have digits: "2e+" gives "2", while
    // "2e+3x" gives "2e+3". The text "0x1p3" ends after its first zero.
    std::size_t end = i;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '-' || t[j] == '+')) {
            ++j;
        }
        if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
            for (; j < t.size() && t[j] >= '0' && t[j] <= '9'; ++j) {
            }
            end = j;
        }
    }
    return t.substr(start, end - start);
}

void checkTextToNumber(const WString& s, const Model& m) {
    FUZZ_CHECK(textToInteger(s) == modelTextToInteger(m));
    float real = textToReal(s);
    if (isAscii(m)) {
        // atof sees just the prefix, because on the full text it would also accept hexadecimal,
        // "inf" and "nan".
        const std::string number = modelDecimalPrefix(narrow(m));
        const float expected =
            number.empty() ? 0.0f : static_cast<float>(std::atof(number.c_str()));
        FUZZ_CHECK(sameReal(real, expected));
    }
}

// Wide to ANSI with a fuzz-chosen count and buffer size, into a buffer of exactly that
// size so that any write past it is caught; then back again.
void checkCodePages(FuzzedDataProvider& in, const Model& wideText) {
    Model terminated = wideText + u'\0';
    const int units = static_cast<int>(terminated.size());
    // -1 asks for conversion up to the terminator, while 0 and -2 are counts that the call has to
    // refuse.
    int wideCount = in.ConsumeBool() ? -1 : in.ConsumeIntegralInRange<int>(-2, units);
    int needed =
        WideCharToMultiByte(CP_ACP, 0, terminated.data(), wideCount, nullptr, 0, nullptr, nullptr);
    if (wideCount == 0 || wideCount < -1) {
        FUZZ_CHECK(needed == 0);
        return;
    }
    FUZZ_CHECK(needed > 0 || wideCount > 0);
    // Covers buffers that are too small, exact and larger. Size 0 is left out because it asks for
    // the needed size instead of converting.
    int size = in.ConsumeIntegralInRange<int>(1, needed + 4);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    BOOL usedDefault = FALSE;
    int written = WideCharToMultiByte(CP_ACP, 0, terminated.data(), wideCount, bytes.data(), size,
                                      "?", &usedDefault);
    if (size < needed) {
        FUZZ_CHECK(written == 0);
        FUZZ_CHECK(bytes[0] == 0);
        FUZZ_CHECK(GetLastError() == ERROR_INSUFFICIENT_BUFFER);
        return;
    }
    FUZZ_CHECK(written == needed);
    if (wideCount == -1) {
        FUZZ_CHECK(bytes[static_cast<std::size_t>(written - 1)] == 0);
    }
    // Back to wide: the text returns, each lone surrogate as '?'.
    int back = MultiByteToWideChar(CP_ACP, 0, bytes.data(), written, nullptr, 0);
    // The way back passes the byte count instead of -1, since a conversion with an explicit wide
    // count need not end in a zero.
    FUZZ_CHECK(back > 0);
    std::vector<char16_t> wide(static_cast<std::size_t>(back));
    FUZZ_CHECK(MultiByteToWideChar(CP_ACP, 0, bytes.data(), written, wide.data(), back) == back);
    // With -1 the text stops at its first zero and includes it; with a count it is exactly that
    // many units, zeros inside included.
    Model original = wideCount == -1 ? upToZero(wideText) + u'\0'
                                     : terminated.substr(0, static_cast<std::size_t>(wideCount));
    Model expected;
    bool replaced = false;
    for (std::size_t i = 0; i < original.size(); ++i) {
        char16_t c = original[i];
        bool high = c >= 0xD800 && c <= 0xDBFF;
        bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < original.size() && original[i + 1] >= 0xDC00 &&
            original[i + 1] <= 0xDFFF) {
            expected += c;
            // Takes the second half of the pair too, so the loop does not meet it again as a lone
            // surrogate. If the count cuts a pair after its first half, the bounds test fails and
            // that half becomes '?'.
            expected += original[++i];
        } else if (high || low) {
            expected += u'?';
            replaced = true;
        } else {
            expected += c;
        }
    }
    FUZZ_CHECK(Model(wide.begin(), wide.end()) == expected);
    FUZZ_CHECK((usedDefault != FALSE) == replaced);
}

// Arbitrary bytes, valid UTF-8 or not, through narrowToWide and a buffer-size check.
void checkNarrowToWide(FuzzedDataProvider& in) {
    std::string bytes = in.ConsumeRandomLengthString(64);
    char16_t* wide = narrowToWide(bytes.c_str());
    FUZZ_CHECK(wide != nullptr);
    int needed = MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, nullptr, 0);
    FUZZ_CHECK(needed >= 1);
    // needed includes the terminator, which wcslen does not count.
    FUZZ_CHECK(wcslen(wide) == static_cast<std::size_t>(needed - 1));
    // The buffer from narrowToWide belongs to the caller and is given back after its last use.
    heapRelease(wide);

    int size = in.ConsumeIntegralInRange<int>(1, needed + 2);
    std::vector<char16_t> buffer(static_cast<std::size_t>(size));
    int written = MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), -1, buffer.data(), size);
    if (size < needed) {
        // A buffer that is too small must hold an empty text, not a part of the result.
        FUZZ_CHECK(written == 0 && buffer[0] == 0);
    } else {
        FUZZ_CHECK(written == needed && buffer[static_cast<std::size_t>(needed - 1)] == 0);
    }
}

// ---- The program -----------------------------------------------------------------------

struct Machine {
    // s[n] and m[n] hold the same text between steps, so a case that changes one of them has to
    // change the other in the same way.
    WString s[3];
    Model m[3];

    void store(int k, WString&& value, Model&& model) {
        s[k] = std::move(value);
        m[k] = std::move(model);
    }
};

void step(Machine& vm, FuzzedDataProvider& in) {
    // The three slots are drawn independently and may coincide, so operations also run with a
    // string as its own argument or with the result stored over a source.
    const int op = in.ConsumeIntegralInRange<int>(0, 18);
    const int i = in.ConsumeIntegralInRange<int>(0, 2);
    const int j = in.ConsumeIntegralInRange<int>(0, 2);
    const int k = in.ConsumeIntegralInRange<int>(0, 2);
    WString& s = vm.s[i];
    Model& m = vm.m[i];
    switch (op) {
    case 0: {
        Model text = pickText(in, 24);
        vm.store(i, WString(text.c_str()), upToZero(text));
        break;
    }
    case 1: {
        Model text = pickText(in, 24);
        s.assign(text.c_str());
        m = upToZero(text);
        break;
    }
    case 2: // j may be i: assigning a string to itself
        s.assign(vm.s[j]);
        m = Model(vm.m[j]);
        break;
    case 3:
        if (m.size() + vm.m[j].size() <= maxLength) {
            // Copied first because j may be i. The model then works from the old text, while the
            // string itself is handed its own buffer and has to cope.
            Model tail = vm.m[j];
            s.append(vm.s[j]);
            m += tail;
        }
        break;
    case 4: {
        std::int32_t pos = pickPosition(in);
        std::int32_t count = pickPosition(in);
        s.deleteRange(pos, count);
        modelDelete(m, pos, count);
        break;
    }
    case 5:
        if (m.size() + vm.m[j].size() <= maxLength) {
            std::int32_t index = pickPosition(in);
            Model what = vm.m[j];
            s.insertAt(index, vm.s[j]);
            modelInsert(m, index, what);
        }
        break;
    case 6: {
        // An empty pattern replaces every character, so the result can grow fast.
        Model pattern = vm.m[j];
        Model with = vm.m[k];
        // A match uses up at least one character, so this product bounds the length of the result.
        // It may exceed maxLength; the growing cases then skip that string.
        if (m.size() * std::max<std::size_t>(with.size(), 1) <= 4 * maxLength) {
            s.replaceAll(vm.s[j], vm.s[k]);
            modelReplaceAll(m, pattern, with);
        }
        break;
    }
    case 7: {
        // Kept apart because with j equal to i the split changes the separator's own slot.
        Model separator = vm.m[j];
        WString head = s.splitFirst(vm.s[j]);
        Model expected = modelSplitFirst(m, separator);
        checkString(head, expected);
        // Stored last, as k may be i, in which case the head takes the place of the remainder.
        vm.store(k, std::move(head), std::move(expected));
        break;
    }
    case 8: {
        std::int32_t pos = pickPosition(in);
        std::int32_t count = pickPosition(in);
        WString part = s.substring(pos, count);
        Model expected = modelSubstring(m, pos, count);
        checkString(part, expected);
        vm.store(k, std::move(part), std::move(expected));
        break;
    }
    case 9: {
        std::int32_t from = pickPosition(in);
        FUZZ_CHECK(s.find(vm.s[j], from) == modelFind(m, vm.m[j], from));
        break;
    }
    case 10:
        if (m.size() + vm.m[j].size() <= maxLength) {
            WString joined = concat(s, vm.s[j]);
            vm.store(k, std::move(joined), m + vm.m[j]);
        }
        break;
    case 11: {
        WString copy(s);
        WString moved(std::move(copy));
        // A string that was moved from must still be a valid, empty, terminated text.
        checkString(copy, Model());
        // store moves its arguments, so the model is copied to leave slot i intact.
        Model model = m;
        vm.store(k, std::move(moved), std::move(model));
        break;
    }
    case 12:
        FUZZ_CHECK(textEquals(s, vm.s[j]) == (m == vm.m[j]));
        break;
    case 13:
        checkIntegerText(in.ConsumeIntegral<std::int32_t>());
        break;
    case 14:
        checkRealText(pickReal(in));
        break;
    case 15:
        checkTextToNumber(s, m);
        break;
    case 16:
        checkCodePages(in, pickText(in, 24));
        break;
    case 17:
        checkCodePages(in, m);
        break;
    case 18:
        checkNarrowToWide(in);
        break;
    }
    // All three slots are checked, not just the one operated on, so a step that damages another
    // string is caught at once.
    for (int n = 0; n < 3; ++n) {
        checkString(vm.s[n], vm.m[n]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // A new machine for an input, so a failure depends on that input alone and can be replayed.
    Machine vm;
    for (int steps = 0; steps < 64 && in.remaining_bytes() > 0; ++steps) {
        step(vm, in);
    }
    return 0;
}
