// The edit boxes and the log as AtkText and AtkEditableText. Reads go to the control
// through its messages (WM_GETTEXT, EM_GETSEL); changes are posted to it as the messages
// a person's typing and editing make (EM_SETSEL, WM_CHAR, WM_CLEAR, WM_PASTE), so the
// loop delivers them in order and the program reacts as it does to the keyboard, never
// from inside the bridge or while the program waits. Offsets are in characters.
#include "platform/access/AccessibleWindow.h"

#include "platform/access/WindowReading.h"
#include "platform/controls/CommonControls.h"
#include "platform/core/Utf.h"
#include "platform/window/WindowServices.h"

#include <algorithm>

// Answers each read from a fresh Snapshot of the control, held both as UTF-16 units and as
// characters, with nothing kept between calls. The units turn the control's positions into ATK's
// offsets and back, and the characters supply counts and slices. An edit posts a selection worked
// out from such a snapshot and then the message that acts on it, so it returns before the control
// has changed. The state set extends the base accessible's with what the edit's style says.
struct TolvanAccessibleText {
    TolvanAccessible parent;
};
struct TolvanAccessibleTextClass {
    TolvanAccessibleClass parent;
};

namespace {

// Takes a gpointer so that AtkText, AtkEditableText and AtkObject callers can share it. Null means
// the window is forgotten or destroyed; readers then see empty text and setters do nothing.
HWND editOf(gpointer object) {
    HWND window = assistive::windowOf(ATK_OBJECT(object));
    return window != nullptr && IsWindow(window) ? window : nullptr;
}

// One reading of the text in two forms. A character outside the 16-bit range takes two units but
// is one character, so offsets cannot pass between the control and ATK unconverted.
struct Snapshot {
    std::u16string units;
    std::u32string characters;
};

Snapshot snapshotOf(HWND window) {
    Snapshot s;
    if (window != nullptr) {
        s.units = assistive::textOf(window);
        s.characters = assistive::charactersOf(s.units);
    }
    return s;
}

// Counts characters, not units, since the result is compared with ATK's offsets.
long countOf(const Snapshot& s) {
    return static_cast<long>(s.characters.size());
}

// The selection in characters (start == end: the caret).
void selectionOf(HWND window, const Snapshot& s, long& start, long& end) {
    DWORD from = 0, to = 0;
    // The two pointers receive full 32-bit positions; the message's packed return value has only
    // 16 bits for each.
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    // The positions count units, so s must be a reading of this same window with its present text.
    start = assistive::characterOffset(s.units, static_cast<long>(from));
    end = assistive::characterOffset(s.units, static_cast<long>(to));
}

// Offsets are converted now, against s, though the message is handled later: they refer to the
// text as it was read. Equal offsets place the caret.
void postSelection(HWND window, const Snapshot& s, long start, long end) {
    PostMessageW(window, EM_SETSEL, static_cast<WPARAM>(assistive::unitOffset(s.units, start)),
                 static_cast<LPARAM>(assistive::unitOffset(s.units, end)));
}

// Control characters, tabs and line breaks separate words as the space does; punctuation counts as
// part of its word.
bool isWordCharacter(char32_t c) {
    return c > u' ' && c != 0x3000;
}

// The range of the unit of the granularity around offset.
void rangeAround(const std::u32string& text, long offset, AtkTextGranularity granularity,
                 long& start, long& end) {
    const long size = static_cast<long>(text.size());
    // An offset equal to the size is kept, as a caret may stand there; the loops below test their
    // bounds before they index.
    offset = std::clamp(offset, 0L, size);
    start = end = offset;
    switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
        // At the end of the text this leaves an empty range.
        end = std::min(offset + 1, size);
        return;
    // In "ab  cd", offsets 1 and 2 both give 0 to 4: back to the a, forward over the b and then
    // over both spaces.
    case ATK_TEXT_GRANULARITY_WORD:
        // From the word's start to the next word's start.
        while (start > 0 && isWordCharacter(text[start - 1])) {
            --start;
        }
        while (end < size && isWordCharacter(text[end])) {
            ++end;
        }
        // The separators belong to the word before them, so the end of one range is where the next
        // word begins.
        while (end < size && !isWordCharacter(text[end])) {
            ++end;
        }
        return;
    default:
        // A line, its line break included: the log's lines and a sentence alike.
        while (start > 0 && text[start - 1] != U'\n') {
            --start;
        }
        while (end < size && text[end] != U'\n') {
            ++end;
        }
        // The last line has no break to take in, so the end is held at the size. In "ab\ncd",
        // offset 1 gives 0 to 3 and offset 4 gives 3 to 5.
        end = std::min(end + 1, size);
        return;
    }
}

