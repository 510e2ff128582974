// The editing that hands expect of the standard control: Ctrl+Left and Ctrl+Right by
// words (Shift extends), Ctrl+Backspace, the double click on a word, and one level of
// undo through Ctrl+Z and the undo messages. Each case is a key sequence typed through
// the headless display, with the text and the selection it must leave.
#include "EditFixture.h"

#include "platform/window/WindowInput.h"

#include <string>
#include <vector>

namespace {

// Bits of Key::mods, combined with | and tested one by one in press(); they are not virtual key
// codes.
constexpr UINT ctrl = 1, shift = 2;

// One key, with the modifiers held around it, or a text typed.
struct Key {
    UINT mods;
    UINT vk;
    // When this is not empty, press() types it and ignores vk.
    std::u16string typed;
};
Key key(UINT vk, UINT mods = 0) {
    return {mods, vk, u""};
}
Key typed(const std::u16string& chars) {
    return {0, 0, chars};
}

struct Case {
    const char* what;
    bool multiline;
    std::u16string start;
    // Passed to EM_SETSEL in this order. The keys move from the caret end, so a selection from 0
    // to 6 goes on from 6.
    DWORD anchor, caret; // the selection the keys start from
    std::vector<Key> keys;
    std::u16string text;
    DWORD selStart, selEnd;
};

class EditWordsAndUndoTest : public EditFixture {
  protected:
    // Holds the modifiers down around the key, as a user would, and lets them go in reverse order.
    // The messages are pumped before the key and again after it, so the key is handled while the
    // modifiers are still down. Both must be up at the end, or the next key of the sequence would
    // be taken with them.
    void press(const Key& k) {
        if (k.mods & ctrl) {
            inputKey(parent, VK_CONTROL, true);
        }
        if (k.mods & shift) {
            inputKey(parent, VK_SHIFT, true);
        }
        pump();
        if (k.typed.empty()) {
            display->key(k.vk);
        } else {
            display->type(k.typed);
        }
        pump();
        if (k.mods & shift) {
            inputKey(parent, VK_SHIFT, false);
        }
        if (k.mods & ctrl) {
            inputKey(parent, VK_CONTROL, false);
        }
        pump();
    }

    // Each case gets an edit of its own, so neither an undo step nor a selection carries over into
    // the next one.
    void run(const Case* cases, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.what);
            DWORD style = c.multiline ? ES_MULTILINE : ES_AUTOHSCROLL;
            HWND edit = create(WC_EDITW, c.start.c_str(), style, 10, 10, 200, 60, 5);
            SetFocus(edit);
            SendMessageW(edit, EM_SETSEL, c.anchor, c.caret);
            for (const Key& k : c.keys) {
                press(k);
            }
            EXPECT_EQ(text(edit), c.text);
            // The selection is compared as start and end, not anchor and caret: extending left
            // from 14 to 9 is expected as 9, 14.
            EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{c.selStart, c.selEnd}));
            DestroyWindow(edit);
        }
    }
};

TEST_F(EditWordsAndUndoTest, CtrlArrowsMoveByWords) {
    // The words start at 0, 4 and 9, and the text ends at 14. Ctrl+Right goes to the start of the
    // next word, past the spaces between.
    const std::u16string words = u"one two  three";
    // The CR is at 5 and "ef" starts at 7. Going right, the caret stops before the line end and
    // then after it, but going left from 7 it passes the line end and lands on "cd" at 3.
    const std::u16string lines = u"ab cd\r\nef";
    const Case cases[] = {
        {"Ctrl+Right to the next word", false, words, 0, 0, {key(VK_RIGHT, ctrl)}, words, 4, 4},
        {"over two spaces",
         false,
         words,
         0,
         0,
         {key(VK_RIGHT, ctrl), key(VK_RIGHT, ctrl)},
         words,
         9,
         9},
        {"to the end", false, words, 9, 9, {key(VK_RIGHT, ctrl)}, words, 14, 14},
        {"and no further", false, words, 14, 14, {key(VK_RIGHT, ctrl)}, words, 14, 14},
        {"from inside a word", false, words, 5, 5, {key(VK_RIGHT, ctrl)}, words, 9, 9},
        {"Ctrl+Left to the word's start", false, words, 11, 11, {key(VK_LEFT, ctrl)}, words, 9, 9},
        {"Ctrl+Left over spaces", false, words, 9, 9, {key(VK_LEFT, ctrl)}, words, 4, 4},
        {"Ctrl+Left to the start", false, words, 4, 4, {key(VK_LEFT, ctrl)}, words, 0, 0},
        {"Shift extends to the right",
         false,
         words,
         0,
         0,
         {key(VK_RIGHT, ctrl | shift), key(VK_RIGHT, ctrl | shift)},
         words,
         0,
         9},
        {"Shift extends to the left",
         false,
         words,
         14,
         14,
         {key(VK_LEFT, ctrl | shift)},
         words,
         9,
         14},
        {"a selection moves from its caret",
         false,
         words,
         0,
         6,
         {key(VK_RIGHT, ctrl)},
         words,
         9,
         9},
        {"a line end is a stop", true, lines, 3, 3, {key(VK_RIGHT, ctrl)}, lines, 5, 5},
        {"then the next line", true, lines, 5, 5, {key(VK_RIGHT, ctrl)}, lines, 7, 7},
        {"back over the line end", true, lines, 7, 7, {key(VK_LEFT, ctrl)}, lines, 3, 3},
    };
    run(cases, std::size(cases));
}

