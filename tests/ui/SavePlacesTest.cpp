// Where a save goes when the program's folder refuses it, exercised on the save itself
// from a child process running as nobody (uid 65534) beside folders that root owns, as
// with a system-wide install: the old log rewritten in place, else the state folder,
// never through a planted link or FIFO, and one line on standard error per place and
// cause when every place refuses. Needs root; skips with the reason otherwise.
#include "UiFixture.h"

#include "platform/controls/CommonControls.h"
#include "ui/FormWindow.h"
#include "ui/MemoWindow.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Arranges folders, links and mounts as root, then forks a child that calls the memo list's
// saveInto, in most tests after dropping to uid 65534. SetUp builds the window and its one line
// before the fork, so the child saves its own copy of them. The child reports back through its
// exit status and a standard error redirected to scratch/errors. The parent then compares bytes,
// inodes, modes and folder listings. The full-disk test forks for itself, because its disk can be
// seen only from inside the child.
constexpr uid_t nobody = 65534;
// Exit status of a child that could not drop its rights or mount. It must differ from 0 for
// success, from the 1 of the full-disk test, and from 128 plus a signal number, as the tests turn
// it into a skip.
constexpr int cannotSetUp = 3;

// A file that is missing or cannot be opened reads as an empty string, so a comparison with ""
// does not prove that the file exists.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of its statement, so the bytes are on the file before the
// mode changes. Setting the mode afterwards keeps the umask from clipping it, and owner serves as
// both user and group id.
void writeBytes(const fs::path& path, const std::string& bytes, mode_t mode, uid_t owner) {
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
    ::chown(path.c_str(), owner, owner);
}

// Spells a path the way saveInto is given it: /tmp/x/program becomes \tmp\x\program. Each byte
// becomes one UTF-16 unit, so the path has to be ASCII.
WString handheld(const fs::path& path) {
    std::string bytes = path.string();
    std::u16string wide(bytes.begin(), bytes.end());
    for (char16_t& c : wide) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    return WString(wide.c_str());
}

