// Allocation of links. Every link is also threaded onto one process-wide list, so that
// links stay reachable for as long as the program runs (they are never released, and a
// leak checker must not mistake them for lost memory).
#include "runtime/Link.h"

#include "platform/core/CoreServices.h"

namespace {

struct LinkNode {
    Link link;
    LinkNode* next;
};

LinkNode* allLinks = nullptr;

} // namespace

const Link* newLink(void* target, LinkHandler handler, std::uint16_t index) {
    auto* node = static_cast<LinkNode*>(heapAllocate(sizeof(LinkNode)));
    node->link.handler = handler;
    node->link.index = index;
    node->link.target = target;
    node->next = allLinks;
    allLinks = node;
    return &node->link;
}