TEST_F(EditWordsAndUndoTest, CtrlBackspaceDeletesAWord) {
    const std::u16string words = u"one two  three";
    // Without a selection, the text deleted is what Ctrl+Left would pass over: from 9 back to 4
    // takes "two" and both spaces, and from 6 it takes only "tw", leaving the "o". With a
    // selection just that goes, with no word before it. Over a line end, from 4 back to 0, "ab"
    // goes together with its CR LF.
    const Case cases[] = {
        {"the last word", false, words, 14, 14, {key(VK_BACK, ctrl)}, u"one two  ", 9, 9},
        {"a word and the spaces after it",
         false,
         words,
         9,
         9,
         {key(VK_BACK, ctrl)},
         u"one three",
         4,
         4},
        {"from inside a word", false, words, 6, 6, {key(VK_BACK, ctrl)}, u"one o  three", 4, 4},
        {"twice", false, words, 14, 14, {key(VK_BACK, ctrl), key(VK_BACK, ctrl)}, u"one ", 4, 4},
        {"a selection only", false, words, 4, 7, {key(VK_BACK, ctrl)}, u"one   three", 4, 4},
        {"nothing at the start", false, words, 0, 0, {key(VK_BACK, ctrl)}, words, 0, 0},
        {"over a line end", true, u"ab\r\ncd", 4, 4, {key(VK_BACK, ctrl)}, u"cd", 0, 0},
    };
    run(cases, std::size(cases));
}

TEST_F(EditWordsAndUndoTest, CtrlZUndoesThenRedoes) {
    // Undo leaves the text it puts back selected, and a bare caret where it only takes text away.
    // Three Backspaces on "hello" are one step, so "llo" returns selected from 2 to 5. Typing and
    // then Backspace are two steps: after "ab" and a Backspace only the "b" returns, selected from
    // 1 to 2. Return joins the run typed around it, and the text an edit was created with is no
    // step at all.
    const Case cases[] = {
        {"a typed run is one step", false, u"", 0, 0, {typed(u"abc"), key('Z', ctrl)}, u"", 0, 0},
        {"undoing again redoes",
         false,
         u"",
         0,
         0,
         {typed(u"abc"), key('Z', ctrl), key('Z', ctrl)},
         u"abc",
         0,
         3},
        {"a moved caret starts a new step",
         false,
         u"",
         0,
         0,
         {typed(u"ab"), key(VK_LEFT), typed(u"X"), key('Z', ctrl)},
         u"ab",
         1,
         1},
        {"typing over a selection comes back selected",
         false,
         u"one two",
         4,
         7,
         {typed(u"2"), key('Z', ctrl)},
         u"one two",
         4,
         7},
        {"a run of Backspaces",
         false,
         u"hello",
         5,
         5,
         {key(VK_BACK), key(VK_BACK), key(VK_BACK), key('Z', ctrl)},
         u"hello",
         2,
         5},
        {"a run of Deletes",
         false,
         u"hello",
         0,
         0,
         {key(VK_DELETE), key(VK_DELETE), key('Z', ctrl)},
         u"hello",
         0,
         2},
        {"Ctrl+Backspace",
         false,
         u"one two",
         7,
         7,
         {key(VK_BACK, ctrl), key('Z', ctrl)},
         u"one two",
         4,
         7},
        {"only the last step",
         false,
         u"",
         0,
         0,
         {typed(u"ab"), key(VK_BACK), key('Z', ctrl)},
         u"ab",
         1,
         2},
        {"a line end typed with the text",
         true,
         u"x",
         1,
         1,
         {typed(u"a"), key(VK_RETURN), typed(u"b"), key('Z', ctrl)},
         u"x",
         1,
         1},
        {"nothing to undo", false, u"set", 0, 0, {key('Z', ctrl)}, u"set", 0, 0},
    };
    run(cases, std::size(cases));
}

