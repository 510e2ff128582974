// Finds the compose file as Xlib does (the environment's own files first, then the
// system file compose.dir names for the locale, through locale.alias) and reads only
// the first key of each sequence. The file is read through a small buffer and no more
// than the distinct first keys (a few dozen) are kept.
#include "platform/display/x11/X11ComposeStarts.h"

#include "platform/display/x11/X11Locale.h"

#include <X11/Xlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// A system compose file is a few hundred kilobytes; a line longer than this is not one
// of its sequences, and a file larger than this is not a compose file.
constexpr std::size_t longestLine = 4096;
constexpr std::size_t largestFile = 16 * 1024 * 1024;

bool exists(const std::string& path) {
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}

std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Files of the user's own that Xlib would read instead of the locale's.
bool userComposeFile() {
    if (!fromEnvironment("XCOMPOSEFILE").empty()) {
        return true;
    }
    const std::string home = fromEnvironment("HOME");
    std::string config = fromEnvironment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) {
        config = home + "/.config";
    }
    return (!config.empty() && exists(config + "/XCompose")) ||
           (!home.empty() && exists(home + "/.XCompose"));
}

// XMODIFIERS naming a server (anything but "@im=none") may mean any key is its.
bool inputMethodServerNamed() {
    const std::string modifiers = fromEnvironment("XMODIFIERS");
    return !modifiers.empty() && modifiers != "@im=none";
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Calls take(line) for each line of the open file, without its line break, as long as
// take returns true; false when the file cannot be read or take stopped. Only a line
// that runs across two reads is copied.
template <typename Take> bool eachLine(int fd, Take take) {
    std::string carried;
    std::size_t total = 0;
    char buffer[16384];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0 && (carried.empty() || take(std::string_view(carried)));
        }
        total += static_cast<std::size_t>(got);
        if (total > largestFile) {
            return false;
        }
        std::string_view rest(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
            std::string_view line = rest.substr(0, end);
            if (!carried.empty()) {
                carried.append(line.substr(0, longestLine - std::min(longestLine, carried.size())));
                line = carried;
            }
            if (!take(line)) {
                return false;
            }
            carried.clear();
            rest.remove_prefix(end + 1);
        }
        carried.append(rest.substr(0, longestLine - std::min(longestLine, carried.size())));
    }
}

// The second word of the first line whose first word (less a trailing ':') is key, as
// compose.dir ("file locale") and locale.alias ("alias locale") are written, looked up
// by the column given.
std::string lookUp(const std::string& path, std::string_view key, bool byFirst) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::string found;
    eachLine(fd, [&](std::string_view line) {
        line = trimmed(line);
        if (line.empty() || line.front() == '#') {
            return true;
        }
        const std::size_t gap = line.find_first_of(" \t");
        if (gap == std::string_view::npos) {
            return true;
        }
        std::string_view first = line.substr(0, gap);
        if (first.back() == ':') {
            first.remove_suffix(1);
        }
        const std::string_view second = trimmed(line.substr(gap));
        if ((byFirst ? first : second) == key) {
            found.assign(byFirst ? second : first);
            return false;
        }
        return true;
    });
    close(fd);
    return found;
}

} // namespace

std::string X11ComposeStarts::systemFile(const std::string& localeDir, std::string_view locale) {
    std::string name = lookUp(localeDir + "/locale.alias", locale, true);
    if (name.empty()) {
        name.assign(locale);
    }
    const std::string file = lookUp(localeDir + "/compose.dir", name, false);
    return file.empty() ? std::string() : localeDir + "/" + file;
}

bool X11ComposeStarts::mayBeKnown() {
    return !inputMethodServerNamed() && !userComposeFile() &&
           localeNameIsUtf8(localeNameFromEnvironment());
}

X11ComposeStarts X11ComposeStarts::forEnvironment() {
    if (!mayBeKnown()) {
        return {};
    }
    std::string localeDir = fromEnvironment("XLOCALEDIR");
    if (localeDir.empty()) {
        localeDir = "/usr/share/X11/locale";
    }
    const std::string file = systemFile(localeDir, localeNameFromEnvironment());
    return file.empty() ? X11ComposeStarts() : ofFile(file);
}

X11ComposeStarts X11ComposeStarts::ofFile(const std::string& path) {
    X11ComposeStarts starts;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return starts;
    }
    starts.known_ = starts.scan(fd);
    close(fd);
    if (!starts.known_) {
        starts.names_.clear();
    }
    for (const std::string& name : starts.names_) {
        const KeySym symbol = XStringToKeysym(name.c_str());
        if (symbol != NoSymbol) {
            starts.symbols_.push_back(symbol);
        }
    }
    starts.names_.clear();
    starts.names_.shrink_to_fit();
    std::sort(starts.symbols_.begin(), starts.symbols_.end());
    return starts;
}

bool X11ComposeStarts::scan(int fd) {
    bool includes = false;
    const bool read = eachLine(fd, [&](std::string_view line) {
        line = trimmed(line);
        if (line.substr(0, 7) == "include") {
            includes = true;
            return false;
        }
        noteLine(line);
        return true;
    });
    return read && !includes;
}

void X11ComposeStarts::noteLine(std::string_view line) {
    if (line.empty() || line.front() == '#') {
        return;
    }
    // The first <name> of a sequence comes before its ':' and the result's quotes.
    const std::size_t open = line.find('<');
    if (open == std::string_view::npos ||
        line.substr(0, open).find_first_of(":\"") != std::string_view::npos) {
        return;
    }
    const std::size_t shut = line.find('>', open);
    if (shut == std::string_view::npos) {
        return;
    }
    const std::string_view name = line.substr(open + 1, shut - open - 1);
    // Sequences come in runs with one first key, so the last one is looked at first.
    if ((names_.empty() || names_.back() != name) &&
        std::find(names_.begin(), names_.end(), name) == names_.end()) {
        names_.emplace_back(name);
    }
}

bool X11ComposeStarts::mayStart(KeySym symbol) const {
    return !known_ || std::binary_search(symbols_.begin(), symbols_.end(), symbol);
}
