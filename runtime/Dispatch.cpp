// The dispatch hook, the firing loop and the firing operations (dispatch and the tail
// firings are inline in the header). The loop follows tail firings without recursion: a
// handler sets the continue flag and a chain link on its value, returns, and the loop
// calls the next handler from the same stack frame.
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
