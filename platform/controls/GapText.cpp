// The gap moves to each replacement; growing doubles the buffer, so a run of insertions
// at one place costs amortised constant time per character.
#include "platform/controls/GapText.h"

#include <algorithm>
#include <cstring>

// Keeps the text in two pieces, before gapStart and from gapEnd on, with free room between. A
// replacement moves the gap to its place, widens it over the removed characters, grows it if
// needed and fills it from the front.
void GapText::moveGap(std::size_t position) {
    if (position < gapStart) {
        std::size_t n = gapStart - position;
        // The ranges overlap when n exceeds the gap's length, hence memmove.
        std::memmove(&buffer[gapEnd - n], &buffer[position], n * sizeof(char16_t));
        gapStart -= n;
        gapEnd -= n;
    } else if (position > gapStart) {
        std::size_t n = position - gapStart;
        std::memmove(&buffer[gapStart], &buffer[gapEnd], n * sizeof(char16_t));
        gapStart += n;
        gapEnd += n;
    }
}

void GapText::reserveGap(std::size_t count) {
    if (gapLength() >= count) {
        return;
    }
    std::size_t tail = buffer.size() - gapEnd;
    // The second term leaves 64 spare places after the insertion: an empty buffer taking 5
    // characters grows to 69.
    std::size_t grown = std::max(buffer.size() * 2, size() + count + 64);
    std::vector<char16_t> bigger(grown);
    std::copy(buffer.begin(), buffer.begin() + gapStart, bigger.begin());
    std::copy(buffer.end() - tail, buffer.end(), bigger.end() - tail);
    gapEnd = grown - tail;
    buffer.swap(bigger);
}

void GapText::replace(std::size_t from, std::size_t to, const char16_t* text, std::size_t count) {
    moveGap(from);
    // Needs the gap to start at from already, and comes before reserveGap so that the freed room
    // counts.
    gapEnd += to - from; // the replaced characters join the gap
    reserveGap(count);
    std::copy(text, text + count, buffer.begin() + gapStart);
    gapStart += count;
}

void GapText::copy(std::size_t from, std::size_t count, char16_t* out) const {
    std::size_t end = from + count;
    // With gapStart 4, copying 5 from 2 takes 2 before the gap and 3 after it.
    std::size_t front = from < gapStart ? std::min(end, gapStart) - from : 0;
    if (front) {
        std::memcpy(out, &buffer[from], front * sizeof(char16_t));
    }
    std::size_t rest = count - front;
    if (rest) {
        std::memcpy(out + front, &buffer[from + front + gapLength()], rest * sizeof(char16_t));
    }
}
