// Links made from the element's class and its handler, so that a handler of another class
// cannot be wired to an element. The link itself stays the plain record (handler, index,
// target); what is typed is the way it is made. Handlers written as member functions get
// the generated thunk of runtime/MemberThunk.h; handlers written as static members are named
// through the target's own class (see wireLink in app/), which a handler of another class does not
// survive.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"
#include "runtime/MemberThunk.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

// A handler written as a member function of its element class: void take(DataValue*,
// std::uint16_t). The thunk that calls it is MemberThunk's.
template <auto Method, class Element>
concept MethodOf =
    MemberOf<Method, Element> && std::same_as<decltype(&MemberThunk<Method>::call), LinkHandler>;

// A handler written as a static member: the plain LinkHandler signature.
template <auto Handler>
concept StaticHandler = std::same_as<decltype(Handler), LinkHandler>;

// typedLink<&Hub::fireOutputs>(hub, 0). A member function of another class does not
// compile. The target is converted to the handler's class before it is stored untyped,
// so the thunk's cast back is exact even for a derived element.
template <auto Method, class Element>
requires MethodOf<Method, Element>
const Link* typedLink(Element* target, std::uint16_t index) {
    return newLink(thunkTarget<Method>(target), &MemberThunk<Method>::call, index);
}

// The static form: the caller names the handler through the target's class (Element),
// which wireLink does from the target's own type.
template <auto Handler, class Element>
requires StaticHandler<Handler>
const Link* typedLink(Element* target, std::uint16_t index) {
    return newLink(target, Handler, index);
}