// The copy is made with g_strdup because ATK's callers release the string with g_free.
gchar* stringOf(const std::u32string& text, long start, long end) {
    return g_strdup(assistive::utf8Slice(text, start, end).c_str());
}

// ---- AtkText ----------------------------------------------------------------------------

gchar* getText(AtkText* text, gint start, gint end) {
    return stringOf(snapshotOf(editOf(text)).characters, start, end);
}

gint characterCount(AtkText* text) {
    return static_cast<gint>(countOf(snapshotOf(editOf(text))));
}

gunichar characterAt(AtkText* text, gint offset) {
    const Snapshot s = snapshotOf(editOf(text));
    return offset >= 0 && offset < countOf(s) ? s.characters[static_cast<std::size_t>(offset)] : 0;
}

// A selection reports its end as the caret, since EM_GETSEL does not tell which end the caret is
// at. The -1 for a dead window is what removeSelection tests for.
gint caretOffset(AtkText* text) {
    HWND window = editOf(text);
    if (window == nullptr) {
        return -1;
    }
    long start = 0, end = 0;
    selectionOf(window, snapshotOf(window), start, end);
    return static_cast<gint>(end);
}

// TRUE means that a live window was found and the move was posted; a caretOffset call made before
// the loop runs can still give the old place.
gboolean setCaret(AtkText* text, gint offset) {
    HWND window = editOf(text);
    if (window == nullptr) {
        return FALSE;
    }
    postSelection(window, snapshotOf(window), offset, offset);
    return TRUE;
}

// An edit control has one selection at most, so a bare caret counts as 0 and a stretch of text as
// 1.
gint selectionCount(AtkText* text) {
    HWND window = editOf(text);
    if (window == nullptr) {
        return 0;
    }
    long start = 0, end = 0;
    selectionOf(window, snapshotOf(window), start, end);
    return start != end ? 1 : 0;
}

// The outputs are set before the first test, so a refused call still hands back the empty range 0
// to 0 along with null.
gchar* getSelection(AtkText* text, gint number, gint* start, gint* end) {
    *start = *end = 0;
    HWND window = editOf(text);
    if (window == nullptr || number != 0) {
        return nullptr;
    }
    const Snapshot s = snapshotOf(window);
    long from = 0, to = 0;
    selectionOf(window, s, from, to);
    *start = static_cast<gint>(from);
    *end = static_cast<gint>(to);
    return stringOf(s.characters, from, to);
}

gboolean setSelection(AtkText* text, gint number, gint start, gint end) {
    HWND window = editOf(text);
    if (window == nullptr || number != 0) {
        return FALSE;
    }
    postSelection(window, snapshotOf(window), start, end);
    return TRUE;
}

// Refused while text is selected, because EM_SETSEL would replace that selection instead of adding
// to it. For a dead window the count is 0 and setSelection does the refusing.
gboolean addSelection(AtkText* text, gint start, gint end) {
    return selectionCount(text) == 0 ? setSelection(text, 0, start, end) : FALSE;
}

// Drops the selection by collapsing it to its end; the text itself stays.
gboolean removeSelection(AtkText* text, gint number) {
    const gint caret = caretOffset(text);
    return number == 0 && caret >= 0 ? setSelection(text, 0, caret, caret) : FALSE;
}

// A dead window has an empty snapshot, which gives the range 0 to 0.
gchar* stringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                      gint* end) {
    const Snapshot s = snapshotOf(editOf(text));
    long from = 0, to = 0;
    rangeAround(s.characters, offset, granularity, from, to);
    *start = static_cast<gint>(from);
    *end = static_cast<gint>(to);
    return stringOf(s.characters, from, to);
}

// Lets the older boundary call share stringAtOffset. Both word boundaries give the same range,
// from a word's start to the next one's; sentence boundaries are answered with the line.
AtkTextGranularity granularityOf(AtkTextBoundary boundary) {
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
        return ATK_TEXT_GRANULARITY_CHAR;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END:
        return ATK_TEXT_GRANULARITY_WORD;
    default:
        return ATK_TEXT_GRANULARITY_LINE;
    }
}

gchar* textAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return stringAtOffset(text, offset, granularityOf(boundary), start, end);
}

void textInit(AtkTextIface* iface) {
    iface->get_text = getText;
    iface->get_character_count = characterCount;
    iface->get_character_at_offset = characterAt;
    iface->get_caret_offset = caretOffset;
    iface->set_caret_offset = setCaret;
    iface->get_n_selections = selectionCount;
    iface->get_selection = getSelection;
    iface->set_selection = setSelection;
    iface->add_selection = addSelection;
    iface->remove_selection = removeSelection;
    iface->get_string_at_offset = stringAtOffset;
    iface->get_text_at_offset = textAtOffset;
}

