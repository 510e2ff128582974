// Builds a text from a pattern with numbered placeholders %1 to %N and hands it to
// onText by tail firing. Argument n comes from the n-th argument source, or from the
// incoming data when that source is not connected; a doubled percent sign stands for
// one. Placeholders that fit no argument stay as they stand.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"
#include "runtime/WString.h"

#include <cstdint>

class TextFormatter {
  public:
    // With skipInserted other than 1, inserted texts are scanned again, and a placeholder
    // found inside inserted text nests. An argument that keeps yielding its own
    // placeholder would nest for ever, so the text that nested insertions add is bounded
    // per format call; placeholders of the pattern itself and their arguments are not.
    static constexpr std::int64_t maxNestedInsertionBytes = 64 * 1024;

    std::int32_t argumentCount = 0;
    // Entry n - 1 serves placeholder n; a null entry is an unconnected argument.
    const Link** argumentSources = nullptr;
    WString pattern;
    // 1: scanning resumes behind each inserted text; otherwise at its start.
    std::uint8_t skipInserted = 0;
    const Link* onText = nullptr;

    TextFormatter() = default;
    ~TextFormatter();
    TextFormatter(const TextFormatter&) = delete;
    TextFormatter& operator=(const TextFormatter&) = delete;

    // A new array of n null argument sources (none for n below 1).
    void setArgumentCount(std::int32_t n);

    static void format(void* target, DataValue* incoming, std::uint16_t index);

  private:
    // Re-scanning inserted texts: the text is edited in place.
    void expand(WString& s, DataValue* incoming) const;
    // Skipping inserted texts: the pattern is read once and the text built beside it.
    WString expandInOnePass(DataValue* incoming) const;
};
