// The fixture shared by the tests of the program under weston; see ProgramOnWeston.h.
#include "tests/e2e/ProgramOnWeston.h"

#include <unistd.h>

namespace {

constexpr unsigned long background = 0x203040; // weston.ini's background-color
constexpr int outputWidth = 800, outputHeight = 600;

} // namespace

void ProgramOnWeston::SetUp() {
    for (const char* needed : {"weston", "xdotool", "Xvfb"}) {
        ASSERT_TRUE(programOnPath(needed)) << needed << " is needed (scripts/install-deps.sh)";
    }
    folder_ =
        std::filesystem::temp_directory_path() / ("tolvan-weston-run-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    const std::string program = (folder_ / "tolvan").string();
    std::filesystem::copy_file(TOLVAN_PROGRAM_PATH, program,
                               std::filesystem::copy_options::overwrite_existing);
    server_ = std::make_unique<WestonServer>(WestonServer::Backend::NestedInX);
    ASSERT_TRUE(server_->running()) << server_->failure();
    probe_ = std::make_unique<X11Probe>(server_->xDisplay());
    ASSERT_TRUE(probe_->connected());
    ASSERT_TRUE(eventually(
        [&] { return (output_ = probe_->findWindow("Weston Compositor - screen0")) != 0; }, 5000))
        << "weston's window did not appear on its X server";
    std::vector<std::string> environment = server_->clientEnvironment();
    environment.push_back("TOLVAN_DISPLAY=wayland");
    for (const std::string& extra : extraEnvironment()) {
        environment.push_back(extra);
    }
    program_ = std::make_unique<ChildProcess>(command(program), environment,
                                              (folder_ / "out.txt").string(),
                                              (folder_ / "err.txt").string());
    ASSERT_TRUE(program_->started());
    ASSERT_TRUE(eventually(
        [&] {
            window_ = windowBox();
            return program_->ended() || (window_.width > 220 && window_.height > 128);
        },
        10000))
        << "no window appeared on weston's output\n"
        << errors();
    ASSERT_FALSE(program_->ended()) << "the program ended before its window appeared\n"
                                    << errors();
}

void ProgramOnWeston::TearDown() {
    program_.reset();
    probe_.reset();
    server_.reset();
    if (!folder_.empty()) {
        std::filesystem::remove_all(folder_);
    }
}

std::vector<unsigned long> ProgramOnWeston::output() {
    xdotool({"mousemove", std::to_string(outputWidth - 1), std::to_string(outputHeight - 1)});
    return probe_->capture(output_);
}

LayoutBox ProgramOnWeston::windowBox() {
    const std::vector<unsigned long> pixels = output();
    int left = outputWidth, top = outputHeight, right = 0, bottom = 0;
    for (int y = 0; y < outputHeight; ++y) {
        for (int x = 0; x < outputWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * outputWidth + x);
            const bool pointer = x >= outputWidth - 32 && y >= outputHeight - 32;
            if (i < pixels.size() && pixels[i] != background && !pointer) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    return right > left ? LayoutBox{left, top, right - left, bottom - top} : LayoutBox{};
}

void ProgramOnWeston::clickAt(int x, int y) {
    xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    xdotool({"click", "1"});
}

void ProgramOnWeston::xdotool(const std::vector<std::string>& arguments) {
    ASSERT_TRUE(server_->xdotool(arguments)) << arguments.front();
}

std::string ProgramOnWeston::errors() const {
    return readFile((folder_ / "err.txt").string());
}

void BlockedOnWeston::SetUp() {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a network namespace of its own needs root";
    }
    ProgramOnWeston::SetUp();
}

std::vector<std::string> BlockedOnWeston::command(const std::string& program) {
    return inOwnNamespace(program, silentLoopback);
}
