// The lines of a list box, one item per line, through the list-box messages. The list
// box decides what an out-of-range line number does. No element of the tool uses it.
#pragma once

#include "ui/TextList.h"

class ListBoxTextList : public TextList {
  public:
    explicit ListBoxTextList(HWND controlHandle);

    // The whole item, however long.
    const WString& getLine(std::int32_t i) override;
    void addLine(const WString& s) override;
    void insertLine(std::int32_t i, const WString& s) override;
    void deleteLine(std::int32_t i) override;
    void clear() override;
    std::int32_t count() override;

  private:
    LRESULT send(UINT msg, WPARAM wParam, LPARAM lParam);
};
