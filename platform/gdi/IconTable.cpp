// The icon table.
#include "platform/gdi/IconTable.h"

#include "platform/gdi/ProgramIcon.h"

namespace {

constexpr std::uintptr_t handleBase = 0x30000000;
constexpr std::uintptr_t handleStep = 16;

} // namespace

IconTable& IconTable::instance() {
    static IconTable table;
    return table;
}

HICON IconTable::add(std::shared_ptr<const IconImage> image, bool shared) {
    ++lastHandle;
    // The counter is raised first, so the first handle is 0x30000010 and handles stay 16 apart.
    HICON handle = reinterpret_cast<HICON>(handleBase + lastHandle * handleStep);
    icons.emplace(handle, Entry{std::move(image), shared});
    return handle;
}

// The caller gets shared ownership, so an image being drawn outlives the removal of its handle.
std::shared_ptr<const IconImage> IconTable::find(HICON icon) const {
    auto found = icons.find(icon);
    return found == icons.end() ? nullptr : found->second.image;
}

bool IconTable::destroy(HICON icon) {
    auto found = icons.find(icon);
    // Refusing shared entries keeps the handle cached in program valid.
    if (found == icons.end() || found->second.shared) {
        return false;
    }
    icons.erase(found);
    return true;
}

HICON IconTable::programIcon() {
    if (program == nullptr) {
        // Registered on the first call only; later calls return the same handle.
        program = add(ProgramIcon::image(), true);
    }
    return program;
}
