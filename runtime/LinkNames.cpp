// The table of link names. It grows only while the graph is built; lookups by link
// are a linear walk, which only the graph picture and the trace make.
#include "runtime/LinkNames.h"

namespace {

std::vector<LinkNames>& table() {
    static std::vector<LinkNames> names;
    return names;
}

} // namespace

void recordLinkNames(const LinkNames& names) {
    table().push_back(names);
}

const std::vector<LinkNames>& recordedLinks() {
    return table();
}

const LinkNames* namesOf(const Link* link) {
    for (const LinkNames& names : table()) {
        if (names.link == link) {
            return &names;
        }
    }
    return nullptr;
}
