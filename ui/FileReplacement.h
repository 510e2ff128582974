// Writes a file in full beside its target and then puts it in the target's place in one
// rename, so that a reader sees the old file or the new one, never a part of either.
// The file being written has a fresh random name and is created exclusively, with its
// final permission bits, so nothing planted under a name (a link, a FIFO, another
// copy's file) is written through, waited on or shared, and no one reads it meanwhile
// who could not read the old file.
#pragma once

#include "ui/FileSink.h"

class FileReplacement : public FileSink {
  public:
    // Creates the file that will replace target, with target's permission bits when
    // target is a plain file. isOpen tells whether that worked; failure says why not.
    explicit FileReplacement(const WString& target);
    // A replacement not committed goes, and the target stays as it was.
    ~FileReplacement() override;

    bool isOpen() const override { return file != INVALID_HANDLE_VALUE; }
    void write(const char* bytes, DWORD count) override;
    // Writes everything to the disk, closes the file and renames it over the target.
    // False, with the target unchanged, when any step failed.
    bool commit() override;

  private:
    bool createBeside(HANDLE templateFile);
    void discard();

    WString temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
};
