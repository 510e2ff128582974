// The lines of a multi-line edit control, through the control's line messages. Every
// line the list adds is followed by CR LF, so the control's text normally ends with a
// line end and the empty line after it is not counted.
#pragma once

#include "ui/TextList.h"

#include <string>

class MemoTextList : public TextList {
  public:
    explicit MemoTextList(HWND controlHandle);

    const WString& getLine(std::int32_t i) override;
    void addLine(const WString& s) override;
    // A line number below 0 counts as 0 and one past count() as count().
    void insertLine(std::int32_t i, const WString& s) override;
    void deleteLine(std::int32_t i) override;
    void clear() override;
    std::int32_t count() override;

  private:
    // i within 0 .. count().
    void insertAt(std::int32_t i, const WString& s);
    LRESULT send(UINT msg, WPARAM wParam, LPARAM lParam);
    // Copies up to length characters from start of the control's text; returns how many.
    LRESULT copyFromWholeText(LRESULT start, LRESULT length, char16_t* out);
    void replaceRange(LRESULT start, LRESULT end, const char16_t* text);

    // A new line with its CR LF, built here so that adding a line allocates nothing once
    // the buffer has grown to the lines' length.
    std::u16string lineAndBreak;
};
