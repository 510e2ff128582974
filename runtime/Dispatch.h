// Event firing and data requests. Everything goes through the one process-wide hook,
// which is inert (noDispatch) until the main form runs. The firing loop follows tail
// firings iteratively, so a long chain of elements runs at one stack depth.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <cstdint>
#include <utility>

using DispatchFunction = void (*)(const Link*, DataValue*);

// Holds noDispatch or fireChain; read and written on the user-interface thread only.
extern DispatchFunction DispatchHook;

// Does nothing and leaves the value as it was.
void noDispatch(const Link* link, DataValue* value);
// Calls the link's handler and then follows the value's chain while ContinueFlag is set.
// A firing nested deeper than maxFiringNesting (runtime/FiringLoop.h) is dropped.
void fireChain(const Link* link, DataValue* value);
// Hands the value to whatever the hook holds.
inline void dispatch(const Link* link, DataValue* value) {
    DispatchHook(link, value);
}

// Fire a temporary value of one's own.
void fireInteger(const Link* link, std::int32_t n);
void fireString(const Link* link, const WString& s);
// A text the caller no longer needs moves into the fired value.
void fireString(const Link* link, WString&& s);
void fireReal(const Link* link, float x);
void fireEmpty(const Link* link);

// A handler's last act: set the handed value and have the firing loop continue with L
// once the handler has returned. They are inline because they sit on the firing path:
// one call per step of a chain of elements, which would otherwise cost more than the
// step itself.
inline void tailInteger(DataValue* v, const Link* L, std::int32_t n) {
    v->integer = n;
    v->setKindByte(
        static_cast<std::uint8_t>(static_cast<std::uint8_t>(ValueKind::Integer) | ContinueFlag));
    v->chain = L;
}

inline void tailReal(DataValue* v, const Link* L, float x) {
    v->real = x;
    v->setKindByte(
        static_cast<std::uint8_t>(static_cast<std::uint8_t>(ValueKind::Real) | ContinueFlag));
    v->chain = L;
}

inline void tailString(DataValue* v, const Link* L, const WString& s) {
    v->string.assign(s);
    v->setKindByte(
        static_cast<std::uint8_t>(static_cast<std::uint8_t>(ValueKind::String) | ContinueFlag));
    v->chain = L;
}

// The same for a text of the handler's own that it no longer needs: it moves into the
// value rather than being copied.
inline void tailString(DataValue* v, const Link* L, WString&& s) {
    v->string = std::move(s);
    v->setKindByte(
        static_cast<std::uint8_t>(static_cast<std::uint8_t>(ValueKind::String) | ContinueFlag));
    v->chain = L;
}

inline void tailEmpty(DataValue* v, const Link* L) {
    v->setKindByte(
        static_cast<std::uint8_t>(static_cast<std::uint8_t>(ValueKind::None) | ContinueFlag));
    v->chain = L;
}

inline void tailCopy(DataValue* v, const Link* L, const DataValue& src) {
    *v = src;
    // The flag is added modulo 256, so a source that already carries it loses it.
    v->setKindByte(static_cast<std::uint8_t>(v->kindByte() + ContinueFlag));
    v->chain = L;
}
