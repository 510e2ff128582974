// The start of a process that may hold privilege only to open its raw ICMP socket (root,
// through sudo or a setuid install, or CAP_NET_RAW on the file): the socket is opened
// first, and then everything else is given up for good, before any display, font or
// toolkit code runs with it.
#pragma once

#include <string>
#include <sys/types.h>

// The user a privileged start is on behalf of.
struct RealUser {
    uid_t uid = 0;
    gid_t gid = 0;
    bool throughSudo = false; // ids from SUDO_UID and SUDO_GID; the groups are root's
};

// The user to become: the real ids of a setuid start, or sudo's caller when root runs
// on its behalf. False when the process runs as who started it.
bool realUserToBecome(RealUser& user);

// Whether that user can still open the display the program is about to use: no display
// server at all (headless), or an X authority file that the user may read or that does
// not exist. Looked at with the user's effective ids, and back to root's after.
bool userCanReachDisplay(const RealUser& user);

// Opens the calling thread's ICMP socket where it can (a failure is left for the socket
// start-up to report). Then, with privilege in hand, becomes the real user where the
// display allows it (groups, group and user ids, and HOME from sudo's caller), empties
// the bounding set, sets no_new_privs and clears the effective, permitted, inheritable
// and ambient capability sets, so that no later exec gets any of it back. False, with
// the reason, when something could not be given up; the process must not go on then.
bool openIcmpSocketThenDropPrivileges(std::string& error);
