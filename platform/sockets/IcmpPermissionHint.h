// The one line on standard error that says how to allow ICMP, the first time in a
// process that no ICMP socket can be opened for want of permission. The same advice
// that `make run` gives before it starts the program.
#pragma once

// error is the errno of the failed open; only a refusal (EACCES, EPERM) earns the hint.
void hintIcmpPermissionOnce(int error);
