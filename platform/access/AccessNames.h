// Names for the controls that have no text of their own to give one. The tool's form has
// no labels: what each box means is in its place on the form. The table says it, keyed by
// the window's class and its rank among the same kind of siblings in creation order, so
// that nothing of the element graph changes.
#pragma once

#include "platform/core/WinTypes.h"

#include <string>

namespace assistive {

// The name from the table, or empty when the table has none for the window.
std::string tableName(HWND window);

} // namespace assistive
