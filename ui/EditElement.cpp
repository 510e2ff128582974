// Creates the edit control with its initial text and connects its text to the graph.
// Setting the text makes the control report a change, so onChange fires before
// setText returns.
#include "ui/EditElement.h"

#include "runtime/Dispatch.h"
#include "runtime/OperandReaders.h"

namespace {
EditElement* self(void* element) {
    return static_cast<EditElement*>(element);
}
} // namespace

EditElement::EditElement(ControlWindow* parentWindow)
    : parent(parentWindow), onChange(nullptr), textSource(nullptr) {}

void EditElement::init() {
    auto* edit = new EditWindow(parent, initialText);
    window = edit;
    edit->changeHook = newHook<&EditElement::changeHook>(this);
    caption = initialText;
    VisualElement::init();
}

void EditElement::setText(void* target, DataValue* value, std::uint16_t) {
    WString newText = readString(value, self(target)->textSource, WString());
    self(target)->window->setText(newText);
}

void EditElement::text(void* target, DataValue* value, std::uint16_t) {
    setString(value, self(target)->window->getText());
}

void EditElement::changeHook(HookArgument) {
    fireString(onChange, window->getText());
}
