// Small helpers that keep the graph builder's tables readable: typed links with their
// names, an arithmetic element's settings and its input, a formatter, a placement.
#pragma once

#include "elements/ArithElement.h"
#include "elements/TextFormatter.h"
#include "runtime/LinkNames.h"
#include "runtime/TypedLink.h"
#include "ui/FontSpec.h"
#include "ui/VisualElement.h"

#include <cstdint>
#include <type_traits>

// Makes the typed link and records its names beside it.
template <auto Handler, class Element>
const Link* wireLink(Element* target, std::uint16_t index, const LinkNames& names) {
    const Link* made = typedLink<Handler>(target, index);
    LinkNames recorded = names;
    recorded.link = made;
    recordLinkNames(recorded);
    return made;
}

// WIRE(source, point, target, handler, index): source->point = a link into target's
// handler. The handler is looked up in the target's own class, so a handler of another
// class does not compile; the names are taken from the code as written.
#define WIRE(source, point, target, handler, index)                                                \
    ((source)->point = wireLink<&std::remove_pointer_t<decltype(target)>::handler>(                \
         target, index, LinkNames{nullptr, #source, #point, #target, #handler}))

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

// The arithmetic method's name as the element declares it ("opAdd"); opNone for the
// reserved codes.
const char* arithMethodName(ArithOp operation);

// WIRE_ARITH(source, point, target, settings, index): a link into the method that the
// target's settings name. The settings are the one place an instance's operation is
// stated; configureArith sets the element from the same constant.
#define WIRE_ARITH(source, point, target, settings, index)                                         \
    ((source)->point = wireArithLink(target, settings, index, #source, #point, #target))

const Link* wireArithLink(ArithElement* target, const ArithSettings& settings, std::uint16_t index,
                          const char* sourceRole, const char* sourcePoint, const char* targetRole);

// The argument count comes before the pattern.
void configureFormatter(TextFormatter* formatter, std::int32_t argumentCount,
                        const char16_t* pattern);

void placeElement(VisualElement* element, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height);