// Uses lstat, so a planted link is described itself and not its target. For a path that does not
// exist the result stays zeroed, which lets two looks at an absent log compare equal.
struct stat statOf(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// Sorted because a directory is read in no set order. Dot files are listed too, so a temporary
// file left by a save shows up; a folder that cannot be read gives an empty list.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::string oldLog = "an older log\n";

// A scratch tree: program/ (root's, 0755) is the first place, home/ (nobody's) holds
// the state folder home/state and a victim file that no save may write.
class SavePlacesTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip here still runs TearDown, with scratch empty.
        if (geteuid() != 0) {
            GTEST_SKIP() << "needs root to make root-owned folders and save as another user";
        }
        char pattern[] = "/tmp/tolvan-save-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // mkdtemp makes the folder 0700, in which the child could not reach program/ or home/ once
        // it has given up root; the mode is therefore widened next.
        scratch = pattern;
        ::chmod(scratch.c_str(), 0755);
        fs::create_directory(program());
        ::chmod(program().c_str(), 0755);
        fs::create_directory(home());
        ::chown(home().c_str(), nobody, nobody);
        // Nobody owns the victim and may write it, so its permissions would not stop a save that
        // followed a link. Unchanged bytes then show that the save itself did not go through.
        writeBytes(victim(), "victim\n", 0666, nobody);
        auto* main = keep<FormWindow>(WString(u"main"), WS_OVERLAPPEDWINDOW);
        memo = keep<MemoWindow>(main, ES_AUTOVSCROLL);
        memo->lines->addLine(WString(u"new line"));
    }
    void TearDown() override {
        // Empty when SetUp skipped or mkdtemp failed; there is then nothing to remove.
        if (!scratch.empty()) {
            std::error_code ignored;
            fs::remove_all(scratch, ignored);
        }
        UiTest::TearDown();
    }

    fs::path program() const { return scratch / "program"; }
    fs::path home() const { return scratch / "home"; }
    fs::path stateLog() const { return home() / "state/tolvan/PingLog.txt"; }
    fs::path victim() const { return home() / "victim"; }

    struct Run {
        // The child's own exit status, or 128 plus the signal that ended it: 142 when the alarm
        // (signal 14) cut a waiting save short.
        int exitCode = -1;
        std::string errors;
    };
    // Saves once for each state home given, in a child that runs as user after setUp
    // (which runs with root's rights). A save that waits is ended by the alarm.
    Run save(uid_t user, const std::vector<fs::path>& stateHomes,
             bool (*setUp)(const fs::path&) = nullptr) {
        fs::path errors = scratch / "errors";
        // Empties the stdio buffers before the fork, so that the child does not inherit output
        // still waiting to be written.
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            // Opened while the child is still root, since scratch belongs to root and would refuse
            // a new file after the drop.
            int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // The order matters: setUp may mount and so needs root, and the groups and group id
            // must change while the user id still allows it. Setting the real, effective and saved
            // ids together leaves no way back to root. For user 0 the drop is left out.
            if (errorFile < 0 || dup2(errorFile, STDERR_FILENO) < 0 ||
                (setUp != nullptr && !setUp(program())) ||
                (user != 0 && (setgroups(0, nullptr) != 0 || setresgid(user, user, user) != 0 ||
                               setresuid(user, user, user) != 0))) {
                // _exit leaves out the exit handlers and static destructors, which belong to the
                // parent's test program.
                _exit(cannotSetUp);
            }
            // A fixed umask makes the modes checked later independent of the shell that started
            // the tests.
            umask(022);
            // One limit of ten seconds for the whole loop below; the signal's default action ends
            // the child.
            alarm(10);
            for (const fs::path& stateHome : stateHomes) {
                // Set anew for each save within one process, so a test can also see what the
                // process remembers from one save to the next.
                setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
                memo->lines->saveInto(concat(handheld(program()), WString(u"\\")),
                                      WString(u"PingLog.txt"));
            }
            _exit(0);
        }
        Run run;
        int status = 0;
        waitpid(child, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.errors = readBytes(errors);
        return run;
    }

    fs::path scratch;
    MemoWindow* memo = nullptr;
};

// A macro because GTEST_SKIP returns from the function it stands in, which has to be the test
// body. It evaluates its argument several times, so pass a stored Run and not a call to save.
#define EXPECT_SAVED(run)                                                                          \
    do {                                                                                           \
        if ((run).exitCode == cannotSetUp) {                                                       \
            GTEST_SKIP() << "cannot become nobody here";                                           \
        }                                                                                          \
        EXPECT_EQ((run).exitCode, 0) << "a save waited until the alarm";                           \
        EXPECT_EQ((run).errors, "");                                                               \
    } while (0)

TEST_F(SavePlacesTest, RewrittenInPlaceWithMode) {
    // Nobody owns the log but not the folder, so the file can be written while no new one can be
    // made beside it. The old content is 26 bytes against 9 new ones; a rewrite that did not
    // shorten the file would leave an old tail.
    writeBytes(program() / "PingLog.txt", oldLog + oldLog, 0640, nobody);
    ino_t before = statOf(program() / "PingLog.txt").st_ino;
    Run run = save(nobody, {home() / "state"});
    EXPECT_SAVED(run);
    EXPECT_EQ(readBytes(program() / "PingLog.txt"), "new line\n");
    struct stat after = statOf(program() / "PingLog.txt");
    EXPECT_EQ(after.st_ino, before) << "the same file, rewritten";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(program()), std::vector<std::string>{"PingLog.txt"});
    EXPECT_FALSE(fs::exists(home() / "state")) << "the state folder is not needed";
}

