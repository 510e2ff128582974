// The quoting follows the handheld's usual command-line rules: an argument with a blank
// or a quote is wrapped in quotes, a quote inside is escaped with a backslash, and the
// backslashes before an escaped quote or the closing quote are doubled.
#include "platform/entry/CommandLine.h"

#include "platform/core/CoreServices.h"

#include <climits>
#include <cstring>

namespace {

bool needsQuotes(const std::string& argument) {
    return argument.empty() || argument.find_first_of(" \t\"") != std::string::npos;
}

std::string quoted(const std::string& argument) {
    std::string result = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count literally unless a quote follows them.
        result.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        result += c;
    }
    result.append(backslashes * 2, '\\');
    result += '"';
    return result;
}

std::u16string widened(const std::string& text) {
    if (text.empty() || text.size() > INT_MAX / 2) {
        return {};
    }
    const int count = static_cast<int>(text.size());
    std::u16string wide(static_cast<std::size_t>(count), u'\0');
    const int written = MultiByteToWideChar(CP_ACP, 0, text.data(), count, wide.data(), count);
    wide.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return wide;
}

} // namespace

std::u16string buildCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
        const std::string argument = argv[i];
        if (i > 1) {
            line += ' ';
        }
        line += needsQuotes(argument) ? quoted(argument) : argument;
    }
    return widened(line);
}
