// The text form of a headless script: one step a line, blank lines and lines starting
// with '#' skipped, coordinates in the main window's client coordinates. A line that is
// not understood stops the load with its number, so a typo cannot pass unnoticed.
// Only a regular file of bounded size with bounded lines is read.
#include "platform/core/CoreServices.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/window/WindowServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// A script is written by a test, a step a line. The longest real line is a `type` step,
// and a megabyte of typed text is far beyond what any control here takes; the whole file
// stays below 64 MiB, so a mistaken path (a log, an image, a device) is refused before it
// costs the test machine gigabytes.
constexpr std::size_t maximumLineBytes = 1024 * 1024;
constexpr std::size_t maximumScriptBytes = 64 * 1024 * 1024;
// A step is about a hundred bytes in memory; a file of 64 MiB of one-word lines could
// make tens of millions of them, so the steps are bounded as well.
constexpr std::size_t maximumSteps = 1000000;
// How much of a line an error message quotes.
constexpr std::size_t quotedBytes = 40;

std::string quoted(const std::string& text) {
    if (text.size() <= quotedBytes) {
        return "'" + text + "'";
    }
    return "'" + text.substr(0, quotedBytes) + "...'";
}

struct NamedKey {
    const char* name;
    UINT key;
};

constexpr NamedKey namedKeys[] = {
    {"Return", VK_RETURN},  {"Enter", VK_RETURN},   {"Tab", VK_TAB},       {"Space", VK_SPACE},
    {"BackSpace", VK_BACK}, {"Escape", VK_ESCAPE},  {"Delete", VK_DELETE}, {"Insert", VK_INSERT},
    {"Left", VK_LEFT},      {"Right", VK_RIGHT},    {"Up", VK_UP},         {"Down", VK_DOWN},
    {"Home", VK_HOME},      {"End", VK_END},        {"Prior", VK_PRIOR},   {"Page_Up", VK_PRIOR},
    {"Next", VK_NEXT},      {"Page_Down", VK_NEXT}, {"Shift", VK_SHIFT},   {"Control", VK_CONTROL},
};

// The words of a line, split at white space. Read by hand rather than through a string
// stream: the streams would link the whole of the C++ locale machinery into the program
// for this one parser, and the kernel maps the code around every page it touches.
class Words {
  public:
    explicit Words(std::string_view line) : rest(line) {}

    // The next word, or false at the end of the line.
    bool next(std::string& word) {
        std::size_t from = 0;
        while (from < rest.size() && isSpace(rest[from])) {
            ++from;
        }
        std::size_t to = from;
        while (to < rest.size() && !isSpace(rest[to])) {
            ++to;
        }
        word.assign(rest.substr(from, to - from));
        rest.remove_prefix(to);
        return !word.empty();
    }

    bool onlySpaceLeft() {
        std::string word;
        return !next(word);
    }

  private:
    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    std::string_view rest;
};

// A whole word that is a whole number (an optional sign, digits), within a million.
bool readInt(Words& in, int& value) {
    std::string word;
    if (!in.next(word)) {
        return false;
    }
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (*first == '+' && last - first > 1 && first[1] != '-') {
        ++first;
    }
    long long v = 0;
    auto [end, failure] = std::from_chars(first, last, v);
    if (failure != std::errc() || end != last || v < -1000000 || v > 1000000) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

std::u16string fromUtf8(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(n > 0 ? n : 0), u'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    }
    return out;
}

} // namespace

UINT HeadlessDisplay::keyFromName(const std::string& name) {
    for (const NamedKey& k : namedKeys) {
        if (name == k.name) {
            return k.key;
        }
    }
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') {
            return static_cast<UINT>(c - 32);
        }
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return static_cast<UINT>(c);
        }
    }
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') {
                return 0;
            }
            n = n * 10 + (name[i] - '0');
            if (n > 12) {
                return 0;
            }
        }
        if (n >= 1) {
            return VK_F1 + static_cast<UINT>(n - 1);
        }
    }
    return 0;
}

