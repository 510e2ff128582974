// The failure record that every kind of file a save writes into shares.
#include "ui/FileSink.h"

#include "platform/core/CoreServices.h"

void FileSink::noteFailure() {
    if (error == ERROR_SUCCESS) {
        DWORD last = GetLastError();
        error = last != ERROR_SUCCESS ? last : ERROR_GEN_FAILURE;
    }
}
