// The firing trace for people debugging the graph: with it on, every handler call of the
// firing loop writes one line to standard error (source element and point, target element
// and handler, the value's kind and value). It is off by default; while it is off the
// loop pays one predictable branch per handler call.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Link.h"

#include <string>

// Read by the firing loop before every handler call.
extern bool firingTraceOn;

// On when the variable holds exactly "1".
void setFiringTraceFromEnvironment(const char* variable);
// The line the trace writes for one handler call, without its line end.
std::string describeFiring(const Link* link, const DataValue& value);
// Writes describeFiring's line to standard error.
void traceFiring(const Link* link, const DataValue& value);
