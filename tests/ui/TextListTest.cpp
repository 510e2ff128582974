// The text lists on real controls: splitting a text into lines, the memo's line
// operations on a multi-line edit, the list box's, joining, the file-name operations,
// and saving and loading a text file of lines in the program's folder.
#include "UiFixture.h"

#include "platform/controls/CommonControls.h"
#include "platform/core/CoreServices.h"
#include "ui/FileNames.h"
#include "ui/FormWindow.h"
#include "ui/ListBoxWindow.h"
#include "ui/MemoWindow.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::u16string> linesOf(TextList& list) {
    std::vector<std::u16string> out;
    for (std::int32_t i = 0; i < list.count(); ++i) {
        out.push_back(text(list.getLine(i)));
    }
    return out;
}

std::u16string controlText(HWND window) {
    // The length leaves out the terminating null, so the buffer gets one unit more for the call
    // and is cut back afterwards.
    int n = GetWindowTextLengthW(window);
    std::u16string buffer(n + 1, u'\0');
    GetWindowTextW(window, buffer.data(), n + 1);
    buffer.resize(n);
    return buffer;
}

// Resolves the link to the running program, the same folder that programFolder() is expected to
// name.
fs::path exeFolder() {
    return fs::canonical("/proc/self/exe").parent_path();
}

// Returns an empty string for a file that is missing or cannot be opened, so tests that expect ""
// check for existence separately.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The names in the program's folder that start with the prefix, sorted.
std::vector<std::string> entriesStartingWith(const std::string& prefix) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(exeFolder())) {
        std::string n = entry.path().filename().string();
        // A prefix match finds the file itself and any name built by adding to it, such as a
        // temporary file left beside a log.
        if (n.compare(0, prefix.size(), prefix) == 0) {
            names.push_back(n);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The umask can be read only by setting it, so it is zero for a moment and then put back. No other
// thread should be making files meanwhile.
mode_t currentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A name of its own for each test, so tests may run side by side.
std::string uniqueName(const char* stem) {
    // The process id separates processes, not files, so two files of one test need different
    // stems, as with "planted" and "victim".
    return std::string("UiTest-") + stem + "-" + std::to_string(getpid()) + ".txt";
}

// Widens byte by byte, which is right for ASCII only. Slashes stay as they are.
WString wide(const std::string& ascii) {
    std::u16string s(ascii.begin(), ascii.end());
    return WString(s.c_str());
}

class TextListTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        main = keep<FormWindow>(WString(u"main"), WS_OVERLAPPEDWINDOW);
        memo = keep<MemoWindow>(main, ES_AUTOVSCROLL);
        list = keep<ListBoxWindow>(main);
    }
    void TearDown() override {
        for (const fs::path& p : cleanup) {
            std::error_code ignored;
            // The owner's rights are added first because a folder without them could not be
            // emptied. Paths that were never made only set the ignored error.
            fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ignored);
            fs::remove_all(p, ignored);
        }
        UiTest::TearDown();
    }
    // Makes no file. The path is noted for removal before the test creates anything, so a test
    // that stops halfway still leaves the folder as it found it.
    fs::path inFolder(const std::string& name) {
        fs::path p = exeFolder() / name;
        cleanup.push_back(p);
        cleanup.push_back(exeFolder() / (name + ".tmp"));
        return p;
    }
    MemoTextList& lines() { return *memo->lines; }

    FormWindow* main = nullptr;
    MemoWindow* memo = nullptr;
    ListBoxWindow* list = nullptr;
    std::vector<fs::path> cleanup;
};

