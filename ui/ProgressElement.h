// The progress-bar element: a bar from 0 to maximum whose position and upper end the
// graph sets, with a background colour of its own.
#pragma once

#include "runtime/DataValue.h"
#include "ui/VisualElement.h"

class ProgressElement final : public VisualElement {
  public:
    explicit ProgressElement(ControlWindow* parentWindow);

    void init() override;

    // Methods: the incoming value as an integer, neither read from a link nor consumed.
    static void setPosition(void* target, DataValue* value, std::uint16_t index);
    static void setMaximum(void* target, DataValue* value, std::uint16_t index);

    ControlWindow* parent;
    // Exactly 1 makes a vertical bar.
    std::uint8_t vertical;
    std::uint8_t smooth;
    std::int32_t maximum;
    // Sent to the control as it stands, never read as a system colour.
    std::int32_t barColor;
};
