// The dispatch hook, the firing loop and the firing operations (dispatch and the tail
// firings are inline in the header). The loop follows tail firings without recursion: a
// handler sets the continue flag and a chain link on its value, returns, and the loop
// calls the next handler from the same stack frame (runtime/FiringLoop.h).
#include "runtime/Dispatch.h"

#include "runtime/FiringLoop.h"

#include <cstdio>
#include <utility>

DispatchFunction DispatchHook = noDispatch;
int firingNesting = 0;
int firingLimit = maxFiringNesting;
int firingsDropped = 0;

void dropFiring() {
    if (++firingsDropped >= maxFiringNesting) {
        firingLimit = 0;
    }
}

void endDroppedFirings() {
    // Said once per cut chain, after it has unwound, however many firings it lost.
    std::fprintf(stderr, "tolvan: a chain of events nested deeper than %d was cut\n",
                 maxFiringNesting);
    firingsDropped = 0;
    firingLimit = maxFiringNesting;
}

void noDispatch(const Link*, DataValue*) {}

void fireChain(const Link* link, DataValue* value) {
    // The trace is decided once per firing, not per step, so the untraced loop stays the
    // loop it was.
    if (firingTraceOn) [[unlikely]] {
        runChain<true>(link, value);
        return;
    }
    runChain<false>(link, value);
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

void fireString(const Link* link, WString&& s) {
    DataValue v;
    setString(&v, std::move(s));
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
