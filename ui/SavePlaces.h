// Where a save of a named file goes, tried in this order:
// 1. the given folder (the program's): a new file beside the old one, renamed over it;
// 2. where that folder refuses a new file (no permission, a read-only file system): the
//    old file rewritten in place, when it is a plain file this user may write;
// 3. where neither may be written: a new file in the program's folder in the user's
//    state folder ($XDG_STATE_HOME/tolvan, made when missing), renamed over the old one.
// A save that fails everywhere says so on standard error, once for each place and cause.
#pragma once

#include "ui/FileSink.h"

#include <memory>
#include <vector>

// A place that did not take the file, and why.
struct SaveFailure {
    WString path;
    DWORD error;
};

// The file to write, opened at the first place that takes it, or null when none does.
// Each place passed over is added to failures, which must be given.
std::unique_ptr<FileSink> openSavePlace(const WString& folder, const WString& name,
                                        std::vector<SaveFailure>* failures);

// The state folder's file of that name, $XDG_STATE_HOME\tolvan\name, with the folders
// made that are missing. False, with *error saying why, when the state folder is not
// known or cannot be made; *path is then as much of the path as is known.
bool stateFile(const WString& name, WString* path, DWORD* error);

// "tolvan: the log could not be saved to PATH: REASON" on standard error for each
// failure, unless that path and cause were reported before in this process.
void reportSaveFailures(const std::vector<SaveFailure>& failures);
