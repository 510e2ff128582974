// Small helpers that keep the graph builder's tables readable: a link, a hub with its
// outputs, an arithmetic element's four properties and two set-up calls, a formatter.
#pragma once

#include "elements/ArithElement.h"
#include "elements/TextFormatter.h"
#include "runtime/Link.h"
#include "ui/FontSpec.h"
#include "ui/VisualElement.h"

#include <cstdint>

inline const Link* link(void* target, LinkHandler handler, std::uint16_t index) {
    return newLink(target, handler, index);
}

struct ArithSettings {
    ArithOp operation;
    float operand1;
    float operand2;
    bool realResult;
    float errorResult;
    std::uint8_t degrees;
};

// Properties first, then the error result and the angle unit.
void configureArith(ArithElement* element, const ArithSettings& settings);

// The argument count comes before the pattern.
void configureFormatter(TextFormatter* formatter, std::int32_t argumentCount,
                        const char16_t* pattern);

void placeElement(VisualElement* element, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height);
