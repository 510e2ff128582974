// Resolves names with getaddrinfo, IPv4 only. Texts that cannot be host names (empty,
// with spaces or other stray characters, longer than DNS allows) and names under the
// reserved ".invalid" domain fail at once, without asking a name server and waiting for
// its answer. Dotted addresses need no lookup and are read on this thread; every other
// name is looked up on a worker while this thread waits behind the door.
#include "platform/sockets/HostResolver.h"

#include "platform/sockets/LookupWorker.h"

#include <cstring>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

namespace {

constexpr std::size_t maximumNameLength = 253;

bool hostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

bool plausibleHostName(const char* name, std::size_t length) {
    if (length == 0 || length > maximumNameLength + 1) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (!hostCharacter(name[i])) {
            return false;
        }
    }
    // One trailing dot (a rooted name) is still 253 characters of name.
    return length <= maximumNameLength || name[length - 1] == '.';
}

// Names under "invalid" never resolve, and resolvers are to say so at once.
bool underInvalid(const char* name, std::size_t length) {
    if (length > 0 && name[length - 1] == '.') {
        --length;
    }
    constexpr char suffix[] = "invalid";
    constexpr std::size_t suffixLength = sizeof suffix - 1;
    if (length < suffixLength || strncasecmp(name + length - suffixLength, suffix, suffixLength)) {
        return false;
    }
    return length == suffixLength || name[length - suffixLength - 1] == '.';
}

// getaddrinfo for IPv4.
bool firstIpv4(const char* name, std::uint32_t* address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_RAW;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    const auto* first = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    *address = first->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

bool lookUpName(const char* name, std::uint32_t* address) {
    return firstIpv4(name, address);
}

// The last dotted address read on this thread: a run asks for the same text before every
// echo, and what a dotted address means never changes.
struct LastNumeric {
    char name[maximumNameLength + 2] = {};
    std::uint32_t address = 0;
};

thread_local LastNumeric lastNumeric;

bool readNumeric(const char* name, std::size_t length, std::uint32_t* address) {
    if (lastNumeric.name[0] != '\0' && std::strcmp(name, lastNumeric.name) == 0) {
        *address = lastNumeric.address;
        return true;
    }
    // In any of the forms getaddrinfo reads as numeric (127.1, 0x7f.0.0.1); the name has
    // no spaces, so inet_aton reads it whole just as getaddrinfo would.
    in_addr numeric{};
    if (inet_aton(name, &numeric) == 0) {
        return false;
    }
    std::memcpy(lastNumeric.name, name, length + 1);
    lastNumeric.address = numeric.s_addr;
    *address = numeric.s_addr;
    return true;
}

} // namespace

bool resolveIpv4(const char* name, std::uint32_t* address) {
    if (name == nullptr || address == nullptr) {
        return false;
    }
    std::size_t length = std::strlen(name);
    if (!plausibleHostName(name, length) || underInvalid(name, length)) {
        return false;
    }
    // A dotted address is read at once, without getaddrinfo's allocations on every request.
    if (readNumeric(name, length, address)) {
        return true;
    }
    return lookUpBehindDoor(lookUpName, name, address);
}
