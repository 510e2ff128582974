// Saving the log where the save cannot succeed beside the program: a read-only program
// folder (the state folder takes the log), every place read-only (said on standard
// error), a root-owned install run by another user, a folder named "PingLog.txt", a
// file-size limit and a full disk. The built program runs from a folder of its own; it
// must keep running, end normally, leave the previous log whole and leave no
// half-written file behind.
#include "tests/faults/FaultHarness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Two runs, each followed by a tap on the log, then the window is closed. The second
// run shows that the program still works after a failed save.
const std::string pingAndSave = spot::clickStep(spot::hostX, spot::hostY) + "type 127.0.0.1\n" +
                                spot::clickStep(spot::pingX, spot::pingY) +
                                spot::clickStep(spot::logX, spot::logY);
const std::string pingAndSaveTwice = pingAndSave + pingAndSave + "close\n";

const std::string previousLog = " an earlier log line\n another earlier line\n";

void expectRanAndEnded(const BinaryRun& run) {
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timedOut) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST(LogFileFaults, WritableFolderGetsLog) {
    ScratchFolder folder("writable");
    ASSERT_TRUE(placeProgram(folder.path()));
    writeWholeFile(folder / "PingLog.txt", previousLog);
    BinaryRun run = runBinary(folder / "tolvan", pingAndSaveTwice);
    expectRanAndEnded(run);
    std::string saved = readWholeFile(folder / "PingLog.txt");
    EXPECT_NE(saved, previousLog);
    EXPECT_TRUE(saved.find(" Packs: sent[4] recieved[4] lost[0]\n") != std::string::npos ||
                saved.find("code#1") != std::string::npos)
        << saved;
    EXPECT_EQ(otherEntries(folder.path(), {"tolvan", "PingLog.txt"}), std::vector<std::string>{});
}

TEST(LogFileFaults, FolderNamedLikeLogStays) {
    ScratchFolder folder("log-is-folder");
    ASSERT_TRUE(placeProgram(folder.path()));
    std::filesystem::create_directory(folder / "PingLog.txt");
    writeWholeFile(folder / "PingLog.txt/inside", previousLog);
    BinaryRun run = runBinary(folder / "tolvan", pingAndSaveTwice);
    expectRanAndEnded(run);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "PingLog.txt"));
    EXPECT_EQ(readWholeFile(folder / "PingLog.txt/inside"), previousLog);
    EXPECT_EQ(otherEntries(folder.path(), {"tolvan", "PingLog.txt"}), std::vector<std::string>{});
}

