// The one conversion between Linux paths (bytes, slash separated) and the handheld's
// form (UTF-16, backslash separated) that every path-taking call uses. Any Linux path
// comes back from the handheld's form exactly as it was, whatever bytes its names hold.
//
// The escape: a Linux byte b that cannot stand as itself in the handheld's form becomes
// the private-use character U+F700 + b. These are a backslash (0x5C, which the handheld
// would read as a separator), every byte that starts no valid UTF-8 sequence, and each
// byte of a character that itself lies in U+F700..U+F7FF, so that a name holding such a
// character is never mistaken for an escape. Back on Linux, U+F700 + b is the byte b
// again; U+F700 and U+F72F stand for themselves, so no path can gain a NUL byte or an
// extra slash from an escape.
#pragma once

#include <cstddef>
#include <string>

// A handheld path as a Linux path: backslashes (and slashes) become slashes, escapes
// their bytes, other characters UTF-8; a lone surrogate, which no Linux name gives,
// becomes '?'.
std::string linuxPath(const char16_t* path);
// The count bytes of a Linux path in the handheld's form.
std::u16string handheldPath(const char* bytes, std::size_t count);
