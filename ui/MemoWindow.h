// A multi-line edit box with its list of lines. Its reflected EN_CHANGE repaints the
// box and calls the change hook, and the edit control still receives the command. The
// selection operations are offered for callers that want them; the memo element works
// on whole lines through `lines` instead.
#pragma once

#include "ui/ControlWindow.h"
#include "ui/MemoTextList.h"

class MemoWindow : public ControlWindow {
  public:
    // ES_MULTILINE is added to the requested style; the box starts empty.
    MemoWindow(ControlWindow* parentWindow, DWORD style);

    bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // End minus start of the selection.
    std::int32_t selectionLength();
    // Selects n characters from the selection's start.
    void selectCharacters(std::int32_t n);
    // The selected stretch of the list's whole text.
    WString selectedText();
    void replaceSelection(const WString& text);

    MemoTextList* lines;
    WindowHook* changeHook;

  private:
    void getSelection(DWORD& start, DWORD& end);
};