TEST_F(SavePlacesTest, UnwritableFolderAndLogUseTheState) {
    struct Case {
        const char* what;
        void (*plant)(const fs::path& log, const fs::path& victim);
    };
    const Case cases[] = {
        {"no log at all", [](const fs::path&, const fs::path&) {}},
        {"root's log",
         [](const fs::path& log, const fs::path&) { writeBytes(log, oldLog, 0644, 0); }},
        {"a link to a file nobody may write",
         [](const fs::path& log, const fs::path& victim) { fs::create_symlink(victim, log); }},
        {"a FIFO",
         [](const fs::path& log, const fs::path&) { ASSERT_EQ(mkfifo(log.c_str(), 0666), 0); }},
    };
    // The plants share one path, so the log and the state folder are cleared before each case. A
    // skip inside the loop ends the whole test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path log = program() / "PingLog.txt";
        fs::remove(log);
        fs::remove_all(home() / "state");
        c.plant(log, victim());
        struct stat planted = statOf(log);
        Run run = save(nobody, {home() / "state"});
        EXPECT_SAVED(run);
        EXPECT_EQ(readBytes(stateLog()), "new line\n");
        struct stat saved = statOf(stateLog());
        EXPECT_TRUE(S_ISREG(saved.st_mode));
        EXPECT_EQ(saved.st_mode & 07777, 0600u);
        EXPECT_EQ(saved.st_uid, nobody);
        EXPECT_EQ(statOf(home() / "state").st_mode & 07777, 0700u);
        EXPECT_EQ(statOf(home() / "state/tolvan").st_mode & 07777, 0700u);
        EXPECT_EQ(namesIn(home() / "state/tolvan"), std::vector<std::string>{"PingLog.txt"});
        // What stood in the program's folder stands as it was.
        struct stat now = statOf(log);
        // With no log planted both sides are zero, so this also shows that the save made no file
        // there.
        EXPECT_EQ(now.st_ino, planted.st_ino);
        EXPECT_EQ(now.st_size, planted.st_size);
        EXPECT_EQ(readBytes(victim()), "victim\n");
    }
}

TEST_F(SavePlacesTest, PlantedLinkOrFifoReplaced) {
    for (bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a FIFO");
        fs::remove_all(home() / "state");
        // Root makes these folders, so they are handed to nobody further down; otherwise the save
        // could not replace an entry in them.
        fs::create_directories(stateLog().parent_path());
        if (link) {
            fs::create_symlink(victim(), stateLog());
        } else {
            ASSERT_EQ(mkfifo(stateLog().c_str(), 0666), 0);
        }
        ::chown(stateLog().c_str(), nobody, nobody);
        for (const fs::path& folder : {home() / "state", home() / "state/tolvan"}) {
            ::chown(folder.c_str(), nobody, nobody);
        }
        Run run = save(nobody, {home() / "state"});
        EXPECT_SAVED(run);
        // statOf does not follow links, so a link left in place would fail here even though its
        // target is a regular file.
        EXPECT_TRUE(S_ISREG(statOf(stateLog()).st_mode));
        EXPECT_EQ(readBytes(stateLog()), "new line\n");
        EXPECT_EQ(readBytes(victim()), "victim\n");
        EXPECT_EQ(namesIn(home() / "state/tolvan"), std::vector<std::string>{"PingLog.txt"});
    }
}

// Runs in the child as root. The new namespace and the private flag keep the mounts from spreading
// to the rest of the system. Binding the folder onto itself makes it a mount point, and a second
// call is needed because a first bind mount ignores the read-only flag. The first failure returns
// false, which ends as cannotSetUp.
bool mountProgramFolderReadOnly(const fs::path& folder) {
    return unshare(CLONE_NEWNS) == 0 &&
           mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

TEST_F(SavePlacesTest, ReadOnlyMountUsesState) {
    // Root may write any file its modes forbid, but no file on a read-only mount.
    writeBytes(program() / "PingLog.txt", oldLog, 0666, 0);
    Run run = save(0, {home() / "state"}, mountProgramFolderReadOnly);
    // Tested before EXPECT_SAVED, so that the skip names the missing namespace and not the change
    // of user.
    if (run.exitCode == cannotSetUp) {
        GTEST_SKIP() << "no mount namespace here";
    }
    EXPECT_SAVED(run);
    EXPECT_EQ(readBytes(program() / "PingLog.txt"), oldLog);
    EXPECT_EQ(readBytes(stateLog()), "new line\n");
    EXPECT_EQ(namesIn(program()), std::vector<std::string>{"PingLog.txt"});
}

// The program's folder as a small disk that a filler has all but filled, with a log of
// nobody's in it; the folder itself stays root's.
bool programFolderOnAFullDisk(const fs::path& folder) {
    // The mount comes before the log is written, as a file written earlier would lie hidden
    // beneath it. It vanishes with the child's namespace.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
        return false;
    }
    writeBytes(folder / "PingLog.txt", oldLog, 0640, nobody);
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    // With 4096-byte pages, 64k is 16 pages. The log takes one and the filler asks for 16 more, so
    // a late write fails and ends the loop with no page left.
    for (int i = 0; i < 16 && filler.write(block.data(), block.size()); ++i) {
    }
    return true;
}

