// Loading the access module from the program's own folder, where the build and the
// package both put it, and starting it.
#include "platform/access/AccessStart.h"

#include "platform/access/AccessBusProbe.h"
#include "platform/core/BesideProgram.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

void startAccessibility() {
    if (!accessibilityBusWanted()) {
        return;
    }
    const std::filesystem::path path = besideProgram(accessModuleFile);
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "tolvan: assistive technology is on, but %s did not load: %s\n",
                     path.c_str(), dlerror());
        return;
    }
    auto start = reinterpret_cast<bool (*)()>(dlsym(module, accessModuleEntry));
    if (start == nullptr || !start()) {
        std::fprintf(stderr, "tolvan: assistive technology is on, but the bridge to it did "
                             "not start\n");
    }
}
