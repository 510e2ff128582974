// Storing, resetting and reading the cell. onChange gets a temporary copy, so whatever
// its handlers do to that copy (consume it, tail-fire into it) never reaches the stored
// value.
#include "elements/MemoryCell.h"

#include "runtime/Dispatch.h"

namespace {

void announce(const MemoryCell& cell) {
    DataValue copy(cell.value);
    dispatch(cell.onChange, &copy);
}

} // namespace

void MemoryCell::setDefault(const DataValue& v) {
    defaultValue = v;
    value = defaultValue;
}

void MemoryCell::store(void* target, DataValue* incoming, std::uint16_t) {
    MemoryCell* cell = static_cast<MemoryCell*>(target);
    cell->value = *incoming;
    announce(*cell);
}

void MemoryCell::reset(void* target, DataValue*, std::uint16_t) {
    MemoryCell* cell = static_cast<MemoryCell*>(target);
    cell->value = cell->defaultValue;
    announce(*cell);
}

void MemoryCell::read(void* target, DataValue* requester, std::uint16_t) {
    *requester = static_cast<MemoryCell*>(target)->value;
}
