// A run of UTF-16 text turned into the UTF-8 that pango lays out, with the byte offset
// of every UTF-16 position, so that per-character extents can be asked for by the
// caller's indices. A lone surrogate or a NUL becomes U+FFFD (the encoding is in
// platform/core/Utf.h).
#pragma once

#include <string>
#include <vector>

class Utf8Run {
  public:
    Utf8Run(const char16_t* text, std::size_t count);

    const std::string& bytes() const { return utf8; }
    // Byte offset of UTF-16 position i (0..count). The inside of a surrogate pair maps to
    // the end of the pair, so a prefix never splits a character.
    int byteAt(std::size_t i) const { return offsets[i]; }
    std::size_t units() const { return offsets.size() - 1; }
    // The units from..to (from <= to <= units()) as a run of their own.
    Utf8Run slice(std::size_t from, std::size_t to) const;

  private:
    Utf8Run() = default;

    std::vector<int> offsets; // before utf8: the encoder fills it while utf8 is made
    std::string utf8;
};