TEST_F(EditWordsAndUndoTest, UndoMessages) {
    HWND edit = create(WC_EDITW, u"start", ES_AUTOHSCROLL, 10, 10, 150, 20, 5);
    auto send = [&](UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(edit, message, wParam, lParam);
    };
    EXPECT_EQ(send(EM_CANUNDO), FALSE);
    EXPECT_EQ(send(EM_UNDO), FALSE);
    send(EM_SETSEL, 5, 5);
    // TRUE in wParam makes the replacement one that can be undone.
    send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u" more"));
    EXPECT_EQ(send(EM_CANUNDO), TRUE);
    // Drops the notes gathered so far, so that the comparison below sees only what the undo sends.
    takeNotes();
    EXPECT_EQ(send(EM_UNDO), TRUE);
    EXPECT_EQ(text(edit), u"start");
    // Exactly one EN_CHANGE, from control id 5 as given to create().
    EXPECT_EQ(takeNotes(),
              (std::vector<Note>{{WM_COMMAND, 5, EN_CHANGE, reinterpret_cast<LPARAM>(edit)}}));
    EXPECT_EQ(send(WM_UNDO), TRUE); // the same as EM_UNDO: puts it back
    EXPECT_EQ(text(edit), u"start more");
    // Emptying the buffer forgets the step but leaves the text as it is.
    send(EM_EMPTYUNDOBUFFER);
    EXPECT_EQ(send(EM_CANUNDO), FALSE);
    EXPECT_EQ(send(EM_UNDO), FALSE);
    EXPECT_EQ(text(edit), u"start more");
    // A replacement that cannot be undone forgets the step before it.
    send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"!"));
    send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"?"));
    EXPECT_EQ(send(EM_CANUNDO), FALSE);
    // So does a new text.
    send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"#"));
    SetWindowTextW(edit, u"new");
    EXPECT_EQ(send(EM_CANUNDO), FALSE);
    // The user cannot undo in a read-only box.
    SetFocus(edit);
    // Typed while the box is still writable, so there is a step that Ctrl+Z could take back. The x
    // lands in front because the new text left the caret at 0. If the read-only box did undo, the
    // text would be "new" again.
    press(typed(u"x"));
    send(EM_SETREADONLY, TRUE);
    press(key('Z', ctrl));
    EXPECT_EQ(text(edit), u"xnew");
}

TEST_F(EditWordsAndUndoTest, DoubleClickSelectsAWord) {
    HWND edit = create(WC_EDITW, u"alpha beta  gamma", ES_AUTOHSCROLL, 10, 10, 200, 20, 5);
    HFONT font = makeFont(u"Arial", 16);
    // The font is set before the text is drawn and is also selected into the DC below, so the
    // measured widths match the drawn characters.
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Where the text is drawn, to aim at its characters.
    std::vector<DrawnText> drawn = drawnOnRepaint(edit);
    // The whole line must come as one drawn text, because pointAt() uses positions in the edit's
    // text as positions in drawn[0].text.
    ASSERT_EQ(drawn.size(), 1u);
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, font);
    // A point a quarter into character i, in the parent: its left half, so that the
    // position hit is the one before it.
    auto pointAt = [&](std::size_t i) {
        SIZE before{}, after{};
        GetTextExtentPoint32W(dc, drawn[0].text.c_str(), static_cast<int>(i), &before);
        GetTextExtentPoint32W(dc, drawn[0].text.c_str(), static_cast<int>(i + 1), &after);
        // The 10 is the edit's left edge in the parent. With the text drawn at 3 and a character
        // reaching from 40 to 48, the point is 10 + 3 + 40 + 2 = 55.
        return 10 + drawn[0].position.x + before.cx + (after.cx - before.cx) / 4;
    };
    struct Row {
        std::size_t at; // the character double-clicked
        DWORD start, end;
    };
    // "beta" is 6 to 10, the two spaces 10 to 12 and "gamma" 12 to 17. A word is selected without
    // the spaces after it, and a double click on a space selects the run of spaces. Index 4 is the
    // last letter of "alpha" and still selects from 0.
    const Row rows[] = {{7, 6, 10}, {0, 0, 5}, {4, 0, 5}, {11, 10, 12}, {15, 12, 17}};
    for (const Row& r : rows) {
        int x = pointAt(r.at);
        display->click(x, 20);
        display->click(x, 20); // a double click; the press after it starts anew
        pump();
        EXPECT_EQ(selection(edit), (std::pair<DWORD, DWORD>{r.start, r.end})) << "at " << r.at;
    }
    // A font must not be deleted while a DC has it selected, so the old one goes back first. The
    // edit is destroyed before the font as well, since it draws with it.
    SelectObject(dc, old);
    DestroyWindow(edit);
    DeleteObject(font);
}

} // namespace
