// The context table and the state a context carries between calls.
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/SessionPixels.h"

#include <memory>
#include <unordered_map>

namespace {

// Handles are made-up numbers rather than pointers: the first context gets 0x20000010, the second
// 0x20000020. Releasing a context does not lower lastHandle, so its number is not handed to the
// next one.
constexpr std::uintptr_t handleBase = 0x20000000;
constexpr std::uintptr_t handleStep = 16;

struct ContextTable {
    std::unordered_map<HDC, std::unique_ptr<DeviceContext>> contexts;
    std::uintptr_t lastHandle = 0;
};

ContextTable& table() {
    static ContextTable contexts;
    return contexts;
}

const GdiObject& stockOf(int index) {
    return *GdiObjectTable::instance().find(GdiObjectTable::instance().stock(index));
}

} // namespace

DeviceContext::DeviceContext(DrawingTarget* target) : drawingTarget(target) {
    GdiObjectTable& objects = GdiObjectTable::instance();
    current.brush = objects.stock(WHITE_BRUSH);
    current.pen = objects.stock(BLACK_PEN);
    current.font = objects.stock(SYSTEM_FONT);
}

// The target is kept as a plain pointer, so it must outlive the context. Refusing null here lets
// callers use target() on a found context without a check.
HDC DeviceContext::create(DrawingTarget* target) {
    if (target == nullptr) {
        return nullptr;
    }
    ContextTable& contexts = table();
    ++contexts.lastHandle;
    HDC handle = reinterpret_cast<HDC>(handleBase + contexts.lastHandle * handleStep);
    contexts.contexts.emplace(handle, std::make_unique<DeviceContext>(target));
    return handle;
}

// The table owns the context; the pointer stays good while others are added, but not past release.
DeviceContext* DeviceContext::find(HDC dc) {
    auto& contexts = table().contexts;
    auto found = contexts.find(dc);
    return found == contexts.end() ? nullptr : found->second.get();
}

void DeviceContext::release(HDC dc) {
    table().contexts.erase(dc);
}

// Null lifts the paint region. It sits outside DcState, so save and restore leave it alone.
void DeviceContext::setPaintClip(const RECT* clip) {
    paintRegion.reset();
    if (clip != nullptr) {
        paintRegion = *clip;
    }
    current.clip.reset();
    current.excluded.clear();
}

int DeviceContext::save() {
    saved.push_back(current);
    return static_cast<int>(saved.size());
}

// A positive depth names a save; -1 and lower count back from the last one.
bool DeviceContext::restore(int depth) {
    int count = static_cast<int>(saved.size());
    // With three saves, -1 gives 3 (the last) and -3 gives 1; -4 gives 0 and is refused.
    int target = depth > 0 ? depth : count + depth + 1;
    if (depth == 0 || target < 1 || target > count) {
        return false;
    }
    // Copied before the resize destroys it. Restoring save 1 of 3 drops all three.
    current = saved[target - 1];
    saved.resize(target - 1);
    return true;
}

void DeviceContext::closeBatch() {
    // A close without an open batch is ignored, so the depth cannot go negative.
    if (batchDepth > 0 && --batchDepth == 0) {
        batchPixels.reset();
    }
}

BrushPaint DeviceContext::brush() const {
    GdiObjectTable& objects = GdiObjectTable::instance();
    const GdiObject* object = objects.find(current.brush);
    // A deleted handle finds nothing, and one of another kind is turned down too.
    if (object == nullptr || object->kind != GdiKind::Brush) {
        return objects.brushPaint(static_cast<HBRUSH>(objects.stock(WHITE_BRUSH)));
    }
    return objects.brushPaint(static_cast<HBRUSH>(current.brush));
}

const GdiObject& DeviceContext::pen() const {
    const GdiObject* object = GdiObjectTable::instance().find(current.pen);
    if (object == nullptr || object->kind != GdiKind::Pen) {
        return stockOf(BLACK_PEN);
    }
    return *object;
}

std::shared_ptr<const FontFace> DeviceContext::font() const {
    const GdiObject* object = GdiObjectTable::instance().find(current.font);
    if (object == nullptr || object->kind != GdiKind::Font) {
        return stockOf(SYSTEM_FONT).font;
    }
    return object->font;
}
