// The null display's only behaviour: a wait, which no input will ever end, ends the
// loop instead. A poll (timeout 0) returns with nothing, as any display's poll may.
#include "platform/window/NullDisplay.h"

#include "platform/window/WindowInput.h"

void NullDisplay::waitForInput(int timeoutMs) {
    if (timeoutMs != 0) {
        inputEnded();
    }
}
