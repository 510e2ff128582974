// The element of the program's top-level window. It creates the main window with the
// frame, caption, font, colour and icon the application sets, offers the window handle
// as data, reports activation, resizing and the program's start, lets the graph refuse
// closing, and runs the program's main loop. Other visual elements place their
// controls in its window.
#pragma once

#include "runtime/DataValue.h"
#include "ui/FormWindow.h"
#include "ui/VisualElement.h"

#include <cstdint>

// The first form's window; null until a form is initialised.
extern HWND mainWindow;

class FormElement final : public VisualElement {
  public:
    FormElement();
    // Puts event delivery back to inert.
    ~FormElement();

    // Move and resize, except for frame kind 0, which keeps the platform's placement.
    void applyBounds() override;
    void init() override;
    // Switches event delivery on, runs the start handlers, and pumps messages until the
    // main window is destroyed.
    void run();

    // Data point: the window handle as an integer.
    static void handle(void* target, DataValue* value, std::uint16_t index);

    std::int16_t borderStyle;
    HICON icon;
    const Link* closeQuery;
    const Link* onActivate;
    const Link* onDeactivate;
    const Link* onStart;
    const Link* onResize;

  private:
    void activateHook(HookArgument argument);
    void sizeHook(HookArgument argument);
    void closeHook(HookArgument argument);
    void startHook(HookArgument argument);
};
