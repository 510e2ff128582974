// The common initialisation of the visual elements and the hooks that turn window
// messages into the eight shared events. Events fired before the form runs reach
// nobody, because the dispatch hook is still inert then.
#include "ui/VisualElement.h"

#include "runtime/Dispatch.h"

namespace {

// The record is valid only while the hook runs, so the reference must not be kept. Only the mouse
// slots pass an address; a key slot's integer must never come here.
const MouseInfo& mouseOf(HookArgument argument) {
    return *reinterpret_cast<const MouseInfo*>(argument);
}

} // namespace

VisualElement::VisualElement()
    : mouseX(0), mouseY(0), window(nullptr), left(0), top(0), width(0), height(0), visible(0),
      border(0), color(0), onMouseUp(nullptr), onMouseDown(nullptr), onMouseMove(nullptr),
      onKeyDown(nullptr), onKeyUp(nullptr), onFocus(nullptr), onFocusLost(nullptr),
      onDoubleClick(nullptr) {}

void VisualElement::applyBounds() {
    window->moveTo(left, top);
    window->resizeTo(width, height);
}

// Needs a window already created, since nothing here checks for null. The bounds call is virtual,
// so a derived override takes effect.
void VisualElement::init() {
    applyBounds();
    window->setVisible(visible);
    window->setBorder(border);
    window->setBackground(color);
    window->setText(caption);
    window->setFont(font.createFont());
    installHooks();
}

// Each call allocates eight records that are never freed and hold this element's address, so run
// it once per element and keep the element alive as long as its window.
void VisualElement::installHooks() {
    window->mouseUpHook = newHook<&VisualElement::mouseUpHook>(this);
    window->mouseDownHook = newHook<&VisualElement::mouseDownHook>(this);
    window->mouseMoveHook = newHook<&VisualElement::mouseMoveHook>(this);
    window->doubleClickHook = newHook<&VisualElement::doubleClickHook>(this);
    window->keyDownHook = newHook<&VisualElement::keyDownHook>(this);
    window->keyUpHook = newHook<&VisualElement::keyUpHook>(this);
    window->focusHook = newHook<&VisualElement::focusHook>(this);
    window->focusLostHook = newHook<&VisualElement::focusLostHook>(this);
}

void VisualElement::storeMouse(HookArgument argument) {
    mouseX = mouseOf(argument).x;
    mouseY = mouseOf(argument).y;
}

// Stores the position before firing, so whatever the event triggers reads current coordinates: a
// right release at (10, 20) sets mouseX 10 and mouseY 20, then fires 2.
void VisualElement::mouseUpHook(HookArgument argument) {
    storeMouse(argument);
    fireInteger(onMouseUp, mouseOf(argument).button);
}

void VisualElement::mouseDownHook(HookArgument argument) {
    storeMouse(argument);
    fireInteger(onMouseDown, mouseOf(argument).button);
}

// Fires key-state flags, not a button number: moving with left (1) and right (2) both held gives
// 3.
void VisualElement::mouseMoveHook(HookArgument argument) {
    storeMouse(argument);
    fireInteger(onMouseMove, mouseOf(argument).button);
}

// Leaves mouseX and mouseY as the last mouse hook set them.
void VisualElement::doubleClickHook(HookArgument) {
    fireEmpty(onDoubleClick);
}

void VisualElement::keyDownHook(HookArgument argument) {
    // The key travels in the argument itself, so it is narrowed to 32 bits, not dereferenced.
    fireInteger(onKeyDown, static_cast<std::int32_t>(argument));
}

void VisualElement::keyUpHook(HookArgument argument) {
    fireInteger(onKeyUp, static_cast<std::int32_t>(argument));
}

void VisualElement::focusHook(HookArgument) {
    fireEmpty(onFocus);
}

void VisualElement::focusLostHook(HookArgument) {
    fireEmpty(onFocusLost);
}
