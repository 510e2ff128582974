// Rewrites an existing file in place: emptied, written, flushed to the disk. It serves
// where the folder refuses a new file beside the old one but the old file may be
// written, as the handheld's save rewrote it. Only a plain file is written: the name is
// opened without following a link or waiting on a FIFO, and what it names is checked.
#pragma once

#include "ui/FileSink.h"

class FileRewrite : public FileSink {
  public:
    // Opens the file at path for writing and empties it. isOpen tells whether that
    // worked; failure says why not, and then the file is as it was.
    explicit FileRewrite(const WString& path);
    ~FileRewrite() override;

    bool isOpen() const override { return file != INVALID_HANDLE_VALUE; }
    void write(const char* bytes, DWORD count) override;
    // Writes everything to the disk and closes the file.
    bool commit() override;

  private:
    HANDLE file = INVALID_HANDLE_VALUE;
};
