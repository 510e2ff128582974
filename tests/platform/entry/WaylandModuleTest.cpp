// The built program and its Wayland module: the program links none of the Wayland
// libraries, loads the module from its own folder with every symbol bound, and a module
// that is missing or cannot be bound is said on one line, naming the file and the reason.
#include "tests/platform/display/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string errors;
};

ProgramRun runProgramIn(const std::filesystem::path& program,
                        const std::vector<std::string>& environment) {
    const std::string errors = program.string() + ".err";
    ProgramRun run;
    {
        ChildProcess child({program.string()}, environment, "", errors);
        run.exitCode = child.waitFor(10000);
    }
    run.errors = readFile(errors);
    std::filesystem::remove(errors);
    return run;
}

std::string neededLibraries(const char* file) {
    std::string output;
    EXPECT_EQ(runProgram({"readelf", "-d", file}, {}, 10000, output), 0) << file;
    return output;
}

// A scratch folder of its own, removed with the object, for a copy of the program.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("tolvan-wlmod-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_ / "runtime");
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

TEST(WaylandModule, TheProgramLinksNoWaylandLibrary) {
    const std::string program = neededLibraries(TOLVAN_PROGRAM_PATH);
    const std::string module = neededLibraries(TOLVAN_WAYLAND_MODULE_PATH);
    ASSERT_NE(program.find("(NEEDED)"), std::string::npos) << program;
    for (const char* library :
         {"libwayland-client.so", "libwayland-cursor.so", "libxkbcommon.so"}) {
        EXPECT_EQ(program.find(library), std::string::npos) << library << " in\n" << program;
        EXPECT_NE(module.find(library), std::string::npos) << library << " in\n" << module;
    }
}

// The program as built, its module beside it: every call the module makes is bound at
// load, so the start gets as far as the compositor, which is not there.
TEST(WaylandModule, LoadsInTheProgramWithEverySymbolBound) {
    ScratchFolder scratch("runtime");
    const ProgramRun run = runProgramIn(
        TOLVAN_PROGRAM_PATH, {"TOLVAN_DISPLAY=wayland", "WAYLAND_DISPLAY=nothing-here",
                              "XDG_RUNTIME_DIR=" + (scratch.path() / "runtime").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors.find("cannot load"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("cannot connect to the Wayland compositor \"nothing-here\""),
              std::string::npos)
        << run.errors;
}

struct BrokenModule {
    const char* name;
    const char* moduleFile; // copied beside the program; null: none there
    const char* reason;
};

// Asked for, a module that does not load stops the start with the one line; left to the
// choice, the line is said and the start goes on to X (missing here, so its line follows).
TEST(WaylandModule, ABrokenModuleIsNamedOnOneLine) {
    const BrokenModule modules[] = {
        {"missing", nullptr, ": cannot open shared object file: No such file or directory"},
        {"unbound", TOLVAN_UNRESOLVED_MODULE_PATH,
         "undefined symbol: _Z28tolvanTestNothingDefinesThisv"},
    };
    for (const BrokenModule& broken : modules) {
        ScratchFolder scratch(broken.name);
        const std::filesystem::path program = scratch.path() / "tolvan";
        std::filesystem::copy_file(TOLVAN_PROGRAM_PATH, program);
        if (broken.moduleFile != nullptr) {
            std::filesystem::copy_file(broken.moduleFile, scratch.path() / "tolvan-wayland.so");
        }
        const std::string line = "tolvan: cannot load the Wayland display module " +
                                 (scratch.path() / "tolvan-wayland.so").string() + ": ";
        const std::string runtime = "XDG_RUNTIME_DIR=" + (scratch.path() / "runtime").string();
        const ProgramRun asked = runProgramIn(program, {"TOLVAN_DISPLAY=wayland", runtime});
        EXPECT_EQ(asked.exitCode, 1) << broken.name;
        EXPECT_EQ(asked.errors.rfind(line, 0), 0u) << broken.name << ": " << asked.errors;
        EXPECT_NE(asked.errors.find(broken.reason), std::string::npos) << asked.errors;
        EXPECT_EQ(asked.errors.find('\n'), asked.errors.size() - 1) << asked.errors;

        const ProgramRun chosen = runProgramIn(
            program, {"TOLVAN_DISPLAY=", "DISPLAY=", "WAYLAND_DISPLAY=wayland-9", runtime});
        EXPECT_EQ(chosen.exitCode, 1) << broken.name;
        const std::size_t lineEnd = chosen.errors.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << chosen.errors;
        EXPECT_EQ(chosen.errors.substr(0, lineEnd),
                  asked.errors.substr(0, asked.errors.size() - 1));
        EXPECT_EQ(chosen.errors.substr(lineEnd + 1).rfind("tolvan: cannot open the X display", 0),
                  0u)
            << chosen.errors;
    }
}

} // namespace
