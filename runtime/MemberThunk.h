// The one cast from an untyped target back to its element, for the records that keep a
// plain function beside a void* target: links and window hooks. A member function named
// at compile time becomes a plain function whose first argument is that target.
#pragma once

#include <concepts>

template <auto Method>
struct MemberThunk;

template <class Element, class... Arguments, void (Element::*Method)(Arguments...)>
struct MemberThunk<Method> {
    using ElementType = Element;
    static void call(void* target, Arguments... arguments) {
        (static_cast<Element*>(target)->*Method)(arguments...);
    }
};

// Method is a member function of Element (or of a base of it).
template <auto Method, class Element>
concept MemberOf = requires {
    typename MemberThunk<Method>::ElementType;
}
&&std::derived_from<Element, typename MemberThunk<Method>::ElementType>;

// The target as the thunk expects it: converted to the method's own class first, so that
// the cast back is exact even for a derived element whose base sits at an offset.
template <auto Method, class Element>
requires MemberOf<Method, Element>
void* thunkTarget(Element* target) {
    typename MemberThunk<Method>::ElementType* owner = target;
    return owner;
}
