// The filter is a rule about control characters only; every printable character passes.
#include "platform/display/TypedCharacters.h"

bool typedCharacter(char16_t c, bool controlDown) {
    if (c == 0x08 && controlDown) {
        return false;
    }
    return c != 0x7F && c != 0;
}
