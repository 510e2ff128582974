// Links made from the element's class and its handler, so that a handler of another class
// cannot be wired to an element. The link itself stays the plain record (handler, index,
// target); what is typed is the way it is made. Handlers written as member functions get
// a generated thunk; handlers written as static members are named through the target's
// own class (see wireLink in app/), which a handler of another class does not survive.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

// A handler written as a member function of its element class.
template <class Element>
using ElementMethod = void (Element::*)(DataValue* value, std::uint16_t index);

template <auto Method>
struct MethodTraits;

template <class Element, ElementMethod<Element> Method>
struct MethodTraits<Method> {
    using ElementType = Element;
    // The LinkHandler the link stores: the one cast from the untyped target is here.
    static void thunk(void* target, DataValue* value, std::uint16_t index) {
        (static_cast<Element*>(target)->*Method)(value, index);
    }
};

// The handler is a member function of Element (or of a base of it).
template <auto Method, class Element>
concept MethodOf = requires {
    typename MethodTraits<Method>::ElementType;
}
&&std::derived_from<Element, typename MethodTraits<Method>::ElementType>;

// A handler written as a static member: the plain LinkHandler signature.
template <auto Handler>
concept StaticHandler = std::same_as<decltype(Handler), LinkHandler>;

// typedLink<&Hub::fireOutputs>(hub, 0). A member function of another class does not
// compile. The target is converted to the handler's class before it is stored untyped,
// so the thunk's cast back is exact even for a derived element.
template <auto Method, class Element>
requires MethodOf<Method, Element>
const Link* typedLink(Element* target, std::uint16_t index) {
    using Owner = typename MethodTraits<Method>::ElementType;
    Owner* owner = target;
    return newLink(owner, &MethodTraits<Method>::thunk, index);
}

// The static form: the caller names the handler through the target's class (Element),
// which wireLink does from the target's own type.
template <auto Handler, class Element>
requires StaticHandler<Handler>
const Link* typedLink(Element* target, std::uint16_t index) {
    return newLink(target, Handler, index);
}
