// The relay's one method. The incoming value is emptied first, so that the operand
// reader can never mistake the call's own data for the value to relay.
#include "elements/DataRelay.h"

#include "runtime/Dispatch.h"
#include "runtime/OperandReaders.h"

void DataRelay::relay(void* target, DataValue* incoming, std::uint16_t) {
    DataRelay* relay = static_cast<DataRelay*>(target);
    incoming->setKindByte(0);
    DataValue fetched = readValue(incoming, relay->source, &relay->defaultValue);
    dispatch(relay->onData, &fetched);
}
