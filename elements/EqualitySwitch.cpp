// The equality test and the two ways out. A mismatch passes the caller's own value on
// rather than a copy, so what the onNotEqual handlers do to it the caller sees.
#include "elements/EqualitySwitch.h"

#include "runtime/Dispatch.h"

void EqualitySwitch::check(void* target, DataValue* incoming, std::uint16_t) {
    EqualitySwitch* sw = static_cast<EqualitySwitch*>(target);
    if (equals(*incoming, sw->compareValue)) {
        fireEmpty(sw->onEqual);
    } else {
        dispatch(sw->onNotEqual, incoming);
    }
}
