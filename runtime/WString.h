// The runtime's one text type: a counted, zero-terminated string of 16-bit characters in
// a buffer that the string owns, plus the conversions between text and numbers. A text
// of at most one character lives inside the string itself (most values on the firing
// path carry an empty one); a longer one lives on the heap. Positions are 1-based,
// insertion indices 0-based; whatever lies outside the text is clamped. The buffer is
// never null and never shared: an empty string holds a single 0 character.
#pragma once

#include <cstdint>

class WString {
  public:
    WString() : text(local), count(0), local{0, 0} {}
    WString(const char16_t* text);
    // Exactly length characters of text, none of them 0.
    WString(const char16_t* text, std::int32_t length);
    WString(const WString& other) : text(local), count(0), local{0, 0} { assign(other); }
    // A move leaves the source a valid empty string.
    WString(WString&& other) noexcept;
    ~WString() {
        if (!isLocal()) {
            releaseHeapBuffer();
        }
    }

    WString& operator=(const WString& other) {
        assign(other);
        return *this;
    }
    WString& operator=(WString&& other) noexcept;

    const char16_t* chars() const { return text; }
    std::int32_t length() const { return count; }
    bool isEmpty() const { return count == 0; }

    // Reallocates only when the new text is longer than the current length.
    void assign(const char16_t* other);
    void assign(const WString& other) {
        // Most values on the firing path carry no text: their copies end here.
        if (other.count == 0) {
            text[0] = 0;
            count = 0;
            return;
        }
        assignText(other);
    }
    void append(const WString& other);
    // Removes count characters from 1-based position pos; a count of 0 or less removes one.
    void deleteRange(std::int32_t pos, std::int32_t count);
    // Inserts other before the 0-based index, clamped to the text.
    void insertAt(std::int32_t index, const WString& other);
    void replaceAll(const WString& pattern, const WString& replacement);
    // Cuts off and returns the text before the first separator, together with the
    // separator's first character. Without a separator returns a copy and changes nothing.
    WString splitFirst(const WString& separator);
    WString substring(std::int32_t pos, std::int32_t count) const;
    // The 1-based position of the first occurrence at or after from, or 0.
    std::int32_t find(const WString& pattern, std::int32_t from) const;

  private:
    // Characters, the terminator included, that fit inside the string: the space the
    // pointer's alignment leaves behind the count, so the string stays 16 bytes.
    static constexpr std::int32_t localCapacity = 2;

    bool isLocal() const { return text == local; }
    void releaseHeapBuffer();
    void assignText(const WString& other);
    // Gives a heap buffer back; the string then points at its own empty local text.
    void dropBuffer();
    // The text becomes first, then second, then third (any of them may lie in this
    // string's own buffer): in place inside the string when it fits, else in a new
    // buffer.
    void rebuild(const char16_t* first, std::int32_t firstCount, const char16_t* second,
                 std::int32_t secondCount, const char16_t* third, std::int32_t thirdCount);
    // Takes other's text; other is left empty.
    void takeFrom(WString& other);

    char16_t* text;
    std::int32_t count;
    char16_t local[localCapacity];
};

bool textEquals(const WString& a, const WString& b);
inline bool operator==(const WString& a, const WString& b) {
    return textEquals(a, b);
}
WString concat(const WString& a, const WString& b);
std::int32_t wideLength(const char16_t* text);
WString integerToText(std::int32_t n);
// Fixed notation with six decimals, trailing zeros trimmed down to one digit behind the
// point: 2.5 gives "2.5", 100 gives "100.0".
WString realToText(float x);
// The leading decimal integer; 0 without digits; clamped to the 32-bit range.
std::int32_t textToInteger(const WString& s);
// The leading real number of the whole text; 0.0 when nothing fits.
float textToReal(const WString& s);
// A heap copy of ANSI (UTF-8) text in wide characters; release it with heapRelease.
char16_t* narrowToWide(const char* text);