TEST_F(TextListTest, AddTextSplitsAtLineFeeds) {
    struct Row {
        std::u16string input;
        std::vector<std::u16string> lines;
    };
    // A line feed ends a line and takes at most one carriage return before it along: "x\r\r\ny"
    // gives "x\r" and "y". A carriage return without a line feed stays in its line. Text after the
    // last line feed counts as a line, but nothing after it adds none, so "" gives no line and
    // "\n" one empty line.
    const Row rows[] = {
        {u"a\r\nb\r\n", {u"a", u"b"}},
        {u"a\nb\n", {u"a", u"b"}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
        {u"a\n\nb", {u"a", u"", u"b"}},
        {u"a", {u"a"}},
        {u"", {}},
        {u"\r\n", {u""}},
        {u"\n", {u""}},
        {u"a\rb", {u"a\rb"}},
        {u"x\r\r\ny", {u"x\r", u"y"}},
    };
    for (const Row& row : rows) {
        // The casts give the braced list one element type, and both controls must split alike.
        for (TextList* target :
             {static_cast<TextList*>(&lines()), static_cast<TextList*>(list->lines)}) {
            target->clear();
            WString input(row.input.c_str());
            target->addText(input);
            EXPECT_EQ(linesOf(*target), row.lines)
                << "input of " << row.input.size() << " characters, list "
                << (target == list->lines ? "box" : "memo");
            EXPECT_EQ(text(input), row.input) << "the text handed in is left alone";
        }
    }
}

TEST_F(TextListTest, AddTextAppendsWithoutClearing) {
    lines().addLine(WString(u"first"));
    // The last piece has no line feed and is still added as a line of its own.
    lines().addText(WString(u"second\nthird"));
    EXPECT_EQ(linesOf(lines()), (std::vector<std::u16string>{u"first", u"second", u"third"}));
}

TEST_F(TextListTest, MemoLineOperationsEditTheControlsText) {
    EXPECT_EQ(lines().count(), 0);
    lines().addLine(WString(u"x"));
    EXPECT_EQ(controlText(memo->handle), u"x\r\n");
    EXPECT_EQ(lines().count(), 1);
    lines().insertLine(0, WString(u"y"));
    EXPECT_EQ(controlText(memo->handle), u"y\r\nx\r\n");
    lines().deleteLine(0);
    EXPECT_EQ(controlText(memo->handle), u"x\r\n");
    // An index equal to the count is allowed and appends.
    lines().insertLine(1, WString(u"z"));
    EXPECT_EQ(controlText(memo->handle), u"x\r\nz\r\n");
    lines().clear();
    EXPECT_EQ(controlText(memo->handle), u"");
    EXPECT_EQ(lines().count(), 0);
}

TEST_F(TextListTest, UnendedLineJoinsNext) {
    SetWindowTextW(memo->handle, u"z");
    EXPECT_EQ(lines().count(), 1);
    // The new line goes in at the end of the text and only brings its own line end along. As "z"
    // had none, the two run together as "zw".
    lines().addLine(WString(u"w"));
    EXPECT_EQ(controlText(memo->handle), u"zw\r\n");
}

TEST_F(TextListTest, DeleteUnendedLastLine) {
    SetWindowTextW(memo->handle, u"a\r\nb");
    lines().deleteLine(1);
    EXPECT_EQ(controlText(memo->handle), u"a\r\n");
}

TEST_F(TextListTest, MemoLineNumbersOutsideTheListAreHarmless) {
    lines().addLine(WString(u"a"));
    lines().addLine(WString(u"b"));
    // The text is a, CR, LF, b, CR, LF, so offset 4 lies just after "b". Edit control messages
    // take -1 to mean the caret's line, so a -1 passed straight on would delete "b".
    SendMessageW(memo->handle, EM_SETSEL, 4, 4); // caret in line 1
    lines().deleteLine(-1);
    // There are two lines, so 2 is the empty place after the last line end and not a line.
    lines().deleteLine(2);
    lines().deleteLine(100);
    EXPECT_EQ(controlText(memo->handle), u"a\r\nb\r\n");
    EXPECT_EQ(text(lines().getLine(5)), u"");
    EXPECT_EQ(text(lines().getLine(-1)), u"");
    // Inserting treats such numbers differently from deleting: below zero goes to the top, past
    // the end goes to the bottom.
    lines().insertLine(-4, WString(u"top"));
    lines().insertLine(50, WString(u"bottom"));
    EXPECT_EQ(controlText(memo->handle), u"top\r\na\r\nb\r\nbottom\r\n");
}

TEST_F(TextListTest, MemoLinesOfAnyLengthAreReadWhole) {
    // Around the old fixed buffer of 4096 and the 16-bit room that EM_GETLINE is given,
    // each line distinct so that a read of the wrong line or a cut shows.
    const std::size_t lengths[] = {1, 4095, 4096, 5000, 65535, 65536, 70000};
    std::vector<std::u16string> expected;
    for (std::size_t n : lengths) {
        std::u16string line(n, u'q');
        // The last character tells the lines apart, 'a' for the first, 'b' for the next and so on,
        // and is also the first thing a cut would lose.
        line.back() = static_cast<char16_t>(u'a' + expected.size());
        expected.push_back(line);
        lines().addLine(WString(line.c_str()));
    }
    // getText ends each line with CR LF, so the added tail becomes a separate, unended line and
    // not part of the 70000-character one.
    SetWindowTextW(memo->handle, (text(lines().getText()) + u"tail").c_str());
    expected.push_back(u"tail"); // the last line, with no line end after it
    EXPECT_EQ(linesOf(lines()), expected);
    EXPECT_EQ(text(lines().getLine(-1)), u"");
    EXPECT_EQ(text(lines().getLine(static_cast<std::int32_t>(expected.size()))), u"");
}

TEST_F(TextListTest, ALongMemoLineIsSavedWhole) {
    std::string name = uniqueName("longline");
    fs::path target = inFolder(name);
    // 5010 characters with a recognisable end, so a line cut at 4096 would lose its "(code#3)".
    std::string longLine = " " + std::string(5000, 'x') + " (code#3)";
    lines().addLine(wide(longLine));
    lines().addLine(wide("short"));
    lines().save(wide(name));
    // In a file the lines end with a bare line feed, not with the CR LF of the control's text.
    EXPECT_EQ(readBytes(target), longLine + "\nshort\n");
}

TEST_F(TextListTest, GetTextJoinsWithCrLf) {
    for (TextList* target :
         {static_cast<TextList*>(&lines()), static_cast<TextList*>(list->lines)}) {
        // An empty list joins to an empty text, with no line end.
        EXPECT_EQ(text(target->getText()), u"");
        target->addLine(WString(u"a"));
        target->addLine(WString(u"b"));
        EXPECT_EQ(text(target->getText()), u"a\r\nb\r\n");
    }
}

TEST_F(TextListTest, ListBoxLineOperations) {
    ListBoxTextList& box = *list->lines;
    box.addLine(WString(u"b"));
    box.insertLine(0, WString(u"a"));
    box.addLine(WString(u"c"));
    EXPECT_EQ(linesOf(box), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    box.deleteLine(1);
    EXPECT_EQ(linesOf(box), (std::vector<std::u16string>{u"a", u"c"}));
    EXPECT_EQ(text(box.getLine(7)), u"");
    std::u16string longItem(6000, u'L');
    // Becomes item 2, after "a" and "c"; item 1 was deleted above.
    box.addLine(WString(longItem.c_str()));
    EXPECT_EQ(text(box.getLine(2)), longItem) << "a long item is read whole";
    box.clear();
    EXPECT_EQ(box.count(), 0);
}

TEST_F(TextListTest, FileNameOperations) {
    std::string folder = exeFolder().string();
    std::u16string expected(folder.begin(), folder.end());
    for (char16_t& c : expected) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    expected += u'\\';
    EXPECT_EQ(text(programFolder()), expected);

    std::string name = uniqueName("names");
    fs::path file = inFolder(name);
    // Has to run before the file is written: an existing file changes both this answer and what
    // resolveFileName returns.
    EXPECT_FALSE(fileExists(concat(programFolder(), wide(name))));
    // A name that does not exist in the program's folder comes back unchanged. Once the file is
    // there, the same call gives the full path.
    EXPECT_EQ(text(resolveFileName(wide(name))), std::u16string(name.begin(), name.end()));
    writeBytes(file, "12345");
    EXPECT_TRUE(fileExists(concat(programFolder(), wide(name))));
    EXPECT_EQ(text(resolveFileName(wide(name))),
              expected + std::u16string(name.begin(), name.end()));
    EXPECT_EQ(fileSize(concat(programFolder(), wide(name))), 5u);
    EXPECT_EQ(fileSize(wide("/no/such/file")), INVALID_FILE_SIZE);
    // A folder counts as existing too, even with a backslash at its end.
    EXPECT_TRUE(fileExists(programFolder()));
}

TEST_F(TextListTest, AnEmptyListSavesAnEmptyFile) {
    std::string name = uniqueName("empty");
    fs::path target = inFolder(name);
    writeBytes(target, "old content\n");
    lines().save(wide(name));
    // Needed because readBytes also gives "" for a missing file; without it, a save that merely
    // deleted the old log would pass.
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(readBytes(target), "");
}

TEST_F(TextListTest, SaveAndLoadRoundTripTheSameLines) {
    std::string name = uniqueName("roundtrip");
    fs::path target = inFolder(name);
    // Among them a line of characters of two and four bytes, and one of three-byte ones.
    const std::vector<std::u16string> original = {u" 127.0.0.1: size=32 time=0",
                                                  u"",
                                                  u"tab\there",
                                                  u"\u00e5\u00e4\u00f6 \U0001F600",
                                                  u"\u20ac\u4e2d\u6587",
                                                  u" Times: min[0] max[1] avg[0]"};
    for (const std::u16string& line : original) {
        list->lines->addLine(WString(line.c_str()));
    }
    list->lines->save(wide(name));
    // Load takes the name as it stands, so give it the whole path.
    WString path = concat(programFolder(), wide(name));
    lines().load(path);
    EXPECT_EQ(linesOf(lines()), original);
    // Emptied first, so that the lines compared next can only have come from the file.
    list->lines->clear();
    list->lines->load(path);
    EXPECT_EQ(linesOf(*list->lines), original);
}

TEST_F(TextListTest, LoadReadsCarriageReturnLineFeedFilesToo) {
    std::string name = uniqueName("crlf");
    fs::path target = inFolder(name);
    // The blank line between two line ends must survive, and "four" must count although no line
    // end follows it.
    writeBytes(target, "one\r\ntwo\r\n\r\nfour");
    lines().load(wide(target.string()));
    EXPECT_EQ(linesOf(lines()), (std::vector<std::u16string>{u"one", u"two", u"", u"four"}));
}

TEST_F(TextListTest, LoadOfWhatCannotBeReadAddsNothing) {
    lines().addLine(WString(u"kept"));
    fs::path folder = inFolder(uniqueName("folder"));
    fs::create_directories(folder);
    fs::path huge = inFolder(uniqueName("huge"));
    { std::ofstream touch(huge); }
    fs::resize_file(huge, TextList::maxLoadBytes + 1ull); // sparse: just past the bound
    fs::path beyond32 = inFolder(uniqueName("beyond32"));
    { std::ofstream touch(beyond32); }
    // The low 32 bits of this size are 10, so a check that looked at those alone would take the
    // file for a tiny one.
    fs::resize_file(beyond32, (1ull << 32) + 10);
    // A FIFO would make an open for reading wait for a writer.
    fs::path fifo = inFolder(uniqueName("fifo"));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    // The alarm's default action ends the test program if a load or a check blocks on the FIFO. It
    // is called off after the loop.
    alarm(20);
    for (const fs::path& p : {exeFolder() / "no-such-file.txt", folder, huge, beyond32, fifo}) {
        lines().load(wide(p.string()));
        // The earlier line must still be there alone: a refused load neither adds to the list nor
        // empties it.
        EXPECT_EQ(linesOf(lines()), std::vector<std::u16string>{u"kept"}) << p;
        EXPECT_FALSE(TextList::loadable(wide(p.string()))) << p;
    }
    alarm(0);
}

TEST_F(TextListTest, SaveNeverWritesThroughOrWaitsOnPlants) {
    std::string name = uniqueName("planted");
    fs::path target = inFolder(name);
    fs::path victim = inFolder(uniqueName("victim"));
    writeBytes(victim, "victim\n");
    writeBytes(target, "previous\n");
    // The old fixed temporary name, and names a save might plausibly use.
    const std::string likely[] = {".tmp", ".tmp.tmp", "~", ".new", ".bak", ".tmp0"};
    std::vector<std::string> planted;
    for (std::size_t i = 0; i < std::size(likely); ++i) {
        fs::path p = inFolder(name + likely[i]);
        planted.push_back(p.filename().string());
        // By index: ".tmp" and ".new" become symbolic links, ".tmp.tmp" and ".bak" hard links, "~"
        // and ".tmp0" FIFOs.
        if (i % 3 == 0) {
            fs::create_symlink(victim, p);
        } else if (i % 3 == 1) {
            fs::create_hard_link(victim, p);
        } else {
            ASSERT_EQ(mkfifo(p.c_str(), 0666), 0);
        }
    }
    lines().addLine(WString(u"new"));
    alarm(20); // a save that waits on a FIFO ends the test program instead of the run
    lines().save(wide(name));
    alarm(0);
    EXPECT_EQ(readBytes(target), "new\n");
    EXPECT_EQ(readBytes(victim), "victim\n");
    // Three names: the victim's own and the two hard links made above.
    EXPECT_EQ(fs::hard_link_count(victim), 3u) << "both hard links still name the victim";
    // The plants are as they were, and the save left nothing else behind.
    std::vector<std::string> expected = planted;
    expected.push_back(name);
    // entriesStartingWith returns its names sorted, so the expected list has to be in the same
    // order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesStartingWith(name), expected);
}

TEST_F(TextListTest, LinkAtTheLogIsReplacedItsTargetKept) {
    std::string name = uniqueName("loglink");
    fs::path target = inFolder(name);
    fs::path victim = inFolder(uniqueName("linkvictim"));
    writeBytes(victim, "victim\n");
    // The wide mode makes a mistake visible: bits taken through the link would give the new log
    // 0666, not 0600.
    fs::permissions(victim, fs::perms(0666));
    fs::create_symlink(victim, target);
    lines().addLine(WString(u"new"));
    lines().save(wide(name));
    // The save swaps the entry itself, so the name now holds a regular file and the victim keeps
    // its bytes.
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(readBytes(target), "new\n");
    EXPECT_EQ(readBytes(victim), "victim\n");
    // The link gives no permission bits: the new log is made as any new log is.
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u & ~currentUmask());
}

TEST_F(TextListTest, ASavedLogKeepsTheOldLogsPermissionBits) {
    // Under umask 022 a file simply created with 0666 would come out as 0644, so the row that
    // expects 0666 shows that the old bits are set outright.
    mode_t previousMask = umask(022);
    struct Row {
        int before; // -1: no old log
        mode_t after;
    };
    for (Row row :
         {Row{0600, 0600}, Row{0640, 0640}, Row{0666, 0666}, Row{0400, 0400}, Row{-1, 0600}}) {
        std::string name = uniqueName("mode");
        fs::path target = inFolder(name);
        // The rows share one name, so the file of the row before must go; otherwise the -1 row
        // would find an old log.
        fs::remove(target);
        if (row.before >= 0) {
            writeBytes(target, "old\n");
            ASSERT_EQ(chmod(target.c_str(), static_cast<mode_t>(row.before)), 0);
        }
        lines().clear();
        lines().addLine(WString(u"new"));
        lines().save(wide(name));
        EXPECT_EQ(readBytes(target), "new\n");
        struct stat info;
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, row.after) << std::oct << row.before;
    }
    // The umask belongs to the whole process, so it is put back for the tests that follow.
    umask(previousMask);
}

