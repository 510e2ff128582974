// Writes a file in full beside its target and then puts it in the target's place in one
// rename, so that a reader sees the old file or the new one, never a part of either.
// The file being written has a fresh random name and is created exclusively, so nothing
// planted under a name (a link, a FIFO, another copy's file) is written through, waited
// on or shared.
#pragma once

#include "platform/core/WinTypes.h"
#include "runtime/WString.h"

class FileReplacement {
  public:
    // Creates the file that will replace target, with target's permission bits when
    // target is a plain file. isOpen tells whether that worked.
    explicit FileReplacement(const WString& target);
    // A replacement not committed goes, and the target stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool isOpen() const { return file != INVALID_HANDLE_VALUE; }
    // Adds bytes; a failed write makes commit fail.
    void write(const char* bytes, DWORD count);
    // Writes everything to the disk, closes the file and renames it over the target.
    // False, with the target unchanged, when any step failed.
    bool commit();

  private:
    bool createBeside(HANDLE templateFile);
    void discard();

    WString target;
    WString temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    bool failed = false;
};
