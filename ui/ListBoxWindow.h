// A list box with its list of lines. A reflected selection change calls the command
// hook. No element of the tool creates one.
#pragma once

#include "ui/ControlWindow.h"
#include "ui/ListBoxTextList.h"

class ListBoxWindow : public ControlWindow {
  public:
    explicit ListBoxWindow(ControlWindow* parentWindow);

    bool handleMessage(LRESULT& result, UINT msg, WPARAM wParam, LPARAM lParam) override;

    ListBoxTextList* lines;
};
