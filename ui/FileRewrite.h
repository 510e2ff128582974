// Rewrites an existing file in place: its new bytes written over the old ones, the rest
// cut off, flushed to the disk. It serves where the folder refuses a new file beside the
// old one but the old file may be written, as the handheld's save rewrote it. Only a
// plain file is written: the name is opened without following a link or waiting on a
// FIFO, and what it names is checked.
#pragma once

#include "ui/FileSink.h"

#include <string>

class FileRewrite : public FileSink {
  public:
    // Opens the file at path for writing, leaving it as it is. isOpen tells whether that
    // worked; failure says why not.
    explicit FileRewrite(const WString& path);
    ~FileRewrite() override;

    bool isOpen() const override { return file != INVALID_HANDLE_VALUE; }
    // The bytes wait in memory until commit, so that nothing of the old file is touched
    // before the room for the new one is known to be there.
    void write(const char* bytes, DWORD count) override;
    // Makes room for the new bytes (a full disk refuses here, with the old file whole),
    // writes them from the start, cuts what is left of the old file, flushes and closes.
    bool commit() override;

  private:
    bool overwrite();

    HANDLE file = INVALID_HANDLE_VALUE;
    std::string bytes;
};
