// The registry of what the windowing code makes once and keeps until the process ends:
// window wrappers, their hooks and their text lists. Each joins one static list when it
// is made, so it stays reachable (a leak checker sees it as held, not lost) and nothing
// ever frees it early: the registry only holds, it never releases.
#pragma once

#include <cstddef>

// Adds the object to the process-lifetime list; a null object is ignored.
void keepForProcess(const void* object);
// How many objects the list holds.
std::size_t processLifetimeCount();
// Whether the list holds this object.
bool keptForProcess(const void* object);
