// The spin-arrows element: a range from minimum to maximum stepped by increment, an
// onChange event with the position on every scroll report, and a method that moves the
// position.
#pragma once

#include "runtime/DataValue.h"
#include "ui/VisualElement.h"

class UpDownElement final : public VisualElement {
  public:
    explicit UpDownElement(ControlWindow* parentWindow);

    void init() override;

    // Method: moves the position to the incoming value as an integer.
    static void setPosition(void* target, DataValue* value, std::uint16_t index);

    ControlWindow* parent;
    std::int32_t maximum;
    std::int32_t minimum;
    std::int32_t increment;
    std::uint8_t vertical;
    const Link* onChange;

  private:
    void applyRange();
    void changeHook(HookArgument argument);
};
