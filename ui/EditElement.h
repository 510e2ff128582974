// The single-line text-entry element: fires onChange with the whole text on every change
// of the box's text, sets the text from the graph and offers it as data.
#pragma once

#include "runtime/DataValue.h"
#include "ui/EditWindow.h"
#include "ui/VisualElement.h"

class EditElement final : public VisualElement {
  public:
    explicit EditElement(ControlWindow* parentWindow);

    void init() override;

    // Method: the text from textSource, else from the incoming value (consumed), else
    // empty.
    static void setText(void* target, DataValue* value, std::uint16_t index);
    // Data point: the box's text.
    static void text(void* target, DataValue* value, std::uint16_t index);

    ControlWindow* parent;
    WString initialText;
    const Link* onChange;
    const Link* textSource;

  private:
    void changeHook(HookArgument argument);
};
