// The core calls a save outside the program's folder rests on: the user's state folder
// as the XDG rules name it and made as they ask, private new folders, emptying a file in
// place, the error codes a refusing file system gives, and the one-line report.
#include "platform/core/CoreServices.h"
#include "tests/platform/core/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks calls that place, make and write files against a real scratch folder, and the report
// printed when one fails. handheldForm turns a Linux path into the backslash form the calls take,
// and modeOf reads back the permission bits of what they made. EnvironmentSetting swaps the
// variables the folder lookup reads and puts them back at the end of its scope. The environment,
// the umask and the last error belong to the whole process, so the cases set them just before the
// call that depends on them. The mount case forks, so its changes stay in a child.
std::u16string handheldForm(const std::string& path) {
    std::u16string out(path.begin(), path.end());
    for (char16_t& c : out) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    return out;
}

// A path that cannot be read gives 0, so a folder that was not made fails the comparison with
// 0700. The mask drops the file type bits and keeps the permissions.
mode_t modeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// One environment variable set for the life of the object, restored after.
class EnvironmentSetting {
  public:
    EnvironmentSetting(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before apply runs, because setenv may invalidate the pointer
        // getenv returned. A variable that was unset leaves old_ empty, and the destructor then
        // unsets it again.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        apply(value);
    }
    // Two objects on the same variable nest: the later one is destroyed first and puts back the
    // earlier one's value.
    ~EnvironmentSetting() { apply(old_); }

  private:
    // No value removes the variable, while an empty string sets it to nothing. The "unset" and "an
    // empty one" rows need that difference.
    void apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the object, as a literal does.
    const char* name_;
    std::optional<std::string> old_;
};

class StateFolder : public ScratchFolderTest {
  protected:
    StateFolder() : ScratchFolderTest("tolvan-state") {}
};

TEST_F(StateFolder, FollowsTheXdgRulesForWhereItIs) {
    struct Row {
        const char* what;
        std::optional<std::string> stateHome;
        std::optional<std::string> home;
        std::optional<std::string> expected; // nothing: no state folder
    };
    const Row rows[] = {
        {"an absolute XDG_STATE_HOME", folder + "/state", folder, folder + "/state"},
        {"a trailing slash", folder + "/state/", folder, folder + "/state"},
        {"a relative XDG_STATE_HOME is ignored", std::string("rel/state"), folder,
         folder + "/.local/state"},
        {"an empty one is too", std::string(""), folder, folder + "/.local/state"},
        {"unset", std::nullopt, folder, folder + "/.local/state"},
        {"a relative HOME gives none", std::nullopt, std::string("home"), std::nullopt},
        {"nor does no HOME", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EnvironmentSetting state("XDG_STATE_HOME", row.stateHome);
        EnvironmentSetting home("HOME", row.home);
        // The buffer starts non-empty, so a call that reports success without writing the path
        // fails the comparison.
        char16_t path[MAX_PATH] = u"x";
        // Cleared so that the error checked below must come from this call and not from an earlier
        // row.
        SetLastError(0);
        BOOL found = SHGetSpecialFolderPath(nullptr, path, CSIDL_LOCAL_APPDATA, FALSE);
        if (row.expected) {
            EXPECT_TRUE(found);
            EXPECT_EQ(std::u16string(path), handheldForm(*row.expected));
        } else {
            EXPECT_FALSE(found);
            EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
        }
    }
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, nullptr, CSIDL_LOCAL_APPDATA, FALSE));
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, nullptr, 0x1A, FALSE));
    // The slash and MAX_PATH letters make MAX_PATH + 1 characters, more than the buffer holds even
    // without a terminator.
    EnvironmentSetting tooLong("XDG_STATE_HOME", "/" + std::string(MAX_PATH, 'x'));
    char16_t path[MAX_PATH];
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_LOCAL_APPDATA, FALSE));
}

