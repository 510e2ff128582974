// Compiled, never run: the application's wiring form, once as it is written and once
// with a handler of another class. The second must not compile (tests/app/CMakeLists.txt).
#include "app/GraphBuilding.h"
#include "elements/Hub.h"
#include "elements/MemoryCell.h"

void wireForTheCompiler(Hub* startHub, MemoryCell* minCell) {
#ifdef MISWIRED
    WIRE(startHub, outputs[0], minCell, fireOutputs, 0);
#else
    WIRE(startHub, outputs[0], minCell, reset, 0);
#endif
}
