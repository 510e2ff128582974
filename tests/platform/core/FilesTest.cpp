// The file calls in a temporary folder: streams with backslash paths and UTF-8 text,
// handles and sizes, exclusive creation over planted links and FIFOs, template
// permission bits, attributes of missing files and folders, renames with and without
// replacement, deletion, and the program's own path.
#include "platform/core/CoreServices.h"
#include "tests/platform/core/ScratchFolderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the Windows-style file calls against real files in a scratch folder and checks the outcome
// by other means, such as standard streams, stat and access. Names go to the calls through
// handheld(), which widens them and turns slashes into backslashes, while write() and contents()
// use the Linux path directly, so a fault in the calls cannot hide itself. Most tests prepare
// files, links or folders first, clear the last error, make the call and then look at both its
// result and the error it left.
std::u16string widen(const std::string& s) {
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, out.data(), n);
    out.pop_back();
    return out;
}

class Files : public ScratchFolderTest {
  protected:
    Files() : ScratchFolderTest("tolvan-files") {}
    // The path of a name in the folder, written the handheld's way with backslashes.
    std::u16string handheld(const std::string& name) const {
        std::u16string path = widen(folder + "/" + name);
        // The scratch folder's own slashes are turned as well, so the call gets a full path
        // without a single forward slash.
        for (char16_t& c : path) {
            if (c == u'/') {
                c = u'\\';
            }
        }
        return path;
    }
    // Reads the raw bytes without any line-ending change. A missing file gives an empty string
    // just as an empty file does, so tests that care about existence ask GetFileAttributesW or
    // access instead.
    std::string contents(const std::string& name) const {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Creates the file or empties an existing one. The temporary stream closes at the end of the
    // statement, so the bytes are in the file before the next call looks at it.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
};

TEST_F(Files, StreamsWriteUtf8AndReadBack) {
    std::FILE* out = _wfopen(handheld("Log \u00e9.txt").c_str(), u"w");
    ASSERT_NE(out, nullptr);
    EXPECT_GE(fputws(u"caf\u00e9 \U0001F600\n", out), 0);
    // A lone surrogate has no UTF-8 form; it is written as a question mark and the call still
    // succeeds.
    EXPECT_GE(fputws(std::u16string(1, char16_t(0xD800)).c_str(), out), 0);
    std::fclose(out);
    EXPECT_EQ(contents("Log \xc3\xa9.txt"), "caf\xc3\xa9 \xf0\x9f\x98\x80\n?");

    std::FILE* append = _wfopen(handheld("Log \u00e9.txt").c_str(), u"a");
    ASSERT_NE(append, nullptr);
    fputws(u"+", append);
    std::fclose(append);
    std::FILE* in = _wfopen(handheld("Log \u00e9.txt").c_str(), u"rb");
    ASSERT_NE(in, nullptr);
    char bytes[64] = {};
    // Appending must keep what was there: 5 bytes for the accented word, 1 space, 4 for the emoji,
    // 1 newline and 1 question mark make 12, and the plus sign is the 13th, at index 12.
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, in), 13u);
    std::fclose(in);
    EXPECT_EQ(bytes[12], '+');
}

TEST_F(Files, StreamsRefuseMissingFilesAndStrangeModes) {
    SetLastError(0);
    EXPECT_EQ(_wfopen(handheld("missing.txt").c_str(), u"r"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The file exists, so a null result in the loop below can come only from the mode text.
    write("there.txt", "x");
    for (const char16_t* mode : {u"", u"x", u"rx", u"rbb", u"q"}) {
        EXPECT_EQ(_wfopen(handheld("there.txt").c_str(), mode), nullptr);
    }
    EXPECT_EQ(_wfopen(nullptr, u"r"), nullptr);
    EXPECT_EQ(fputws(u"x", nullptr), EOF);
    // Only plain files open as streams, and a FIFO is refused without waiting.
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0666), 0);
    mkdir((folder + "/dir").c_str(), 0755);
    // If an open did block on the FIFO, the alarm signal would end the process after 20 seconds.
    // It has to be cancelled after the loop, or it would strike a later test.
    alarm(20);
    for (const char16_t* mode : {u"r", u"w", u"a", u"r+"}) {
        EXPECT_EQ(_wfopen(handheld("fifo").c_str(), mode), nullptr);
        EXPECT_EQ(_wfopen(handheld("dir").c_str(), mode), nullptr);
    }
    alarm(0);
    // A valid mode on the same file works, and writing mode empties it: the x is gone although
    // nothing new was written.
    std::FILE* wb = _wfopen(handheld("there.txt").c_str(), u"wb");
    ASSERT_NE(wb, nullptr);
    std::fclose(wb);
    EXPECT_EQ(contents("there.txt"), "");
}

