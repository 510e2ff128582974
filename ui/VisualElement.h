// The base of every element that shows a native control: the shared properties
// (bounds, font, visibility, border, colour, window text), the element's window, and
// the mouse, key and focus events that the window's hooks fire into the graph. The
// derived elements create the window and add their own points.
#pragma once

#include "runtime/Link.h"
#include "runtime/WString.h"
#include "ui/ControlWindow.h"
#include "ui/FontSpec.h"

#include <cstdint>

class VisualElement {
  public:
    VisualElement();

    // Places and sizes the window from left, top, width and height.
    virtual void applyBounds();
    // Applies every property to the window and installs the eight event hooks. A derived
    // init creates the window first and ends by calling this one.
    virtual void init();

    std::int32_t mouseX;
    std::int32_t mouseY;
    ControlWindow* window;
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
    FontSpec font;
    std::uint8_t visible;
    std::uint8_t border;
    std::int32_t color;
    WString caption;
    const Link* onMouseUp;
    const Link* onMouseDown;
    const Link* onMouseMove;
    const Link* onKeyDown;
    const Link* onKeyUp;
    const Link* onFocus;
    const Link* onFocusLost;
    const Link* onDoubleClick;

  protected:
    // Not deleted through the base: every element is deleted as its own class.
    ~VisualElement() = default;

  private:
    void installHooks();
    void storeMouse(HookArgument argument);
    void mouseUpHook(HookArgument argument);
    void mouseDownHook(HookArgument argument);
    void mouseMoveHook(HookArgument argument);
    void doubleClickHook(HookArgument argument);
    void keyDownHook(HookArgument argument);
    void keyUpHook(HookArgument argument);
    void focusHook(HookArgument argument);
    void focusLostHook(HookArgument argument);
};
