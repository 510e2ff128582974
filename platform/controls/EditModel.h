// What an edit control holds apart from its window: the text with its lines, the
// selection (an anchor and the caret), the text limit, whether the text has lines at
// all, and the one level of undo. Every position handed in is clamped to the text;
// nothing here draws or sends.
#pragma once

#include "platform/controls/EditText.h"
#include "platform/controls/EditUndo.h"

#include <cstddef>
#include <string>

class EditModel {
  public:
    explicit EditModel(bool multiline) : content(multiline), multiline(multiline) {}

    const EditText& text() const { return content; }
    EditText::LineChange takeLineChange() { return content.takeLineChange(); }
    bool isMultiline() const { return multiline; }
    std::size_t caret() const { return caretAt; }
    std::size_t anchor() const { return anchorAt; }
    std::size_t selectionStart() const { return caretAt < anchorAt ? caretAt : anchorAt; }
    std::size_t selectionEnd() const { return caretAt < anchorAt ? anchorAt : caretAt; }
    bool hasSelection() const { return caretAt != anchorAt; }
    std::u16string selectedText() const { return content.slice(selectionStart(), selectionEnd()); }

    std::size_t limit() const { return maxLength; }
    // 0 restores the largest limit. A smaller limit keeps a longer text as it is.
    void setLimit(std::size_t limit);

    // Replaces the whole text and puts the caret at its start. Not held to the limit,
    // as a program may put any text in. Nothing is left to undo.
    void setText(const char16_t* text, std::size_t count);
    // Selects from anchor to caret; a negative anchor removes the selection and keeps the
    // caret, a negative caret means the end. Positions past the end mean the end, and in
    // a multi-line edit a position inside a CR LF moves before it.
    void select(std::ptrdiff_t anchor, std::ptrdiff_t caret);
    void moveCaret(std::size_t position, bool extend);
    // Replaces the selection and puts the caret after the new text. A single-line edit
    // keeps only the text up to the first CR or LF, so typing and pasting never add one;
    // the limit cuts what does not fit. `kind` says how the change joins the undo step.
    // Returns false when nothing changed.
    bool replaceSelection(const char16_t* text, std::size_t count, EditKind kind = EditKind::Other);

    // Caret movement as the arrow, Home and End keys do it.
    std::size_t previousPosition(std::size_t from) const;
    std::size_t nextPosition(std::size_t from) const;
    std::size_t lineHome(std::size_t from) const;
    std::size_t lineEnd(std::size_t from) const;

    // Backspace and Delete: the selection, or one position before or after the caret.
    bool deleteBackward();
    bool deleteForward();
    // Ctrl+Backspace: the selection, or back to the start of the word before the caret.
    bool deleteWordBackward();

    // Ctrl+Left and Ctrl+Right, and the stretch a double click selects (EditWords.h).
    std::size_t wordLeftOf(std::size_t from) const;
    std::size_t wordRightOf(std::size_t from) const;
    void selectWordAt(std::size_t position);

    bool canUndo() const { return undoStep.canUndo(); }
    void emptyUndo() { undoStep.clear(); }
    // Takes back the last change and selects the text it put back; undoing again redoes
    // it. Returns false when there is nothing to undo. Not held to the limit.
    bool undo();

  private:
    std::size_t clamp(std::ptrdiff_t position) const;
    // Whether a position lies between the CR and the LF of a multi-line edit's line end.
    bool insideLineEnd(std::size_t position) const;

    EditText content;
    bool multiline;
    std::size_t caretAt = 0;
    std::size_t anchorAt = 0;
    std::size_t maxLength = defaultLimit;
    EditUndo undoStep;

  public:
    static constexpr std::size_t defaultLimit = 0x7FFFFFFE;
};
