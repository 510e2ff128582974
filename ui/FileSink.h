// What a save writes into, wherever the file goes: bytes are added, then commit puts
// them on the disk. The first failure is kept with its error code, beside the path that
// a message about it names.
#pragma once

#include "platform/core/WinTypes.h"
#include "runtime/WString.h"

class FileSink {
  public:
    explicit FileSink(const WString& targetPath) : target(targetPath) {}
    virtual ~FileSink() = default;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    virtual bool isOpen() const = 0;
    // Adds bytes; a failed write makes commit fail.
    virtual void write(const char* bytes, DWORD count) = 0;
    // The bytes on the disk under the target's name; false when any step failed.
    virtual bool commit() = 0;

    const WString& path() const { return target; }
    // The error code of the step that failed first; 0 while none has.
    DWORD failure() const { return error; }

  protected:
    // Keeps the thread's last error as the failure, unless an earlier one is kept.
    void noteFailure();

    WString target;
    DWORD error = 0;
};
