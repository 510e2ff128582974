// The program's side of the Wayland module: found beside the program through
// /proc/self/exe, loaded with every symbol bound, its one entry called.
#include "platform/entry/WaylandModuleLoading.h"

#include "platform/core/BesideProgram.h"
#include "platform/display/wayland/WaylandBackend.h"

#include <dlfcn.h>

#include <filesystem>

namespace {

using WaylandOpener = DisplayBackend* (*)(std::string& error);

// dlerror's reason mostly begins with the file's name, which the line already gives.
std::string loadFailure(const std::filesystem::path& path) {
    const char* said = dlerror();
    std::string reason = said != nullptr ? said : "no reason given";
    const std::string prefix = path.string() + ": ";
    if (reason.starts_with(prefix)) {
        reason.erase(0, prefix.size());
    }
    return "cannot load the Wayland display module " + path.string() + ": " + reason;
}

} // namespace

std::unique_ptr<DisplayBackend> openWaylandFromModule(std::string& error, bool& moduleLoaded) {
    const std::filesystem::path path = besideProgram(waylandModuleFile);
    // Local: nothing of the module's libraries becomes visible to later loads.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto open = module != nullptr
                    ? reinterpret_cast<WaylandOpener>(dlsym(module, waylandModuleEntry))
                    : nullptr;
    moduleLoaded = open != nullptr;
    if (!moduleLoaded) {
        error = loadFailure(path);
        if (module != nullptr) {
            dlclose(module);
        }
        return nullptr;
    }
    std::unique_ptr<DisplayBackend> backend(open(error));
    if (backend == nullptr) {
        dlclose(module);
    }
    // Otherwise the module stays for the rest of the process: the backend's code is in it.
    return backend;
}
