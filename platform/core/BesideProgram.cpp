/*
 * Swaps the executable's own name for another in its resolved path.
 */
#include "platform/core/BesideProgram.h"

#include <system_error>

std::filesystem::path besideProgram(const char* file) {
    std::error_code error;
    // Passing error makes a failed read reach the fallback instead of throwing.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(file) : program.parent_path() / file;
}
