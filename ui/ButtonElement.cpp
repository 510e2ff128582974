// Creates the button control and fires its clicks into the graph. A handler may change
// the value it is handed, so each click fires a fresh copy of clickData.
#include "ui/ButtonElement.h"

#include "runtime/Dispatch.h"
#include "ui/ButtonWindow.h"

ButtonElement::ButtonElement(ControlWindow* parentWindow)
    : parent(parentWindow), onClick(nullptr) {}

void ButtonElement::init() {
    window = new ButtonWindow(parent, caption);
    window->commandHook = newHook<&ButtonElement::commandHook>(this);
    VisualElement::init();
}

void ButtonElement::commandHook(HookArgument) {
    DataValue copy(clickData);
    copy.chain = nullptr;
    dispatch(onClick, &copy);
}
