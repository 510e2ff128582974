// gethostbyname over the IPv4 resolver: one host entry per thread, holding the name
// asked for and the one address found. Names and addresses live in the entry's own
// storage, so no caller ever releases anything.
#include "platform/sockets/HostResolver.h"
#include "platform/sockets/Winsock.h"

#include <cstring>

namespace {

struct HostEntryStorage {
    hostent entry{};
    char name[256] = {};
    char* aliases[1] = {nullptr};
    std::uint32_t address = 0;
    char* addresses[2] = {nullptr, nullptr};
};

} // namespace

hostent* gethostbyname(const char* name) {
    thread_local HostEntryStorage storage;
    std::uint32_t address = 0;
    if (!resolveIpv4(name, &address)) {
        return nullptr;
    }
    std::strncpy(storage.name, name, sizeof storage.name - 1);
    storage.address = address;
    storage.addresses[0] = reinterpret_cast<char*>(&storage.address);
    storage.entry.h_name = storage.name;
    storage.entry.h_aliases = storage.aliases;
    storage.entry.h_addrtype = 2; // AF_INET
    storage.entry.h_length = 4;
    storage.entry.h_addr_list = storage.addresses;
    return &storage.entry;
}
