// Makes window hooks. A hook lives as long as the window it is installed in, which is
// the rest of the process, so nothing here ever frees one; each joins the
// process-lifetime registry, which keeps it reachable.
#include "ui/WindowHook.h"

#include "ui/ProcessLifetime.h"

WindowHook* keepHook(WindowHook hook) {
    auto* kept = new WindowHook(hook);
    keepForProcess(kept);
    return kept;
}
