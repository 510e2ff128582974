// Capabilities are cleared with capset(2) itself, so no capability library is needed.
// Each step only ever lowers privilege, so the kernel refuses it only when the call
// itself is broken, or when there was nothing to give up (the bounding set of a process
// without CAP_SETPCAP, which no_new_privs then makes harmless).
#include "platform/sockets/PrivilegeDrop.h"

#include "platform/sockets/IcmpSocket.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

bool parseId(const char* text, unsigned& id) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || value == 0 || value > 0xFFFFFFFEul) {
        return false;
    }
    id = static_cast<unsigned>(value);
    return true;
}

std::string homeOf(uid_t uid) {
    passwd* entry = getpwuid(uid);
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// The authority file Xlib will read once the user is who we are: XAUTHORITY, else the
// .Xauthority in the home the process will have then.
std::string authorityFileFor(const RealUser& user) {
    if (const char* named = std::getenv("XAUTHORITY"); named != nullptr && *named != '\0') {
        return named;
    }
    std::string home;
    if (user.throughSudo) {
        home = homeOf(user.uid);
    } else if (const char* own = std::getenv("HOME"); own != nullptr) {
        home = own;
    }
    return home.empty() ? "" : home + "/.Xauthority";
}

// The user's supplementary groups; sudo leaves root's in place.
int takeUsersGroups(const RealUser& user) {
    if (!user.throughSudo) {
        return 0; // a setuid start keeps the caller's own groups
    }
    passwd* entry = getpwuid(user.uid);
    if (entry != nullptr && initgroups(entry->pw_name, user.gid) == 0) {
        return 0;
    }
    return setgroups(1, &user.gid) == 0 ? 0 : errno;
}

int becomeUser(const RealUser& user) {
    if (int error = takeUsersGroups(user); error != 0) {
        return error;
    }
    if (setresgid(user.gid, user.gid, user.gid) != 0 ||
        setresuid(user.uid, user.uid, user.uid) != 0) {
        return errno;
    }
    // Nothing may be left to switch back to.
    uid_t r, e, s;
    gid_t gr, ge, gs;
    if (getresuid(&r, &e, &s) != 0 || getresgid(&gr, &ge, &gs) != 0 || r != user.uid ||
        e != user.uid || s != user.uid || gr != user.gid || ge != user.gid || gs != user.gid) {
        return EPERM;
    }
    if (user.throughSudo) {
        if (std::string home = homeOf(user.uid); !home.empty()) {
            setenv("HOME", home.c_str(), 1);
        }
    }
    return 0;
}

// Stops at the first refusal: past the last capability this kernel knows, or without
// CAP_SETPCAP, when every other drop would be refused as well.
void emptyBoundingSet() {
    for (int capability = 0; capability <= 63; ++capability) {
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) {
            break;
        }
    }
}

int clearCapabilitySets() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capset, &header, none) != 0) {
        return errno;
    }
    // Ambient capabilities go with the permitted ones; this also holds where a kernel
    // without ambient sets refuses the call.
    (void)prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    return 0;
}

std::string failure(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

} // namespace

bool realUserToBecome(RealUser& user) {
    if (getuid() != geteuid() || getgid() != getegid()) {
        user = {getuid(), getgid(), false};
        return getuid() != geteuid(); // a setgid-only start has no user to become
    }
    unsigned uid = 0;
    unsigned gid = 0;
    if (getuid() == 0 && parseId(std::getenv("SUDO_UID"), uid) &&
        parseId(std::getenv("SUDO_GID"), gid)) {
        user = {uid, gid, true};
        return true;
    }
    return false;
}

bool userCanReachDisplay(const RealUser& user) {
    const char* choice = std::getenv("TOLVAN_DISPLAY");
    if (choice != nullptr && std::strcmp(choice, "headless") == 0) {
        return true;
    }
    std::string authority = authorityFileFor(user);
    if (authority.empty() || access(authority.c_str(), F_OK) != 0) {
        return true; // no cookie involved: the server admits the user or nobody
    }
    // Read it as the user would; root's saved ids bring us back.
    std::vector<gid_t> groups(static_cast<std::size_t>(NGROUPS_MAX));
    int groupCount = getgroups(static_cast<int>(groups.size()), groups.data());
    bool asUser = groupCount >= 0 && takeUsersGroups(user) == 0 &&
                  setresgid(-1, user.gid, -1) == 0 && setresuid(-1, user.uid, -1) == 0;
    bool readable = false;
    if (asUser) {
        int fd = open(authority.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        readable = fd >= 0;
        if (fd >= 0) {
            close(fd);
        }
    }
    (void)!setresuid(-1, 0, -1);
    (void)!setresgid(-1, 0, -1);
    if (groupCount >= 0) {
        (void)setgroups(static_cast<std::size_t>(groupCount), groups.data());
    }
    return readable;
}

bool openIcmpSocketThenDropPrivileges(std::string& error) {
    (void)IcmpSocket::forThisThread().ensureOpen();
    // While CAP_SETPCAP is still held: leaving root clears the capability sets.
    emptyBoundingSet();
    RealUser user;
    if (realUserToBecome(user) && geteuid() == 0) {
        if (!userCanReachDisplay(user)) {
            // Staying root without any capability and without no_new_privs' way back
            // beats a window that cannot open.
            std::fprintf(stderr,
                         "tolvan: staying uid 0 without capabilities: user %u may not read the "
                         "X authority file\n",
                         static_cast<unsigned>(user.uid));
        } else if (int failed = becomeUser(user); failed != 0) {
            error = failure("cannot become the user who started the program", failed);
            return false;
        }
    }
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        error = failure("cannot set no_new_privs", errno);
        return false;
    }
    if (int failed = clearCapabilitySets(); failed != 0) {
        error = failure("cannot give up capabilities", failed);
        return false;
    }
    return true;
}
