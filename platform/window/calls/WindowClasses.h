// Registered window classes: names compare without regard to ASCII case, and a name may
// also be given as the atom that RegisterClassW returned.
#pragma once

#include "platform/window/state/WindowRecord.h"

const WindowClass* findWindowClass(LPCWSTR nameOrAtom);
