// The dispatch hook, the firing loop and the firing operations. The loop follows tail
// firings without recursion: a handler sets the continue flag and a chain link on its
// value, returns, and the loop calls the next handler from the same stack frame.
#include "runtime/Dispatch.h"

DispatchFunction DispatchHook = noDispatch;

void noDispatch(const Link*, DataValue*) {}

void fireChain(const Link* link, DataValue* value) {
    while (link != nullptr) {
        link->handler(link->target, value, link->index);
        std::uint8_t kind = value->kindByte();
        if ((kind & ContinueFlag) == 0) {
            return;
        }
        value->setKindByte(static_cast<std::uint8_t>(kind - ContinueFlag));
        link = value->chain;
    }
}

void dispatch(const Link* link, DataValue* value) {
    DispatchHook(link, value);
}

void fireInteger(const Link* link, std::int32_t n) {
    DataValue v;
    setInteger(&v, n);
    dispatch(link, &v);
}

void fireString(const Link* link, const WString& s) {
    DataValue v;
    setString(&v, s);
    dispatch(link, &v);
}

void fireReal(const Link* link, float x) {
    DataValue v;
    setReal(&v, x);
    dispatch(link, &v);
}

void fireEmpty(const Link* link) {
    if (link == nullptr) {
        return;
    }
    DataValue v;
    dispatch(link, &v);
}

namespace {

void setContinuation(DataValue* v, const Link* L, ValueKind kind) {
    v->setKindByte(static_cast<std::uint8_t>(static_cast<std::uint8_t>(kind) | ContinueFlag));
    v->chain = L;
}

} // namespace

void tailInteger(DataValue* v, const Link* L, std::int32_t n) {
    v->integer = n;
    setContinuation(v, L, ValueKind::Integer);
}

void tailReal(DataValue* v, const Link* L, float x) {
    v->real = x;
    setContinuation(v, L, ValueKind::Real);
}

void tailString(DataValue* v, const Link* L, const WString& s) {
    v->string.assign(s);
    setContinuation(v, L, ValueKind::String);
}

void tailEmpty(DataValue* v, const Link* L) {
    setContinuation(v, L, ValueKind::None);
}

void tailCopy(DataValue* v, const Link* L, const DataValue& src) {
    *v = src;
    // The flag is added modulo 256, so a source that already carries it loses it.
    v->setKindByte(static_cast<std::uint8_t>(v->kindByte() + ContinueFlag));
    v->chain = L;
}
