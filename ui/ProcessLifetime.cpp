// The process-lifetime list: nodes from the platform heap, newest first, reached from
// one static head. A node is never removed.
#include "ui/ProcessLifetime.h"

#include "platform/core/CoreServices.h"

namespace {

struct KeptNode {
    const void* object;
    KeptNode* next;
};

KeptNode* keptObjects = nullptr;
std::size_t keptCount = 0;

} // namespace

void keepForProcess(const void* object) {
    if (object == nullptr) {
        return;
    }
    auto* node = static_cast<KeptNode*>(heapAllocate(sizeof(KeptNode)));
    node->object = object;
    node->next = keptObjects;
    keptObjects = node;
    ++keptCount;
}

std::size_t processLifetimeCount() {
    return keptCount;
}

bool keptForProcess(const void* object) {
    for (const KeptNode* node = keptObjects; node != nullptr; node = node->next) {
        if (node->object == object) {
            return true;
        }
    }
    return false;
}