// A read-only bind mount holds even for root, which file modes would not.
void mountReadOnly(const std::string& folder) {
    ASSERT_EQ(mount(folder.c_str(), folder.c_str(), "none", MS_BIND, nullptr), 0)
        << std::strerror(errno);
    ASSERT_EQ(mount("none", folder.c_str(), "none", MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
}

TEST(LogFileFaults, ReadOnlyFolderUsesState) {
    std::string whyNot;
    if (!enterPrivateMounts(&whyNot)) {
        GTEST_SKIP() << whyNot;
    }
    ScratchFolder folder("read-only");
    ScratchFolder state("read-only-state");
    ASSERT_TRUE(placeProgram(folder.path()));
    writeWholeFile(folder / "PingLog.txt", previousLog);
    mountReadOnly(folder.path());
    BinaryOptions options;
    options.stateHome = state / "deeper";
    BinaryRun run = runBinary(folder / "tolvan", pingAndSaveTwice, options);
    expectRanAndEnded(run);
    EXPECT_EQ(readWholeFile(folder / "PingLog.txt"), previousLog);
    EXPECT_EQ(otherEntries(folder.path(), {"tolvan", "PingLog.txt"}), std::vector<std::string>{});
    std::string saved = readWholeFile(state / "deeper/tolvan/PingLog.txt");
    EXPECT_NE(saved.find("127.0.0.1"), std::string::npos) << saved;
    EXPECT_EQ(run.errors, "");
}

TEST(LogFileFaults, AllRefuseSaidOncePerPlace) {
    std::string whyNot;
    if (!enterPrivateMounts(&whyNot)) {
        GTEST_SKIP() << whyNot;
    }
    ScratchFolder folder("all-refuse");
    ASSERT_TRUE(placeProgram(folder.path()));
    writeWholeFile(folder / "PingLog.txt", previousLog);
    mountReadOnly(folder.path());
    BinaryOptions options;
    options.stateHome = folder / "state"; // on the read-only mount too
    BinaryRun run = runBinary(folder / "tolvan", pingAndSaveTwice, options);
    expectRanAndEnded(run);
    EXPECT_EQ(readWholeFile(folder / "PingLog.txt"), previousLog);
    const std::string prefix = "tolvan: the log could not be saved to ";
    EXPECT_EQ(run.errors, prefix + folder.path() + "/PingLog.txt: Read-only file system\n" +
                              prefix + folder.path() +
                              "/state/tolvan/PingLog.txt: Read-only file system\n");
}

TEST(LogFileFaults, SizeLimitKeepsPreviousLog) {
    ScratchFolder folder("size-limit");
    ASSERT_TRUE(placeProgram(folder.path()));
    writeWholeFile(folder / "PingLog.txt", previousLog);
    BinaryOptions options;
    options.fileSizeLimit = 40; // every log of a run is longer: the write fails part way
    BinaryRun run = runBinary(folder / "tolvan", pingAndSaveTwice, options);
    expectRanAndEnded(run);
    EXPECT_EQ(readWholeFile(folder / "PingLog.txt"), previousLog);
    EXPECT_EQ(otherEntries(folder.path(), {"tolvan", "PingLog.txt"}), std::vector<std::string>{});
}

TEST(LogFileFaults, AFullDiskKeepsThePreviousLog) {
    std::string whyNot;
    if (!enterPrivateMounts(&whyNot)) {
        GTEST_SKIP() << whyNot;
    }
    ScratchFolder folder("full-disk");
    ASSERT_EQ(mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=64k"), 0)
        << std::strerror(errno);
    // The program is bound in from outside, so it takes no room on the small disk.
    writeWholeFile(folder / "tolvan", "");
    ASSERT_EQ(mount(TOLVAN_PROGRAM_PATH, (folder / "tolvan").c_str(), "none", MS_BIND, nullptr), 0)
        << std::strerror(errno);
    writeWholeFile(folder / "PingLog.txt", previousLog);
    {
        FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        std::vector<char> block(4096, 'x');
        for (int i = 0;
             i < 64 && std::fwrite(block.data(), 1, block.size(), filler) == block.size(); ++i) {
        }
        std::fclose(filler);
    }
    BinaryRun run = runBinary(folder / "tolvan", pingAndSaveTwice);
    expectRanAndEnded(run);
    EXPECT_EQ(readWholeFile(folder / "PingLog.txt"), previousLog);
    EXPECT_EQ(otherEntries(folder.path(), {"tolvan", "PingLog.txt", "filler"}),
              std::vector<std::string>{});
    // A full disk refuses nothing: the log stays beside the program, and two failed
    // saves say so once.
    EXPECT_EQ(run.errors, "tolvan: the log could not be saved to " + folder.path() +
                              "/PingLog.txt: No space left on device\n");
    umount2((folder / "tolvan").c_str(), MNT_DETACH);
    umount2(folder.path().c_str(), MNT_DETACH);
}

// Types a line into the log, then moves the focus away and back, which saves it.
const std::string typeIntoLogAndSave = "click 100 40\n"
                                       "type typed into the log\n"
                                       "click 100 106\n"
                                       "click 100 40\n"
                                       "close\n";

// Every file named PingLog.txt under the folder, however deep.
std::vector<std::string> logsUnder(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().filename() == "PingLog.txt") {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

TEST(LogFileFaults, SystemInstallUsesState) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a root-owned program folder and run as nobody";
    }
    constexpr uid_t nobody = 65534;
    ScratchFolder folder("system-wide");
    ScratchFolder home("system-wide-home");
    ASSERT_TRUE(placeProgram(folder.path()));
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    std::filesystem::permissions(home.path(), std::filesystem::perms(0755));
    ASSERT_EQ(chown(home.path().c_str(), nobody, nobody), 0);
    BinaryOptions options;
    options.user = nobody;
    options.stateHome = home / ".local/state";
    BinaryRun run = runBinary(folder / "tolvan", typeIntoLogAndSave, options);
    ASSERT_NE(run.exitCode, 126) << "cannot become nobody here";
    expectRanAndEnded(run);
    EXPECT_EQ(readWholeFile(home / ".local/state/tolvan/PingLog.txt"), "typed into the log\n");
    EXPECT_EQ(otherEntries(folder.path(), {"tolvan"}), std::vector<std::string>{});
    EXPECT_EQ(run.errors, "");
}

TEST(LogFileFaults, AnyFolderBytesGetTheLog) {
    struct Case {
        const char* what;
        std::string folder; // under the scratch folder
        std::string decoy;  // where a lossy path conversion would put the log
    };
    const Case cases[] = {
        {"a backslash", "with\\back", "with/back"},
        {"bytes that are not UTF-8", "bad\xff\xfe", "bad\xef\xbf\xbd\xef\xbf\xbd"},
        {"the escape range's own characters", "esc\xef\x9d\x9c", "esc\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch("odd-folder");
        std::string folder = scratch / c.folder;
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(scratch / c.decoy);
        ASSERT_TRUE(placeProgram(folder));
        BinaryRun run = runBinary(folder + "/tolvan", typeIntoLogAndSave);
        expectRanAndEnded(run);
        EXPECT_EQ(readWholeFile(folder + "/PingLog.txt"), "typed into the log\n");
        EXPECT_EQ(logsUnder(scratch.path()), std::vector<std::string>{folder + "/PingLog.txt"});
    }
}

TEST(LogFileFaults, LongPathSavesNothing) {
    ScratchFolder scratch("long-path");
    // Past the 1024 characters of the program-path buffer, in names of 100 characters:
    // a cut path would name one of the folders on the way.
    std::string folder = scratch.path();
    while (folder.size() < 1300) {
        folder += "/" + std::string(100, 'd');
    }
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(placeProgram(folder));
    BinaryRun run = runBinary(folder + "/tolvan", typeIntoLogAndSave);
    expectRanAndEnded(run);
    EXPECT_EQ(logsUnder(scratch.path()), std::vector<std::string>{});
    EXPECT_EQ(run.errors, "tolvan: the log could not be saved to PingLog.txt: No such folder, "
                          "or the name is too long\n");
}

} // namespace
