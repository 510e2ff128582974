// The push-button element: shows a button in its parent window and fires onClick with a
// copy of clickData on every click.
#pragma once

#include "runtime/DataValue.h"
#include "ui/VisualElement.h"

class ButtonElement final : public VisualElement {
  public:
    explicit ButtonElement(ControlWindow* parentWindow);

    void init() override;

    ControlWindow* parent;
    // Sent with every click; never changed by a click.
    DataValue clickData;
    const Link* onClick;

  private:
    void commandHook(HookArgument argument);
};
