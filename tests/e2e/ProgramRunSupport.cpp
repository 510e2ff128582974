// See ProgramRunSupport.h. The headless run is the reference a screen's picture is held
// against: the same program, the same steps, drawn by the same code, with no compositor
// or X server between the image and the file.
#include "tests/e2e/ProgramRunSupport.h"

#include "tests/support/Within.h"

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

// Sets up runs of the program for end-to-end tests and judges the two things a run leaves behind,
// a saved log and a picture. Log text is split by lines first; completeRun says whether enough of
// it has arrived, and allRepliesLogged then checks the wording line by line. For pictures,
// headlessPicture produces the reference file, and differingPixels loads two PNGs through Pixels
// and compares them with near. The functions keep no state between calls, so the order is the
// caller's: a picture must be on disk before it is compared.
const std::string programTitle = " Tolvan v1.9 [vYTE]";
// A new network namespace starts with its loopback down, so it is brought up before echoes are
// switched off. The setting belongs to the namespace it is written in; run outside inOwnNamespace
// it would silence the machine's own loopback.
const std::string silentLoopback =
    "ip link set lo up && echo 1 > /proc/sys/net/ipv4/icmp_echo_ignore_all";

void copyProgramInto(const std::filesystem::path& folder) {
    // Without this option copy_file throws when the target exists, so a second copy into the same
    // folder would fail.
    const auto replace = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(TOLVAN_PROGRAM_PATH, folder / "tolvan", replace);
    std::filesystem::copy_file(TOLVAN_WAYLAND_MODULE_PATH, folder / "tolvan-wayland.so", replace);
}

bool eventually(const std::function<bool()>& condition, int timeoutMs) {
    return within(timeoutMs, condition);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    // A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines, and empty text
    // gives none.
    while (std::getline(in, line)) {
        result.push_back(line);
    }
    return result;
}

Ending endAfter(ChildProcess& program, const std::function<void()>& close) {
    // The clock starts before close() runs, so the time the request itself takes is counted.
    const auto asked = std::chrono::steady_clock::now();
    close();
    Ending ending;
    ending.code = program.waitFor(5000);
    if (ending.code >= 0) {
        ending.ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - asked)
                                          .count());
    }
    return ending;
}

bool icmpUnavailable(const std::vector<std::string>& saved) {
    return saved.size() == 1 && saved[0].find("code#1") != std::string::npos;
}

bool completeRun(const std::vector<std::string>& saved, std::size_t replies) {
    // Four replies need six lines. A lone line with another code, such as code#3, does not count
    // as complete.
    return saved.size() == replies + 2 || icmpUnavailable(saved);
}

::testing::AssertionResult allRepliesLogged(const std::vector<std::string>& saved, int count,
                                            const std::string& host) {
    // Checked first because saved[0] and saved[1] are read below; even a count of 0 demands two
    // lines.
    const std::size_t expected = static_cast<std::size_t>(count) + 2;
    if (saved.size() != expected) {
        return ::testing::AssertionFailure()
               << saved.size() << " lines saved where " << expected << " were due";
    }
    if (!std::regex_match(saved[0], std::regex(R"( Times: min\[\d+\] max\[\d+\] avg\[\d+\])"))) {
        return ::testing::AssertionFailure() << "first line: " << saved[0];
    }
    const std::string n = std::to_string(count);
    if (saved[1] != " Packs: sent[" + n + "] recieved[" + n + "] lost[0]") {
        return ::testing::AssertionFailure() << "second line: " << saved[1];
    }
    // The dots of the host are escaped, or they would match any character. Other characters with a
    // meaning in a regex are not, so host should be a plain address or name.
    const std::regex reply(" " + std::regex_replace(host, std::regex(R"(\.)"), R"(\.)") +
                           R"(: size=32 time=\d+)");
    for (std::size_t i = 2; i < saved.size(); ++i) {
        if (!std::regex_match(saved[i], reply)) {
            return ::testing::AssertionFailure() << "line " << i << ": " << saved[i];
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> inOwnNamespace(const std::string& program, const std::string& setup,
                                        bool mounts) {
    std::vector<std::string> argv{"unshare", "-n"};
    if (mounts) {
        argv.push_back("-m");
    }
    // The program is passed as $0, so its path needs no quoting inside the command. A failed setup
    // stops at && and the program never starts; exec puts the program in the shell's place, so its
    // exit code is its own.
    argv.insert(argv.end(), {"sh", "-c", setup + " && exec \"$0\"", program});
    return argv;
}

bool headlessPicture(const std::string& program, const std::string& script,
                     const std::string& picturePath, const std::vector<std::string>& environment) {
    const std::string scriptPath = picturePath + ".steps";
    // The snapshot step is appended directly, so a non-empty script must end with a newline. The
    // temporary stream closes at the end of this statement, which puts the whole script on disk
    // before the program starts.
    std::ofstream(scriptPath) << script << "snapshot " << picturePath << "\n";
    std::vector<std::string> settings{"TOLVAN_DISPLAY=headless", "TOLVAN_SCRIPT=" + scriptPath,
                                      "WAYLAND_DISPLAY=", "DISPLAY="};
    settings.insert(settings.end(), environment.begin(), environment.end());
    std::string ignored;
    const int code = runProgram({program}, settings, 20000, ignored);
    return code == 0 && std::filesystem::exists(picturePath);
}

namespace {

// Owns one decoded PNG. For a bad file cairo returns a surface in an error state, not null, so
// read() must hold before at() is used. It must not be copied, as each copy would destroy the same
// surface.
struct Pixels {
    cairo_surface_t* image;
    explicit Pixels(const std::string& path)
        : image(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Pixels() { cairo_surface_destroy(image); }
    bool read() const { return cairo_surface_status(image) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(image); }
    int height() const { return cairo_image_surface_get_height(image); }
    std::uint32_t at(int x, int y) const {
        // The stride counts bytes and may include padding, so the row is found in bytes before it
        // is read as 32-bit pixels.
        const unsigned char* row =
            cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
};

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    // Shifts 0, 8 and 16 cover the three colour bytes; the top byte is left out. With tolerance 8,
    // 0x30 against 0x38 is still near and 0x30 against 0x39 is not.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

} // namespace

long differingPixels(const std::string& a, const std::string& b, int tolerance,
                     const PictureArea& ignored) {
    Pixels first(a), second(b);
    if (!first.read() || !second.read() || first.width() != second.width() ||
        first.height() != second.height()) {
        return -1;
    }
    // cairo requires a flush before the pixel data is read directly.
    cairo_surface_flush(first.image);
    cairo_surface_flush(second.image);
    long differing = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const bool left =
                x >= ignored.left && x < ignored.right && y >= ignored.top && y < ignored.bottom;
            // The condition groups as (left || near) ? 0 : 1. The default area, 0 to 0, holds no
            // pixel, so then every pixel is compared.
            differing += left || near(first.at(x, y), second.at(x, y), tolerance) ? 0 : 1;
        }
    }
    return differing;
}
