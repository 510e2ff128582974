// The errno values the ICMP socket calls can produce, mapped onto the socket library's
// codes. Anything unexpected becomes WSAENETDOWN: the stack could not do its work.
#include "platform/sockets/SocketErrors.h"

#include "platform/sockets/Winsock.h"

#include <cerrno>

int socketErrorFromErrno(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EINTR:
        return WSAEINTR;
    case EFAULT:
        return WSAEFAULT;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EPROTONOSUPPORT:
        return WSAEPROTONOSUPPORT;
    case EAFNOSUPPORT:
        return WSAEAFNOSUPPORT;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    default:
        return WSAENETDOWN;
    }
}