TEST_F(SavePlacesTest, RewriteWithNoRoomKeepsTheOldLogWhole) {
    // A log far longer than the room left, so that emptying the old file first would
    // have lost it.
    for (int i = 0; i < 2000; ++i) {
        // Each line is 36 bytes with its line feed, so 2000 of them make 72000 bytes, more than
        // the whole 65536-byte disk.
        memo->lines->addLine(WString(u"a line of the log that will not fit"));
    }
    fs::path errors = scratch / "errors";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        alarm(10);
        int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (errorFile < 0 || dup2(errorFile, STDERR_FILENO) < 0 ||
            !programFolderOnAFullDisk(program()) || setgroups(0, nullptr) != 0 ||
            setresgid(nobody, nobody, nobody) != 0 || setresuid(nobody, nobody, nobody) != 0) {
            _exit(cannotSetUp);
        }
        memo->lines->saveInto(concat(handheld(program()), WString(u"\\")), WString(u"PingLog.txt"));
        std::ifstream in(program() / "PingLog.txt", std::ios::binary);
        // The comparison has to happen in here, as the parent sees the folder beneath the mount.
        // The log's mode 0640 lets nobody, its owner, read it.
        _exit(std::string(std::istreambuf_iterator<char>(in), {}) == oldLog ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by the alarm did not exit by itself and fails here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == cannotSetUp) {
        GTEST_SKIP() << "no mount namespace here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the old log was not left whole";
    // The folder's refusal, then the old file's: both places were tried.
    const std::string said =
        "tolvan: the log could not be saved to " + (program() / "PingLog.txt").string();
    // The same path appears twice because the causes differ; a repeat is dropped only when place
    // and cause both match.
    EXPECT_EQ(readBytes(errors),
              said + ": Permission denied\n" + said + ": No space left on device\n");
}

TEST_F(SavePlacesTest, AllRefuseEachSaidOnce) {
    writeBytes(program() / "PingLog.txt", oldLog, 0644, 0);
    // State homes that root owns: the program's own folder cannot be made in them.
    for (const char* name : {"root-state", "other-root-state"}) {
        fs::create_directory(scratch / name);
        ::chmod((scratch / name).c_str(), 0755);
    }
    // Three saves, each refused by the program's folder and by a state home, could give six lines.
    // The program's place is said once and the repeated root-state once, which leaves three.
    Run run = save(nobody,
                   {scratch / "root-state", scratch / "root-state", scratch / "other-root-state"});
    if (run.exitCode == cannotSetUp) {
        GTEST_SKIP() << "cannot become nobody here";
    }
    EXPECT_EQ(run.exitCode, 0);
    const std::string prefix = "tolvan: the log could not be saved to ";
    EXPECT_EQ(run.errors, prefix + (program() / "PingLog.txt").string() + ": Permission denied\n" +
                              prefix + (scratch / "root-state/tolvan/PingLog.txt").string() +
                              ": Permission denied\n" + prefix +
                              (scratch / "other-root-state/tolvan/PingLog.txt").string() +
                              ": Permission denied\n");
    EXPECT_EQ(readBytes(program() / "PingLog.txt"), oldLog);
    EXPECT_EQ(namesIn(program()), std::vector<std::string>{"PingLog.txt"});
}

} // namespace
