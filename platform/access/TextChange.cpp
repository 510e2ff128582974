// The common start and end of the two texts bound the change; a pure insertion or removal
// then slides back over characters that repeat at its end, to a line start if it reaches one.
#include "platform/access/TextChange.h"

#include <algorithm>

namespace assistive {

TextChange changeBetween(const std::u32string& before, const std::u32string& now) {
    const std::size_t shorter = std::min(before.size(), now.size());
    std::size_t head = 0;
    while (head < shorter && before[head] == now[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) {
        ++tail;
    }
    TextChange change{head, before.size() - head - tail, now.size() - head - tail};
    if (change.removed == 0 || change.inserted == 0) {
        const std::u32string& text = change.inserted > 0 ? now : before;
        const std::size_t span = change.inserted + change.removed;
        while (span > 0 && change.at > 0 && text[change.at - 1] != U'\n' &&
               text[change.at - 1] == text[change.at + span - 1]) {
            --change.at;
        }
    }
    return change;
}

} // namespace assistive
