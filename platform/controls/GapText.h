// The characters of an edit control, kept in a gap buffer: a replacement where the last
// one ended (typing, or a log that always inserts at the top or always at the end) costs
// only the characters it adds. Knows nothing of lines; LineIndex keeps those.
#pragma once

#include <cstddef>
#include <vector>

class GapText {
  public:
    std::size_t size() const { return buffer.size() - gapLength(); }
    char16_t at(std::size_t index) const {
        return index < gapStart ? buffer[index] : buffer[index + gapLength()];
    }
    // Replaces the characters [from, to) with count characters; the range must lie in
    // the text (from <= to <= size()).
    void replace(std::size_t from, std::size_t to, const char16_t* text, std::size_t count);
    // Copies the characters [from, from + count) into out; the range must lie in the text.
    void copy(std::size_t from, std::size_t count, char16_t* out) const;

  private:
    std::size_t gapLength() const { return gapEnd - gapStart; }
    void moveGap(std::size_t position);
    void reserveGap(std::size_t count);

    std::vector<char16_t> buffer;
    std::size_t gapStart = 0;
    std::size_t gapEnd = 0;
};
