// Passing a read on to the shared source. The requester's own value goes down the link
// so that the source's answer lands where the requester looks for it.
#include "elements/DataSplitter.h"

#include "runtime/Dispatch.h"

void DataSplitter::answerRead(void* target, DataValue* value, std::uint16_t) {
    DataSplitter* splitter = static_cast<DataSplitter*>(target);
    if (splitter->source) {
        dispatch(splitter->source, value);
    } else {
        // Whatever the requester left in the value is not an answer.
        value->setKindByte(0);
    }
}
