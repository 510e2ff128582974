// Capabilities are cleared with capset(2) itself, so no capability library is needed.
// Clearing only ever lowers privilege, so the kernel refuses it only when the call
// itself is broken; the process then must not go on with what it holds.
#include "platform/sockets/PrivilegeDrop.h"

#include "platform/sockets/IcmpSocket.h"

#include <cerrno>
#include <cstring>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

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

} // namespace

bool openIcmpSocketThenDropCapabilities(std::string& error) {
    (void)IcmpSocket::forThisThread().ensureOpen();
    if (int failure = clearCapabilitySets(); failure != 0) {
        error = std::string("cannot give up capabilities: ") + std::strerror(failure);
        return false;
    }
    return true;
}
