// Scanning the pattern and filling in the arguments. Where inserted texts are skipped,
// the text is the pattern's pieces and the arguments' texts in order, written once into
// a builder. Where they are scanned again, the text is edited in place: positions are
// 1-based and the length is taken afresh at every test, because it changes while it is
// scanned.
// Each placeholder reads its argument when it is reached, so an unconnected one takes
// the incoming data only if no earlier placeholder has consumed it.
#include "elements/TextFormatter.h"

#include "runtime/Dispatch.h"
#include "runtime/OperandReaders.h"
#include "runtime/TextBuilder.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

char16_t charAt(const WString& s, std::int32_t pos) {
    return s.chars()[pos - 1];
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A number too large for 32 bits sticks just above the largest, so that it counts as
// greater than any argument count.
constexpr std::int64_t tooLarge = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

// Reads the digits from pos on, leaving pos behind them.
std::int64_t readNumber(const WString& s, std::int32_t& pos) {
    std::int64_t n = 0;
    while (pos <= s.length() && isDigit(charAt(s, pos))) {
        n = std::min(n * 10 + (charAt(s, pos) - u'0'), tooLarge);
        ++pos;
    }
    return n;
}

} // namespace

TextFormatter::~TextFormatter() {
    delete[] argumentSources;
}

void TextFormatter::setArgumentCount(std::int32_t n) {
    const std::int32_t count = std::max(n, 0);
    delete[] argumentSources;
    argumentSources = count > 0 ? new const Link*[count]() : nullptr;
    argumentCount = count;
}

void TextFormatter::expand(WString& s, DataValue* incoming) const {
    const bool rescan = skipInserted != 1;
    // While re-scanning, pos up to nestedEnd is inserted text: a placeholder that starts
    // there nests.
    std::int32_t nestedEnd = 0;
    std::int64_t nestedBytes = 0;
    std::int32_t pos = 1;
    while (pos < s.length()) {
        if (charAt(s, pos) != u'%') {
            ++pos;
            continue;
        }
        const std::int32_t mark = pos++;
        if (charAt(s, pos) == u'%') {
            // pos now stands behind the remaining sign, so it starts no placeholder.
            s.deleteRange(mark, 1);
            nestedEnd -= mark < nestedEnd ? 1 : 0;
            continue;
        }
        const std::int64_t n = readNumber(s, pos);
        if (n <= 0 || n > argumentCount) {
            continue;
        }
        const Link* source = argumentSources ? argumentSources[n - 1] : nullptr;
        const WString arg = readString(incoming, source, WString());
        const std::int32_t placeholderLength = pos - mark;
        if (rescan) {
            if (mark < nestedEnd) {
                nestedBytes += std::int64_t{arg.length()} * std::int64_t{sizeof(char16_t)};
                if (nestedBytes > maxNestedInsertionBytes) {
                    // The budget is spent: the rest of the text stays as it stands.
                    return;
                }
                nestedEnd += arg.length() - placeholderLength;
            }
            nestedEnd = std::max(nestedEnd, mark + arg.length());
        }
        s.deleteRange(mark, placeholderLength);
        s.insertAt(mark - 1, arg);
        pos = rescan ? mark : mark + arg.length();
    }
}

WString TextFormatter::expandInOnePass(DataValue* incoming) const {
    const char16_t* p = pattern.chars();
    const std::int32_t length = pattern.length();
    TextBuilder out;
    // 0-based here; as in expand, the last character starts nothing.
    std::int32_t i = 0;
    while (i < length - 1) {
        if (p[i] != u'%') {
            // The run up to the next sign, which may be the last character.
            const std::int32_t start = i;
            while (i < length - 1 && p[i] != u'%') {
                ++i;
            }
            out.append(p + start, i - start);
            continue;
        }
        const std::int32_t mark = i++;
        if (p[i] == u'%') {
            out.append(p[i++]);
            continue;
        }
        std::int64_t n = 0;
        for (; i < length && isDigit(p[i]); ++i) {
            n = std::min(n * 10 + (p[i] - u'0'), tooLarge);
        }
        if (n <= 0 || n > argumentCount) {
            out.append(p + mark, i - mark);
            continue;
        }
        const Link* source = argumentSources ? argumentSources[n - 1] : nullptr;
        if (source != nullptr) {
            out.appendValue(readValue(incoming, source, nullptr));
        } else if (incoming != nullptr) {
            // The incoming data is read where it lies and then consumed, as readValue
            // would take it.
            out.appendValue(*incoming);
            incoming->setKindByte(0);
        }
    }
    out.append(p + i, length - i);
    return out.text();
}

void TextFormatter::format(void* target, DataValue* incoming, std::uint16_t) {
    const TextFormatter* self = static_cast<TextFormatter*>(target);
    if (self->argumentCount > 0 && self->skipInserted == 1) {
        tailString(incoming, self->onText, self->expandInOnePass(incoming));
        return;
    }
    WString s(self->pattern);
    if (self->argumentCount > 0) {
        self->expand(s, incoming);
    }
    tailString(incoming, self->onText, std::move(s));
}
