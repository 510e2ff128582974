// Turns a Linux errno into the socket library's error code, so that callers above the
// platform only ever see the library's own numbers.
#pragma once

int socketErrorFromErrno(int error);