bool HeadlessDisplay::parseLine(const std::string& rawLine, std::string& error) {
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    Words in(line);
    std::string command;
    if (!in.next(command) || command[0] == '#') {
        return true;
    }
    int x = 0, y = 0;
    if (command == "click" || command == "press" || command == "release" || command == "move") {
        if (!readInt(in, x) || !readInt(in, y) || !in.onlySpaceLeft()) {
            error = "expected: " + command + " X Y";
            return false;
        }
        if (command == "click") {
            click(x, y);
        } else if (command == "press") {
            press(x, y);
        } else if (command == "release") {
            release(x, y);
        } else {
            move(x, y);
        }
        return true;
    }
    if (command == "type") {
        std::size_t at = line.find("type") + 4;
        if (at < line.size() && line[at] == ' ') {
            ++at;
        }
        type(fromUtf8(line.substr(at)));
        return true;
    }
    if (command == "key") {
        std::string name;
        in.next(name);
        UINT vk = keyFromName(name);
        if (vk == 0 || !in.onlySpaceLeft()) {
            error = "unknown key " + quoted(name);
            return false;
        }
        key(vk);
        return true;
    }
    if (command == "wait") {
        int ms = 0;
        if (!readInt(in, ms) || ms < 0 || !in.onlySpaceLeft()) {
            error = "expected: wait MS";
            return false;
        }
        wait(ms);
        return true;
    }
    if (command == "snapshot") {
        std::string path;
        if (!in.next(path) || !in.onlySpaceLeft()) {
            error = "expected: snapshot PATH.png";
            return false;
        }
        snapshot(path);
        return true;
    }
    if (command == "close" && in.onlySpaceLeft()) {
        close();
        return true;
    }
    error = "unknown command " + quoted(command);
    return false;
}

namespace {

// Opens path for reading only when it is a regular file no larger than the bound. The
// open does not block, so a FIFO without a writer is refused instead of waited on.
int openScript(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "the script " + path + " is not a regular file";
    } else if (static_cast<unsigned long long>(status.st_size) > maximumScriptBytes) {
        error = "the script " + path + " is larger than " + std::to_string(maximumScriptBytes) +
                " bytes";
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

} // namespace

bool HeadlessDisplay::loadLines(int fd, const std::string& path, std::string& error) {
    std::string line;
    std::size_t total = 0;
    int number = 1;
    char buffer[65536];
    auto takeLine = [&]() {
        std::string why;
        if (!parseLine(line, why)) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        if (steps.size() > maximumSteps) {
            error = path + ":" + std::to_string(number) + ": more than " +
                    std::to_string(maximumSteps) + " steps";
            return false;
        }
        line.clear();
        ++number;
        return true;
    };
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = "cannot read the script " + path + ": " + std::strerror(errno);
            return false;
        }
        if (got == 0) {
            break;
        }
        // The file may grow while it is read; the bound holds for what is read.
        total += static_cast<std::size_t>(got);
        if (total > maximumScriptBytes) {
            error = "the script " + path + " is larger than " + std::to_string(maximumScriptBytes) +
                    " bytes";
            return false;
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                if (!takeLine()) {
                    return false;
                }
                continue;
            }
            if (line.size() >= maximumLineBytes) {
                error = path + ":" + std::to_string(number) + ": the line is longer than " +
                        std::to_string(maximumLineBytes) + " bytes";
                return false;
            }
            line += buffer[i];
        }
    }
    return line.empty() || takeLine();
}

bool HeadlessDisplay::loadScript(const std::string& path, std::string& error) {
    const int fd = openScript(path, error);
    if (fd < 0) {
        return false;
    }
    const bool loaded = loadLines(fd, path, error);
    ::close(fd);
    return loaded;
}

std::unique_ptr<DisplayBackend> createHeadlessDisplay(const std::string& scriptPath) {
    // The same scale as on a screen, so that snapshots show it; script steps stay in
    // the window's own (handheld) coordinates.
    setInterfaceScale(scaleFromEnvironment());
    auto display = std::make_unique<HeadlessDisplay>();
    if (scriptPath.empty()) {
        return display;
    }
    std::string error;
    if (!display->loadScript(scriptPath, error)) {
        std::fprintf(stderr, "headless display: %s\n", error.c_str());
        return nullptr;
    }
    return display;
}
