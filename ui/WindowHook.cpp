// Makes window hooks. A hook lives as long as the window it is installed in, which is
// the rest of the process, so nothing here ever frees one.
#include "ui/WindowHook.h"

WindowHook* newHook(HookCallback callback, void* userData) {
    return new WindowHook{callback, userData};
}
