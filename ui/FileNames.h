// File-name operations of the text lists and the memo: the program's folder, whether a
// path names something, where a bare file name is looked for, and a file's size.
// Paths use the handheld's backslash; the platform's file calls translate it.
#pragma once

#include "platform/core/WinTypes.h"
#include "runtime/WString.h"

// The program file's folder with its trailing backslash; empty when it is not known:
// the program's path cannot be had, does not fit 1024 characters, or holds no backslash.
WString programFolder();
// True when the path names a file or a folder.
bool fileExists(const WString& path);
// The name inside the program's folder when it exists there, else the name unchanged
// (also when the folder is not known).
WString resolveFileName(const WString& name);
// The size in bytes; INVALID_FILE_SIZE when the file cannot be opened, and also when
// the size does not fit 32 bits, so that no caller mistakes a huge file for a small one.
DWORD fileSize(const WString& path);
