// The one level of undo of an edit control: the last replacement, as where it was,
// the text it removed and how much it inserted. A run of typed characters, of
// Backspaces or of Deletes at one place is one replacement, until the caret is moved
// or something else is done. Undoing stores the undo's own inverse, so a second undo
// puts the change back, as the standard control does.
#pragma once

#include <cstddef>
#include <string>

enum class EditKind {
    Typing,       // a character typed where the last one went
    EraseBack,    // Backspace with nothing selected
    EraseForward, // Delete with nothing selected
    Other,        // anything else that can be undone
    NoUndo,       // a change that cannot be undone; it forgets what could
};

class EditUndo {
  public:
    struct Step {
        std::size_t at = 0;
        std::u16string removed;
        std::size_t inserted = 0;
    };

    bool canUndo() const { return valid; }
    const Step& last() const { return step; }
    // Notes a replacement of `removed` at `at` by `inserted` characters.
    void record(std::size_t at, const std::u16string& removed, std::size_t inserted, EditKind kind);
    // The next replacement starts a step of its own.
    void close() { open = false; }
    void clear();

  private:
    bool extends(std::size_t at, const std::u16string& removed, std::size_t inserted,
                 EditKind kind) const;

    bool valid = false;
    bool open = false;
    EditKind kind = EditKind::Other;
    Step step;
};
