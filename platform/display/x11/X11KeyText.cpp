// Lock makes the symbol upper case whatever the key's type says, and Control makes a
// one-byte text a control character ('@'..'~' and space to & 0x1F, '2' to NUL, '3'..'7'
// to ESC..US, '8' to DEL, '/' to US) and any longer text none, as XLookupString does.
#include "platform/display/x11/X11KeyText.h"

#include "platform/core/Utf.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// One row maps a symbol to its character. Sixteen bits hold the symbol because keySymCharacter
// turns away larger values before it searches the table.
struct KeySymCharacter {
    std::uint16_t keySym;
    char32_t character;
};

// Rows must stay in ascending keySym order: keySymCharacter does a binary search, and a misplaced
// row could hide itself or others.
constexpr KeySymCharacter legacyCharacters[] = {
#include "X11KeySymTable.inc"
};

constexpr KeySym firstUnicodeKeySym = 0x1000000;

// A dead key alone types its accent, as the spacing symbol of the same name.
KeySym spacingAccent(KeySym dead) {
    switch (dead) {
    case XK_dead_grave:
        return XK_grave;
    case XK_dead_acute:
        return XK_acute;
    case XK_dead_circumflex:
        return XK_asciicircum;
    case XK_dead_tilde:
        return XK_asciitilde;
    case XK_dead_macron:
        return XK_macron;
    case XK_dead_breve:
        return XK_breve;
    case XK_dead_abovedot:
        return XK_abovedot;
    case XK_dead_diaeresis:
        return XK_diaeresis;
    case XK_dead_abovering:
        return XK_degree;
    case XK_dead_doubleacute:
        return XK_doubleacute;
    case XK_dead_caron:
        return XK_caron;
    case XK_dead_cedilla:
        return XK_cedilla;
    case XK_dead_ogonek:
        return XK_ogonek;
    case XK_dead_iota:
        return XK_Greek_iota;
    case XK_dead_voiced_sound:
        return XK_voicedsound;
    case XK_dead_semivoiced_sound:
        return XK_semivoicedsound;
    default:
        // Other symbols pass through unchanged, so the caller need not test for a dead key first.
        return dead;
    }
}

// The function and keypad keys that type ASCII: the low seven bits of their symbol
// (KP_Space's are NUL; it types a space).
bool typesAscii(KeySym symbol) {
    switch (symbol) {
    case XK_BackSpace:
    case XK_Tab:
    case XK_Linefeed:
    case XK_Clear:
    case XK_Return:
    case XK_Escape:
    case XK_Delete:
    case XK_KP_Tab:
    case XK_KP_Enter:
    case XK_KP_Equal:
        return true;
    default:
        // This range is contiguous, from 0xFFAA to 0xFFB9, so the low seven bits run from '*'
        // (0x2A) to '9' (0x39).
        return symbol >= XK_KP_Multiply && symbol <= XK_KP_9;
    }
}

char toControl(char c) {
    // Both letter cases give the same control: 'a' (0x61) and 'A' (0x41) become 1. DEL is left out
    // of the range and stays DEL.
    if ((c >= '@' && c < '\177') || c == ' ') {
        return static_cast<char>(c & 0x1F);
    }
    if (c == '2') {
        return '\0';
    }
    if (c >= '3' && c <= '7') {
        return static_cast<char>(c - '3' + '\033');
    }
    if (c == '8') {
        return '\177';
    }
    return c == '/' ? '\037' : c;
}

} // namespace

// Zero means the symbol types nothing.
char32_t keySymCharacter(KeySym symbol) {
    symbol = spacingAccent(symbol);
    // Latin-1 symbols equal their code points. NoSymbol is 0 and so comes out as no character.
    if (symbol < 0x100) {
        return static_cast<char32_t>(symbol);
    }
    if (symbol == XK_KP_Space) {
        return U' ';
    }
    if (typesAscii(symbol)) {
        return static_cast<char32_t>(symbol & 0x7F);
    }
    // Unicode symbols carry the code point as an offset: 0x10020AC gives U+20AC. Surrogates give
    // 0, as they are not characters that UTF-8 can encode.
    if (symbol > firstUnicodeKeySym && symbol <= firstUnicodeKeySym + 0x10FFFF) {
        const auto character = static_cast<char32_t>(symbol - firstUnicodeKeySym);
        return character >= 0xD800 && character <= 0xDFFF ? 0 : character;
    }
    if (symbol > 0xFFFF) {
        return 0;
    }
    const auto found = std::lower_bound(
        std::begin(legacyCharacters), std::end(legacyCharacters), symbol,
        [](const KeySymCharacter& row, KeySym wanted) { return row.keySym < wanted; });
    // lower_bound stops at the first row not below the symbol, which may belong to another symbol,
    // so equality is checked too.
    return found != std::end(legacyCharacters) && found->keySym == symbol ? found->character : 0;
}

std::string keySymText(KeySym symbol, unsigned int state) {
    const char32_t character = keySymCharacter(symbol);
    if (character == 0) {
        return {};
    }
    std::string text;
    appendUtf8(text, character);
    if ((state & ControlMask) != 0) {
        // The size is in UTF-8 bytes, so Control with U+00E9, two bytes long, types nothing.
        if (text.size() != 1) {
            return {};
        }
        // The result may be a one-byte string holding NUL, as for Control+2, which is different
        // from empty text.
        text[0] = toControl(text[0]);
    }
    return text;
}

KeySym keyEventSymbol(const XKeyEvent& event) {
    KeySym symbol = NoSymbol;
    unsigned int consumed = 0;
    if (!XkbLookupKeySym(event.display, static_cast<KeyCode>(event.keycode), event.state, &consumed,
                         &symbol)) {
        return NoSymbol;
    }
    if ((event.state & LockMask) != 0) {
        KeySym lower = NoSymbol;
        // The upper-case form replaces symbol; one without case stays as it is.
        XConvertCase(symbol, &lower, &symbol);
    }
    return symbol;
}

std::string keyEventText(const XKeyEvent& event, KeySym& keySym) {
    // The caller gets the symbol even when the text is empty.
    keySym = keyEventSymbol(event);
    return keySym == NoSymbol ? std::string() : keySymText(keySym, event.state);
}
