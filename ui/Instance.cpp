// Holds the process-wide instance handle. The entry point sets it; everything that
// registers a class, creates a window or asks for the program's path reads it.
#include "ui/Instance.h"

namespace {
HINSTANCE theInstance = nullptr;
}

HINSTANCE instanceHandle() {
    return theInstance;
}

void setInstanceHandle(HINSTANCE instance) {
    theInstance = instance;
}
