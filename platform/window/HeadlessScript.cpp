// The text form of a headless script: one step a line, blank lines and lines starting
// with '#' skipped, coordinates in the main window's client coordinates. A line that is
// not understood stops the load with its number, so a typo cannot pass unnoticed.
#include "platform/core/CoreServices.h"
#include "platform/window/HeadlessDisplay.h"
#include "platform/window/WindowServices.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Turns the lines of a script into calls on HeadlessDisplay. loadScript hands each line to
// parseLine, which reads the command word, checks the arguments that command needs, and only then
// calls the method of the same name; typed text goes through fromUtf8 and key names through
// keyFromName. A line that fails leaves its reason in error, to which loadScript adds the path and
// line number. createHeadlessDisplay then returns null and drops the display, along with whatever
// the earlier lines had already set up on it.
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

// The number is read wide and checked against the limits, both inclusive, before it is narrowed,
// so a huge value cannot wrap into a valid one. On failure value stays as it was. From "12x" this
// takes 12 and leaves "x" for onlySpaceLeft to refuse.
bool readInt(std::istringstream& in, int& value) {
    long long v;
    if (!(in >> v) || v < -1000000 || v > 1000000)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Reading the next word consumes it, so this must be the last check on a line.
bool onlySpaceLeft(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

std::u16string fromUtf8(const std::string& text) {
    if (text.empty())
        return {};
    // The first call, with no buffer, only measures; the second writes into a string of exactly
    // that size. The length is passed in, so no terminator is counted. Empty text returns earlier
    // because MultiByteToWideChar treats a length of zero as an error.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(n > 0 ? n : 0), u'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

} // namespace

UINT HeadlessDisplay::keyFromName(const std::string& name) {
    for (const NamedKey& k : namedKeys) {
        if (name == k.name)
            return k.key;
    }
    if (name.size() == 1) {
        char c = name[0];
        // Letter keys use the code of the capital: 'a' is 97, and 97 - 32 gives 65, 'A'.
        if (c >= 'a' && c <= 'z')
            return static_cast<UINT>(c - 32);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return static_cast<UINT>(c);
    }
    // A lone "F" was already taken as the letter above. "F12" gives VK_F1 + 11, while "F0" falls
    // through to 0, the answer for an unknown name.
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9')
                return 0;
            n = n * 10 + (name[i] - '0');
            // Stopping here also keeps a long run of digits from overflowing n.
            if (n > 12)
                return 0;
        }
        if (n >= 1)
            return VK_F1 + static_cast<UINT>(n - 1);
    }
    return 0;
}

bool HeadlessDisplay::parseLine(const std::string& rawLine, std::string& error) {
    std::string line = rawLine;
    // std::getline removes the newline but can leave the '\r' of a CRLF file, which the type
    // command would otherwise send as text.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    std::istringstream in(line);
    std::string command;
    if (!(in >> command) || command[0] == '#')
        return true;
    int x = 0, y = 0;
    if (command == "click" || command == "press" || command == "release" || command == "move") {
        if (!readInt(in, x) || !readInt(in, y) || !onlySpaceLeft(in)) {
            error = "expected: " + command + " X Y";
            return false;
        }
        if (command == "click")
            click(x, y);
        else if (command == "press")
            press(x, y);
        else if (command == "release")
            release(x, y);
        else
            move(x, y);
        return true;
    }
    if (command == "type") {
        // The text is cut from the line rather than read as words, so its inner and trailing
        // spaces survive. Only one separating space is dropped: two spaces before "a" type " a".
        std::size_t at = line.find("type") + 4;
        if (at < line.size() && line[at] == ' ')
            ++at;
        type(fromUtf8(line.substr(at)));
        return true;
    }
    if (command == "key") {
        std::string name;
        in >> name;
        // With no name on the line, name stays empty and keyFromName answers 0, so that is refused
        // too.
        UINT vk = keyFromName(name);
        if (vk == 0 || !onlySpaceLeft(in)) {
            error = "unknown key '" + name + "'";
            return false;
        }
        key(vk);
        return true;
    }
    if (command == "wait") {
        int ms = 0;
        if (!readInt(in, ms) || ms < 0 || !onlySpaceLeft(in)) {
            error = "expected: wait MS";
            return false;
        }
        wait(ms);
        return true;
    }
    if (command == "snapshot") {
        std::string path;
        if (!(in >> path) || !onlySpaceLeft(in)) {
            error = "expected: snapshot PATH.png";
            return false;
        }
        snapshot(path);
        return true;
    }
    // Extra words after close make it fall through to the unknown command error.
    if (command == "close" && onlySpaceLeft(in)) {
        close();
        return true;
    }
    error = "unknown command '" + command + "'";
    return false;
}

bool HeadlessDisplay::loadScript(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the script " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        std::string why;
        if (!parseLine(line, why)) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

std::unique_ptr<DisplayBackend> createHeadlessDisplay(const std::string& scriptPath) {
    auto display = std::make_unique<HeadlessDisplay>();
    if (scriptPath.empty())
        return display;
    std::string error;
    if (!display->loadScript(scriptPath, error)) {
        std::cerr << "headless display: " << error << "\n";
        return nullptr;
    }
    return display;
}
