// Compiled, never run: a window hook made as it is written, then with a member function
// of another class and with one that does not take the slot's argument. Only the first
// must compile (tests/ui/CMakeLists.txt).
#include "ui/WindowHook.h"

namespace {

struct Bell {
    void ring(HookArgument) {}
};

struct Lamp {
    void light(HookArgument) {}
    void dim(int) {}
};

} // namespace

WindowHook* hookForTheCompiler(Bell* bell, [[maybe_unused]] Lamp* lamp) {
#if defined(MISWIRED)
    return newHook<&Lamp::light>(bell);
#elif defined(MISTYPED)
    return newHook<&Lamp::dim>(lamp);
#else
    return newHook<&Bell::ring>(bell);
#endif
}
