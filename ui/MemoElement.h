// The multi-line log box element. Its content is a list of lines that other elements
// add to (at the top or the bottom), clear, delete from, replace, load from a text
// file and save to one; every change is reported through onChange. Unlike the other
// visual elements it creates its control when it is constructed.
#pragma once

#include "runtime/DataValue.h"
#include "ui/MemoWindow.h"
#include "ui/TextListElement.h"

class MemoElement final : public TextListElement {
  public:
    // The parent window must already exist: the control is created here.
    explicit MemoElement(ControlWindow* parentWindow);

    void init() override;

    // Methods, in point order 0 to 5.
    static void add(void* target, DataValue* value, std::uint16_t index);
    static void clear(void* target, DataValue* value, std::uint16_t index);
    static void deleteLine(void* target, DataValue* value, std::uint16_t index);
    static void setText(void* target, DataValue* value, std::uint16_t index);
    static void load(void* target, DataValue* value, std::uint16_t index);
    static void save(void* target, DataValue* value, std::uint16_t index);

    std::uint8_t insertAtTop;
    const Link* fileNameSource;
    const Link* textSource;
    const Link* onChange;
    ControlWindow* parent;
    // 0 none, 1 horizontal, 2 vertical, 3 both; anything else counts as 0.
    std::uint8_t scrollBars;

  private:
    WString readFileName(DataValue* value);
    void changeHook(HookArgument argument);
};
