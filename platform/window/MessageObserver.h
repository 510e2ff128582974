// One observer of what the windows hear: told of every message a window procedure has
// handled through SendMessageW (and so of every posted message dispatched), after the
// procedure returned. The accessibility part follows focus, text and values this way
// without the controls knowing of it. Only the platform includes this header.
#pragma once

#include "platform/core/WinTypes.h"

using MessageObserver = void (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT result);

// Null removes it. The observer may send messages itself; it is not told of those.
void setMessageObserver(MessageObserver observer);
void noteMessageHandled(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT result);