TEST_F(StateFolder, IsMadeWithItsParentsPrivateToTheUser) {
    // With no umask the modes read back are the ones the calls asked for. Under a mask of 077 a
    // folder made with 0777 would also read as 0700 and pass.
    mode_t previousMask = umask(0);
    ASSERT_EQ(mkdir((folder + "/existing").c_str(), 0755), 0);
    EnvironmentSetting state("XDG_STATE_HOME", folder + "/existing/a/b");
    char16_t path[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_LOCAL_APPDATA, TRUE));
    EXPECT_EQ(modeOf(folder + "/existing"), 0755u) << "a folder there already is left alone";
    EXPECT_EQ(modeOf(folder + "/existing/a"), 0700u);
    EXPECT_EQ(modeOf(folder + "/existing/a/b"), 0700u);
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_LOCAL_APPDATA, TRUE)) << "again";

    std::u16string made = handheldForm(folder + "/existing/a/b/tolvan");
    EXPECT_TRUE(CreateDirectoryW(made.c_str(), nullptr));
    EXPECT_EQ(modeOf(folder + "/existing/a/b/tolvan"), 0700u);
    EXPECT_FALSE(CreateDirectoryW(made.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    umask(previousMask);

    // A file where a folder should be is no state folder.
    std::ofstream(folder + "/file") << "x";
    // The parent here is a regular file, so no folder can be made below it.
    EnvironmentSetting blocked("XDG_STATE_HOME", folder + "/file/state");
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_LOCAL_APPDATA, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(StateFolder, SetEndOfFileEmptiesAFileJustOpened) {
    std::string file = folder + "/log.txt";
    std::ofstream(file) << "old content\n";
    // OPEN_EXISTING keeps the twelve old bytes and the position starts at 0, so SetEndOfFile cuts
    // there. Without the cut the four new bytes would replace "old " and leave "content" behind
    // them.
    HANDLE handle = CreateFileW(handheldForm(file).c_str(), GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetEndOfFile(handle));
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(handle, "new\n", 4, &written, nullptr));
    EXPECT_TRUE(CloseHandle(handle));
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "new\n");
    EXPECT_FALSE(SetEndOfFile(INVALID_HANDLE_VALUE));
}

TEST_F(StateFolder, ReadOnlyToldFromNoPermission) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root for a read-only mount in a mount namespace of its own";
    }
    // unshare and mount act on the calling process, so a child takes them on. Its namespace goes
    // when it exits, and TearDown in the parent can still remove the folder.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The mounts are made private first so that nothing spreads to the parent's namespace. The
        // folder is then bound onto itself to become a mount point, and a second call makes it
        // read-only, as a first bind ignores that flag.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0) {
            _exit(2);
        }
        HANDLE made = CreateFileW(handheldForm(folder + "/new.txt").c_str(), GENERIC_WRITE, 0,
                                  nullptr, CREATE_NEW, 0, nullptr);
        // The exit code carries the result: 0 for the expected error, 1 for another outcome, 2 for
        // a failed setup. _exit also keeps the child from running TearDown and the rest of the
        // test program.
        _exit(made == INVALID_HANDLE_VALUE && GetLastError() == ERROR_WRITE_PROTECT ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "no mount namespace here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "EROFS is ERROR_WRITE_PROTECT";
}

TEST_F(StateFolder, FailureSaysPathAndReason) {
    testing::internal::CaptureStderr();
    reportPathFailure("the log could not be saved to", u"\\usr\\lib\\tolvan\\PingLog.txt",
                      ERROR_ACCESS_DENIED);
    reportPathFailure("the log could not be saved to", u"\\ro\\PingLog.txt", ERROR_WRITE_PROTECT);
    reportPathFailure("x", u"\\f", ERROR_DISK_FULL);
    reportPathFailure("x", u"\\f", ERROR_FILE_TOO_LARGE);
    // The expected text shows the backslashes turned into slashes and each error code given as the
    // system's own message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tolvan: the log could not be saved to /usr/lib/tolvan/PingLog.txt: Permission "
              "denied\n"
              "tolvan: the log could not be saved to /ro/PingLog.txt: Read-only file system\n"
              "tolvan: x /f: No space left on device\n"
              "tolvan: x /f: File too large\n");
}

} // namespace
