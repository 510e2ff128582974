// The fixture shared by the tests of the program under weston; see ProgramOnWeston.h.
#include "tests/e2e/ProgramOnWeston.h"

#include <cairo.h>
#include <unistd.h>

#include <cstdint>

namespace {

// Runs the program as a client of a weston that is itself a window on a private X server, and
// finds the program's window by looking at pixels. SetUp works from the outside in: the server, a
// probe on its X display, weston's own window, then the program. output() captures weston's
// window, windowBox() searches that capture for what is not background, and the tests aim their
// xdotool clicks from the box kept in window_. The search depends on the background colour and
// output size given here matching what weston really shows.
constexpr unsigned long background = 0x203040; // weston.ini's background-color
constexpr int outputWidth = 800, outputHeight = 600;

} // namespace

// Each ASSERT leaves SetUp at once, so the members below it stay null; TearDown has to cope with
// any such half-built state.
void ProgramOnWeston::SetUp() {
    for (const char* needed : {"weston", "xdotool", "Xvfb"}) {
        ASSERT_TRUE(programOnPath(needed)) << needed << " is needed (scripts/install-deps.sh)";
    }
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ =
        std::filesystem::temp_directory_path() / ("tolvan-weston-run-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    const std::string program = (folder_ / "tolvan").string();
    copyProgramInto(folder_);
    server_ = std::make_unique<WestonServer>(WestonServer::Backend::NestedInX);
    ASSERT_TRUE(server_->running()) << server_->failure();
    probe_ = std::make_unique<X11Probe>(server_->xDisplay());
    ASSERT_TRUE(probe_->connected());
    // The lambda stores the window's id as it tests it: 0 means not there yet, and any other value
    // is what output() captures from then on.
    ASSERT_TRUE(eventually(
        [&] { return (output_ = probe_->findWindow("Weston Compositor - screen0")) != 0; }, 5000))
        << "weston's window did not appear on its X server";
    // weston takes the pointer's moves only once the pointer has entered its window.
    xdotool({"mousemove", "1010", "760"});
    xdotool({"mousemove", "5", "5"});
    std::vector<std::string> environment =
        server_->clientEnvironmentIn((folder_ / "runtime").string());
    environment.push_back("TOLVAN_DISPLAY=wayland");
    for (const std::string& extra : extraEnvironment()) {
        environment.push_back(extra);
    }
    program_ = std::make_unique<ChildProcess>(command(program), environment,
                                              (folder_ / "out.txt").string(),
                                              (folder_ / "err.txt").string());
    ASSERT_TRUE(program_->started());
    const bool appeared = eventually(
        [&] {
            // The frame makes the window larger than its 220x128 client area, and the upper bounds
            // refuse a box that is not the window's, such as 800x600 while the background is still
            // unpainted. A program that has ended also stops the wait, so a crash does not cost
            // the full 10 s.
            window_ = windowBox();
            return program_->ended() || (window_.width > 220 && window_.height > 128 &&
                                         window_.width < 300 && window_.height < 200);
        },
        10000);
    // Saved outside folder_, which TearDown deletes.
    if (!appeared) {
        savePicture(output(), {0, 0, outputWidth, outputHeight},
                    std::string(TOLVAN_ARTEFACT_DIR) + "/tolvan-weston-output.png");
    }
    ASSERT_TRUE(appeared)
        << "no window appeared on weston's output (its picture is in the artefacts)\n"
        << errors();
    // The wait above also succeeds when the program has ended, so the two outcomes are told apart
    // here.
    ASSERT_FALSE(program_->ended()) << "the program ended before its window appeared\n" << errors();
}

// Clients go before what they are connected to: the program before weston, the probe before the X
// server. The folder goes last, as it holds the program and its output files; its path is still
// empty if SetUp stopped before naming it.
void ProgramOnWeston::TearDown() {
    program_.reset();
    probe_.reset();
    server_.reset();
    if (!folder_.empty()) {
        std::filesystem::remove_all(folder_);
    }
}

std::vector<unsigned long> ProgramOnWeston::output() {
    return probe_->capture(output_);
}

LayoutBox ProgramOnWeston::windowBox() {
    // The window's rows and columns are mostly its own pixels; the pointer's sprite, which
    // weston draws into its output, holds too few of any row or column to count.
    const std::vector<unsigned long> pixels = output();
    // A capture of any other size gives an empty box, which SetUp's poll takes as not yet; the
    // loops below index the full 800x600.
    if (pixels.size() != static_cast<std::size_t>(outputWidth * outputHeight)) {
        return {};
    }
    std::vector<int> inRow(outputHeight), inColumn(outputWidth);
    for (int y = 0; y < outputHeight; ++y) {
        for (int x = 0; x < outputWidth; ++x) {
            if (pixels[static_cast<std::size_t>(y * outputWidth + x)] != background) {
                ++inRow[y];
                ++inColumn[x];
            }
        }
    }
    auto first = [](const std::vector<int>& counts, int least) {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (counts[i] >= least) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    auto last = [](const std::vector<int>& counts, int least) {
        // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
        // and stops without wrapping.
        for (std::size_t i = counts.size(); i-- > 0;) {
            if (counts[i] >= least) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // A column needs 64 pixels, half the client's height of 128, and a row 100 of its 220.
    const int left = first(inColumn, 64), right = last(inColumn, 64);
    const int top = first(inRow, 100), bottom = last(inRow, 100);
    // first and last use the same counts and threshold, so right and bottom are -1 exactly when
    // left and top are.
    if (left < 0 || top < 0) {
        return {};
    }
    // Both edges belong to the window, hence the + 1: columns 100 to 325 make a width of 226.
    return {left, top, right - left + 1, bottom - top + 1};
}

void ProgramOnWeston::savePicture(const std::vector<unsigned long>& pixels, const LayoutBox& box,
                                  const std::string& path) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, box.width, box.height);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < box.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < box.width; ++x) {
            // From the box's coordinates to the output's: the first pixel of a box at 290,236 is
            // 236 * 800 + 290 = 189090. The box must lie within the 800 columns, since only an
            // index past the end turns black.
            const std::size_t i = static_cast<std::size_t>((box.y + y) * outputWidth + box.x + x);
            row[x] = i < pixels.size() ? static_cast<std::uint32_t>(pixels[i]) : 0;
        }
    }
    // Cairo has to be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(image);
    cairo_surface_write_to_png(image, path.c_str());
    cairo_surface_destroy(image);
}

void ProgramOnWeston::clickAt(int x, int y) {
    xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    xdotool({"click", "1"});
}

// A failed ASSERT returns only from this helper: the test is marked as failed, but its next steps
// still run.
void ProgramOnWeston::xdotool(const std::vector<std::string>& arguments) {
    ASSERT_TRUE(server_->xdotool(arguments)) << arguments.front();
}

std::string ProgramOnWeston::errors() const {
    return readFile((folder_ / "err.txt").string());
}

// The skip has to come before the base's SetUp, so that no server is started for it.
void BlockedOnWeston::SetUp() {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a network namespace of its own needs root";
    }
    ProgramOnWeston::SetUp();
}

std::vector<std::string> BlockedOnWeston::command(const std::string& program) {
    return inOwnNamespace(program, silentLoopback);
}