TEST_F(Files, HandlesGiveTheFileSize) {
    // The size is larger than 65535, so a length cut to 16 bits would show.
    write("sized.bin", std::string(70000, 'z'));
    HANDLE file = CreateFileW(handheld("sized.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Starts at a value no small file could give, so the 0 below proves that the call wrote the
    // high half.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file, &high), 70000u);
    EXPECT_EQ(high, 0u);
    char first[4];
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, first, 4, &read, nullptr));
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(first[3], 'z');
    EXPECT_TRUE(CloseHandle(file));
    // A closed handle, or one never handed out, is refused, not used.
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The pointer for the high half may be null; failure then shows in the return value.
    EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
    for (HANDLE bogus : {INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr),
                         reinterpret_cast<HANDLE>(std::uintptr_t{0x4002}),
                         reinterpret_cast<HANDLE>(std::uintptr_t{0x7FFF0000})}) {
        EXPECT_EQ(GetFileSize(bogus, nullptr), INVALID_FILE_SIZE);
        EXPECT_FALSE(CloseHandle(bogus));
    }
}

TEST_F(Files, CreateFileRefusesMissingFilesAndFolders) {
    SetLastError(0);
    EXPECT_EQ(CreateFileW(handheld("missing").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    mkdir((folder + "/sub").c_str(), 0755);
    // The folder is there, so the error must differ from the one for a missing name: access
    // denied, not file not found.
    EXPECT_EQ(CreateFileW(handheld("sub").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    HANDLE created =
        CreateFileW(handheld("new.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(created, "hello", 5, &written, nullptr));
    EXPECT_EQ(written, 5u);
    EXPECT_TRUE(CloseHandle(created));
    EXPECT_EQ(contents("new.txt"), "hello");
    // The same call that made the file a moment ago must now fail, because the name is taken.
    EXPECT_EQ(
        CreateFileW(handheld("new.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
        INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

TEST_F(Files, AttributesTellFilesFoldersAndNothing) {
    write("plain.txt", "x");
    mkdir((folder + "/dir").c_str(), 0755);
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(handheld("missing.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The comparison is for equality, so a folder or a plain file must report this one attribute
    // and no other bit.
    EXPECT_EQ(GetFileAttributesW(handheld("dir").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(handheld("plain.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(u""), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(nullptr), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Files, RenameReplacesOnlyWhenAsked) {
    write("old.txt", "new content");
    write("target.txt", "old content");
    SetLastError(0);
    // Linux's own rename replaces an existing target silently, so without the flag the call has to
    // refuse by itself and leave both files as they were.
    EXPECT_FALSE(MoveFileExW(handheld("old.txt").c_str(), handheld("target.txt").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(contents("target.txt"), "old content");
    EXPECT_TRUE(MoveFileExW(handheld("old.txt").c_str(), handheld("target.txt").c_str(),
                            MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(contents("target.txt"), "new content");
    // The old name must be gone: this is a move, not a copy.
    EXPECT_EQ(GetFileAttributesW(handheld("old.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    // With a free target name no flag is needed.
    EXPECT_TRUE(MoveFileExW(handheld("target.txt").c_str(), handheld("fresh.txt").c_str(), 0));
    EXPECT_EQ(contents("fresh.txt"), "new content");
    EXPECT_FALSE(MoveFileExW(handheld("gone.txt").c_str(), handheld("x.txt").c_str(),
                             MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Files, DeleteRemovesFilesButNotFolders) {
    write("doomed.txt", "x");
    mkdir((folder + "/dir").c_str(), 0755);
    EXPECT_TRUE(DeleteFileW(handheld("doomed.txt").c_str()));
    EXPECT_EQ(GetFileAttributesW(handheld("doomed.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(DeleteFileW(handheld("doomed.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The folder is empty, so a general remove call would succeed on it; the refusal must come
    // from its being a folder, and the next line checks that it survived.
    EXPECT_FALSE(DeleteFileW(handheld("dir").c_str()));
    EXPECT_EQ(GetFileAttributesW(handheld("dir").c_str()), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(Files, ExclusiveCreationNeverFollowsAPlant) {
    write("victim.txt", "victim");
    ASSERT_EQ(symlink((folder + "/victim.txt").c_str(), (folder + "/symlink").c_str()), 0);
    // This link points at a name that does not exist. An open that creates without being exclusive
    // would follow it and make nowhere.txt.
    ASSERT_EQ(symlink((folder + "/nowhere.txt").c_str(), (folder + "/dangling").c_str()), 0);
    ASSERT_EQ(link((folder + "/victim.txt").c_str(), (folder + "/hardlink").c_str()), 0);
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0666), 0);
    // Whatever kind of entry holds the name, it counts as existing. The error is cleared for each
    // name, so an earlier refusal cannot stand in for a later one.
    for (const char* name : {"symlink", "dangling", "hardlink", "fifo", "victim.txt"}) {
        SetLastError(0);
        EXPECT_EQ(CreateFileW(handheld(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr),
                  INVALID_HANDLE_VALUE)
            << name;
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << name;
    }
    EXPECT_EQ(contents("victim.txt"), "victim");
    EXPECT_EQ(access((folder + "/nowhere.txt").c_str(), F_OK), -1)
        << "the dangling link made a file";
}

TEST_F(Files, OnlyPlainFilesOpenAndAFifoIsRefusedWithoutWaiting) {
    // A FIFO that nobody writes would block a plain open for reading for ever.
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0666), 0);
    write("victim.txt", "victim");
    ASSERT_EQ(symlink((folder + "/victim.txt").c_str(), (folder + "/symlink").c_str()), 0);
    alarm(20); // a hang ends the test program instead of the run
    // Access 0 is the open that only asks about a file; it must refuse the FIFO as the others do.
    for (DWORD access : {GENERIC_READ, GENERIC_WRITE, DWORD{0}}) {
        SetLastError(0);
        EXPECT_EQ(CreateFileW(handheld("fifo").c_str(), access, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE)
            << access;
        // Without a reader a FIFO does not even open for writing.
        if (access != GENERIC_WRITE) {
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << access;
        }
    }
    alarm(0);
    // A link is followed unless the caller asks for the link itself.
    HANDLE followed = CreateFileW(handheld("symlink").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(followed, INVALID_HANDLE_VALUE);
    // Six bytes is the length of the text in victim.txt, so the handle belongs to the link's
    // target.
    EXPECT_EQ(GetFileSize(followed, nullptr), 6u);
    CloseHandle(followed);
    // With this flag the link itself is what gets opened, and since a link is not a plain file the
    // call refuses it.
    EXPECT_EQ(CreateFileW(handheld("symlink").c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
              INVALID_HANDLE_VALUE);
    // Asking about a file needs no read permission, and makes no file.
    write("unreadable.txt", "12345");
    // With no permission bits left, an ordinary user could not open this file for reading, yet its
    // size must still be available.
    chmod((folder + "/unreadable.txt").c_str(), 0);
    HANDLE asked = CreateFileW(handheld("unreadable.txt").c_str(), 0, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(asked, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(asked, nullptr), 5u);
    char byte;
    DWORD read = 0;
    // Access 0 gives a handle for questions, not for data, so reading through it fails.
    EXPECT_FALSE(ReadFile(asked, &byte, 1, &read, nullptr));
    CloseHandle(asked);
    // Creation needs write access here: a new file with access 0 is refused, and the check below
    // makes sure no empty file is left behind.
    EXPECT_EQ(CreateFileW(handheld("made.txt").c_str(), 0, 0, nullptr, CREATE_NEW, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(access((folder + "/made.txt").c_str(), F_OK), -1);
}

TEST_F(Files, ANewFileTakesItsTemplatesPermissionBitsOrIsPrivate) {
    // The umask belongs to the whole process, so the old one is kept and put back after the loop.
    mode_t previousMask = umask(022);
    struct Row {
        mode_t mask;
        mode_t templateMode; // 0 for no template
        mode_t expected;
    };
    // A template's bits whatever the umask; without one, the user's alone, and never
    // more than the umask allows.
    for (Row row :
         {Row{022, 0600, 0600}, Row{022, 0666, 0666}, Row{022, 0640, 0640}, Row{077, 0664, 0664},
          Row{022, 0, 0600}, Row{002, 0, 0600}, Row{000, 0, 0600}, Row{0277, 0, 0400}}) {
        // Under mask 077 a template of 0664 must still give 0664, though a plain creation would be
        // cut to 0600. Without a template the start is 0600, and mask 0277 takes the write bit
        // away as well, leaving 0400. That file can still be written through the handle that
        // created it.
        umask(row.mask);
        HANDLE templateFile = nullptr;
        if (row.templateMode != 0) {
            write("template.txt", "t");
            // chmod is not subject to the umask, so the template has exactly the row's bits,
            // whatever mode write() created it with.
            chmod((folder + "/template.txt").c_str(), row.templateMode);
            // Access 0 is enough for a template, since its permission bits are wanted and not its
            // contents.
            templateFile =
                CreateFileW(handheld("template.txt").c_str(), 0, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            ASSERT_NE(templateFile, INVALID_HANDLE_VALUE);
        }
        HANDLE made = CreateFileW(handheld("made.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, templateFile);
        ASSERT_NE(made, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(FlushFileBuffers(made));
        CloseHandle(made);
        if (templateFile != nullptr) {
            CloseHandle(templateFile);
        }
        struct stat info;
        ASSERT_EQ(stat((folder + "/made.txt").c_str(), &info), 0);
        // The mask drops the file type from st_mode and keeps the permission bits together with
        // the set-id and sticky bits.
        EXPECT_EQ(info.st_mode & 07777, row.expected)
            << std::oct << row.mask << " " << row.templateMode;
        // The next row creates the same name with CREATE_NEW, which would fail if this file
        // stayed.
        unlink((folder + "/made.txt").c_str());
    }
    umask(previousMask);
    EXPECT_FALSE(FlushFileBuffers(INVALID_HANDLE_VALUE));
}

TEST(ModulePath, IsTheProgramWithBackslashes) {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    ASSERT_GT(n, 0);
    // readlink writes no terminator, so the string is built from the returned length.
    std::string expected(path, static_cast<std::size_t>(n));
    char16_t buffer[1024];
    DWORD length = GetModuleFileNameW(nullptr, buffer, 1024);
    std::u16string got(buffer);
    EXPECT_EQ(length, got.size());
    EXPECT_EQ(got.find(u'/'), std::u16string::npos);
    for (char16_t& c : got) {
        c = c == u'\\' ? u'/' : c;
    }
    EXPECT_EQ(std::string(got.begin(), got.end()), expected);
    // Cutting after the last backslash leaves the program's folder, which exists.
    std::u16string folder(buffer, std::u16string(buffer).rfind(u'\\'));
    EXPECT_EQ(GetFileAttributesW(folder.c_str()), FILE_ATTRIBUTE_DIRECTORY);

    // A path that does not fit is cut and terminated, and the result is the buffer's
    // size, so that it cannot pass for a whole path.
    char16_t small[5];
    // Five units hold four characters of the path and the terminator.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
    EXPECT_EQ(small[4], 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // By now the loop above has turned the separators in got into slashes, so the leading one is
    // changed back before comparing.
    EXPECT_EQ(std::u16string(small), got.substr(0, 4).replace(0, 1, u"\\"));
    char16_t exact[1024];
    // The length leaves out the terminator, so a buffer of exactly that many units is one too
    // short and the path is cut. One unit more holds it whole. Both calls return the same number,
    // and the last error, set back to success by the second, tells them apart.
    EXPECT_EQ(GetModuleFileNameW(nullptr, exact, length), length);
    EXPECT_EQ(GetModuleFileNameW(nullptr, exact, length + 1), length);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 0), 0u);
}

} // namespace