// ---- AtkEditableText --------------------------------------------------------------------

// The characters as typing gives them; a line break is the Enter key's character.
void postTyping(HWND window, const gchar* utf8, long bytes) {
    const std::u16string typed = utf8ToUtf16(utf8, bytes);
    for (std::size_t i = 0; i < typed.size(); ++i) {
        // A CR before an LF is dropped and the LF itself goes out as CR, so "a\r\nb" posts three
        // messages: a, CR, b. Sending both would press Enter twice.
        if (typed[i] == u'\r' && i + 1 < typed.size() && typed[i + 1] == u'\n') {
            continue;
        }
        PostMessageW(window, WM_CHAR, typed[i] == u'\n' ? u'\r' : typed[i], 1);
    }
}

void setContents(AtkEditableText* text, const gchar* contents) {
    HWND window = editOf(text);
    if (window == nullptr || contents == nullptr) {
        return;
    }
    // 0 and -1 select the whole text. Selecting, clearing and typing rely on the queue's order;
    // empty contents simply leave the box cleared.
    PostMessageW(window, EM_SETSEL, 0, -1);
    PostMessageW(window, WM_CLEAR, 0, 0);
    postTyping(window, contents, -1);
}

void insertText(AtkEditableText* text, const gchar* inserted, gint bytes, gint* position) {
    HWND window = editOf(text);
    if (window == nullptr || inserted == nullptr || position == nullptr) {
        return;
    }
    const Snapshot s = snapshotOf(window);
    // Clamped here since the new position is counted from it as well.
    const long at = std::clamp(static_cast<long>(*position), 0L, countOf(s));
    postSelection(window, s, at, at);
    // Any negative length means a string ended by its null. The new position is computed, as the
    // typing is still queued, and in characters: a two-byte é inserted at 3 gives 4.
    const long length = bytes < 0 ? -1 : bytes;
    postTyping(window, inserted, length);
    *position = static_cast<gint>(at + g_utf8_strlen(inserted, length));
}

// The message acts on whatever is selected when it arrives, so the selection must be posted first.
// It also replaces the user's own selection, even for a copy.
void postOnRange(AtkEditableText* text, gint start, gint end, UINT message) {
    HWND window = editOf(text);
    if (window == nullptr) {
        return;
    }
    postSelection(window, snapshotOf(window), start, end);
    PostMessageW(window, message, 0, 0);
}

void deleteText(AtkEditableText* text, gint start, gint end) {
    postOnRange(text, start, end, WM_CLEAR);
}
void copyText(AtkEditableText* text, gint start, gint end) {
    postOnRange(text, start, end, WM_COPY);
}
void cutText(AtkEditableText* text, gint start, gint end) {
    postOnRange(text, start, end, WM_CUT);
}
// The empty range makes the paste an insertion, with no selected text to replace.
void pasteText(AtkEditableText* text, gint position) {
    postOnRange(text, position, position, WM_PASTE);
}

void editableInit(AtkEditableTextIface* iface) {
    iface->set_text_contents = setContents;
    iface->insert_text = insertText;
    iface->delete_text = deleteText;
    iface->copy_text = copyText;
    iface->cut_text = cutText;
    iface->paste_text = pasteText;
}

AtkStateSet* textStates(AtkObject* object);

} // namespace

G_DEFINE_TYPE_WITH_CODE(TolvanAccessibleText, tolvan_accessible_text, TOLVAN_TYPE_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, textInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, editableInit))

static void tolvan_accessible_text_init(TolvanAccessibleText*) {}

static void tolvan_accessible_text_class_init(TolvanAccessibleTextClass* klass) {
    ATK_OBJECT_CLASS(klass)->ref_state_set = textStates;
}

namespace {

AtkStateSet* textStates(AtkObject* object) {
    AtkStateSet* states =
        ATK_OBJECT_CLASS(tolvan_accessible_text_parent_class)->ref_state_set(object);
    HWND window = editOf(object);
    // The base has already marked a dead window's set as defunct, so it is returned as it is.
    if (window == nullptr) {
        return states;
    }
    const DWORD style = assistive::styleOf(window);
    atk_state_set_add_state(states, ATK_STATE_SELECTABLE_TEXT);
    // The style is read at each query, so a box switched to or from read-only reports it the next
    // time; multiLine, below, was fixed when the object was made.
    if (!(style & ES_READONLY)) {
        atk_state_set_add_state(states, ATK_STATE_EDITABLE);
    }
    atk_state_set_add_state(states, TOLVAN_ACCESSIBLE(object)->multiLine ? ATK_STATE_MULTI_LINE
                                                                         : ATK_STATE_SINGLE_LINE);
    return states;
}

} // namespace