TEST_F(TextListTest, TwoSaversOneWholeLog) {
    std::string name = uniqueName("parallel");
    fs::path target = inFolder(name);
    // Large enough that a write takes a while, and each saver's log its own.
    auto logOf = [](char c) {
        std::string bytes;
        // 400 lines of 61 bytes make 24400 bytes of one letter, so a mixture of the two logs or a
        // partial one matches neither.
        for (int i = 0; i < 400; ++i) {
            bytes += std::string(60, c) + "\n";
        }
        return bytes;
    };
    const std::string logs[] = {logOf('a'), logOf('b')};
    // The log exists before the first saver starts, so there is no early moment when the reader
    // could find the file missing and count that as torn.
    writeBytes(target, logs[0]);
    constexpr int savesEach = 150;
    std::vector<pid_t> savers;
    for (const std::string& log : logs) {
        // The memo takes its text, and lays it out, before the fork: a child of a process
        // with the font library's threads must not need the font library, whose locks one
        // of those threads may have held when it was copied.
        lines().clear();
        lines().addText(wide(log));
        // The result is dropped on purpose: reading the lines back is what gets the layout done
        // before the fork.
        linesOf(lines());
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < savesEach; ++i) {
                lines().save(wide(name));
            }
            // Ends the child without running the test framework's remaining code or the fixture's
            // TearDown, which would delete files still in use.
            _exit(0);
        }
        savers.push_back(child);
    }
    int reads = 0, torn = 0, running = 2;
    std::string example;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The parent reads without pause while both savers replace the file, and collects each one as
    // it ends.
    while (running > 0 && std::chrono::steady_clock::now() < deadline) {
        std::string seen = readBytes(target);
        ++reads;
        // Either whole log will do, as the order of the saves is left to chance. An empty read
        // counts as torn too.
        if (seen != logs[0] && seen != logs[1]) {
            ++torn;
            example = seen.substr(0, 80) + "... (" + std::to_string(seen.size()) + " bytes)";
        }
        for (pid_t& saver : savers) {
            int status = 0;
            // WNOHANG keeps the reader from stopping to wait for a saver.
            if (saver > 0 && waitpid(saver, &status, WNOHANG) == saver) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                // Zero marks a saver as collected, so the loop further down cannot signal a
                // process id that may by then belong to another process.
                saver = 0;
                --running;
            }
        }
    }
    // Only savers still running at the deadline are left here. They are killed and waited for
    // before TearDown removes the file they write.
    for (pid_t saver : savers) {
        if (saver > 0) {
            kill(saver, SIGKILL);
            waitpid(saver, nullptr, 0);
            ADD_FAILURE() << "a saver did not finish";
        }
    }
    EXPECT_EQ(torn, 0) << torn << " of " << reads << " reads saw no whole log, e.g. " << example;
    // Guards against an empty success: with hardly any reads, zero torn ones would mean little.
    EXPECT_GT(reads, 10);
    EXPECT_EQ(entriesStartingWith(name), (std::vector<std::string>{name}));
}

TEST_F(TextListTest, SaveOverFolderKeepsIt) {
    std::string name = uniqueName("dirtarget");
    fs::path target = inFolder(name);
    // The folder is given content, so a save that cleared the name for its log would have to
    // destroy something the test can see.
    fs::create_directories(target / "inside");
    lines().addLine(WString(u"line"));
    lines().save(wide(name));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_FALSE(fs::exists(exeFolder() / (name + ".tmp")));
}

TEST_F(TextListTest, SavingIntoAMissingFolderWritesNothing) {
    lines().addLine(WString(u"line"));
    // The backslash separates folder and file, so this names log.txt in a folder that does not
    // exist.
    std::string name = "no-such-folder-" + std::to_string(getpid()) + "\\log.txt";
    lines().save(wide(name));
    // The save does not make the missing folder.
    EXPECT_FALSE(fs::exists(exeFolder() / ("no-such-folder-" + std::to_string(getpid()))));
}

} // namespace
