// The process clipboard: one text, taken from and handed out in LocalAlloc'd blocks.
// The display's own clipboard, when it has one, is used instead (the clipboard calls in
// ClipboardCalls.cpp decide which); this class only keeps the open state and the blocks.
#pragma once

#include "platform/window/WindowServices.h"

#include <string>

class Clipboard {
  public:
    bool open(HWND owner);
    bool close();
    bool isOpen() const { return opened; }
    // Takes the block the program handed over; frees the previous one.
    void adoptBlock(HLOCAL block);
    // A fresh block holding text, kept until the next one or reset.
    HLOCAL blockFor(const std::u16string& text);
    void reset();
    // The text kept here when the display has no clipboard of its own.
    bool hasText() const { return holdsText; }
    const std::u16string& text() const { return keptText; }
    void setText(const std::u16string& content);
    void clearText();

  private:
    bool holdsText = false;
    std::u16string keptText;
    bool opened = false;
    HWND owner = nullptr;
    HLOCAL givenBlock = nullptr;
    HLOCAL handedBlock = nullptr;
};
