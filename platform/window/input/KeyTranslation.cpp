// One table lookup per key; keys that give no character (arrows, function keys,
// modifiers) answer 0 so that no WM_CHAR is made for them.
#include "platform/window/input/KeyTranslation.h"

namespace {

struct Punctuation {
    UINT key;
    char16_t plain;
    char16_t shifted;
};

// The number pad operators repeat the same sign in both columns, so Shift does not change them.
constexpr Punctuation punctuation[] = {
    {VK_OEM_1, u';', u':'},     {VK_OEM_PLUS, u'=', u'+'},   {VK_OEM_COMMA, u',', u'<'},
    {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},
    {VK_OEM_3, u'`', u'~'},     {VK_OEM_4, u'[', u'{'},      {VK_OEM_5, u'\\', u'|'},
    {VK_OEM_6, u']', u'}'},     {VK_OEM_7, u'\'', u'"'},     {VK_MULTIPLY, u'*', u'*'},
    {VK_ADD, u'+', u'+'},       {VK_SUBTRACT, u'-', u'-'},   {VK_DECIMAL, u'.', u'.'},
    {VK_DIVIDE, u'/', u'/'},
};

// Indexed by the digit's value, so the string starts with the sign over 0: key '2' with Shift
// reads index 2, '@'.
constexpr char16_t shiftedDigits[] = u")!@#$%^&*(";

} // namespace

// The order of the tests matters: letters come before the general Control test because they alone
// give a character with Control held. Ctrl+C is 67 - 65 + 1 = 3, while Ctrl+1 or Ctrl+Space gives
// 0.
char16_t characterForKey(UINT key, bool shift, bool control, bool capsLock) {
    if (key >= 'A' && key <= 'Z') {
        if (control) {
            return static_cast<char16_t>(key - 'A' + 1);
        }
        // Shift and Caps Lock cancel each other, so both together give a small letter; adding 32
        // turns 'A' (65) into 'a' (97).
        bool upper = shift != capsLock;
        return static_cast<char16_t>(upper ? key : key + 32);
    }
    if (control) {
        return 0;
    }
    if (key >= '0' && key <= '9') {
        return shift ? shiftedDigits[key - '0'] : static_cast<char16_t>(key);
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        return static_cast<char16_t>(u'0' + (key - VK_NUMPAD0));
    }
    switch (key) {
    case VK_SPACE:
        return u' ';
    case VK_RETURN:
        return u'\r';
    case VK_TAB:
        return u'\t';
    case VK_BACK:
        return 8;
    case VK_ESCAPE:
        return 27;
    default:
        break;
    }
    for (const Punctuation& p : punctuation) {
        if (p.key == key) {
            return shift ? p.shifted : p.plain;
        }
    }
    return 0;
}
