// Creates and sets up the main window, answers the close question through the
// closeQuery link, and runs the main loop. Event delivery is live from the start of
// run until the form element is destroyed.
#include "ui/FormElement.h"

#include "runtime/Dispatch.h"
#include "runtime/OperandReaders.h"
#include "ui/MessageLoop.h"
#include "ui/StartHandlers.h"

HWND mainWindow = nullptr;

namespace {

FormElement* self(void* element) {
    return static_cast<FormElement*>(element);
}

constexpr DWORD framedStyle = WS_OVERLAPPEDWINDOW;

} // namespace

FormElement::FormElement()
    : borderStyle(0), icon(nullptr), closeQuery(nullptr), onActivate(nullptr),
      onDeactivate(nullptr), onStart(nullptr), onResize(nullptr) {}

FormElement::~FormElement() {
    DispatchHook = &noDispatch;
}

void FormElement::applyBounds() {
    if (borderStyle != 0) {
        VisualElement::applyBounds();
    }
}

void FormElement::init() {
    auto* form = new FormWindow(caption, borderStyle != 0 ? framedStyle : WS_VISIBLE);
    form->applyBorderStyle(borderStyle);
    form->activateHook = newHook<&FormElement::activateHook>(this);
    form->sizeHook = newHook<&FormElement::sizeHook>(this);
    form->closeHook = newHook<&FormElement::closeHook>(this);
    // The application's icon when it loaded one, else the program file's first icon.
    form->setIcons(icon);
    window = form;
    border = 1;
    VisualElement::init();
    window->show();
    if (mainWindow == nullptr) {
        mainWindow = window->handle;
    }
    startHandlers.append(newHook<&FormElement::startHook>(this));
}

void FormElement::run() {
    DispatchHook = &fireChain;
    startHandlers.runAll();
    runMessageLoop();
}

void FormElement::handle(void* target, DataValue* value, std::uint16_t) {
    HWND windowHandle = self(target)->window != nullptr ? self(target)->window->handle : nullptr;
    setInteger(value, static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(windowHandle)));
}

void FormElement::activateHook(HookArgument argument) {
    fireEmpty(argument == 0 ? onActivate : onDeactivate);
}

void FormElement::sizeHook(HookArgument) {
    fireEmpty(onResize);
}

void FormElement::closeHook(HookArgument argument) {
    DataValue question;
    std::int32_t answer = readInteger(&question, closeQuery, 0);
    *reinterpret_cast<std::uint8_t*>(argument) = answer != 0 ? 1 : 0;
}

void FormElement::startHook(HookArgument) {
    fireEmpty(onStart);
}
