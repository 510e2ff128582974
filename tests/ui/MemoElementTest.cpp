// The memo element's methods on a real multi-line edit: add at the top or the bottom,
// clear, delete a line, replace the text, load and save, and the onChange firings.
#include "UiFixture.h"

#include "platform/controls/CommonControls.h"
#include "ui/FileNames.h"
#include "ui/MemoElement.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The tests drive a memo through its static link methods and compare its line list, the files it
// writes and the events it fires. Bare file names are resolved against the folder of the running
// program, so this helper finds that folder for preparing, checking and removing files. The
// fixture makes the memo and links onChange, and each test then sets its fields, calls init() and
// turns delivery on with deliver(). Events from the preparation are cleared where a test counts
// only those of the call under test.
fs::path exeFolder() {
    return fs::canonical("/proc/self/exe").parent_path();
}

// Widens byte by byte, which is right for ASCII alone; a UTF-8 sequence would become several wrong
// characters.
std::u16string u16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

class MemoElementTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        makeForm();
        // The memo comes back with its window made but init() still to be called, so a test can
        // set the file name or caption first.
        memo = makeLogMemo();
        memo->onChange = events.link(1);
    }
    void TearDown() override {
        for (const fs::path& p : cleanup) {
            // The error code overload keeps a missing file from throwing, and remove_all also
            // takes the folders some tests create.
            std::error_code ignored;
            fs::remove_all(p, ignored);
        }
        UiTest::TearDown();
    }
    std::vector<std::u16string> lines() {
        std::vector<std::u16string> out;
        for (std::int32_t i = 0; i < memo->textList->count(); ++i) {
            out.push_back(text(memo->textList->getLine(i)));
        }
        return out;
    }
    // Takes the value by copy, so whatever the method does to it stays here. Tests that check
    // whether a value is consumed call the method directly with their own variable.
    void call(LinkHandler method, DataValue value) { method(memo, &value, 0); }
    // Returns a bare name, not a path, and creates nothing. The process id keeps runs side by side
    // apart, and the .tmp name is listed too in case a save leaves one behind.
    std::string fileIn(const char* stem) {
        std::string name = std::string("UiMemo-") + stem + "-" + std::to_string(getpid()) + ".txt";
        cleanup.push_back(exeFolder() / name);
        cleanup.push_back(exeFolder() / (name + ".tmp"));
        return name;
    }

    Recorder events;
    MemoElement* memo = nullptr;
    std::vector<fs::path> cleanup;
};

using Lines = std::vector<std::u16string>;

TEST_F(MemoElementTest, InitSetsTheScrollBars) {
    ASSERT_NE(memo->window, nullptr);
    ASSERT_NE(memo->window->handle, nullptr);
    // The element and its window share one line list, and it is already there before init().
    EXPECT_EQ(memo->textList, static_cast<MemoWindow*>(memo->window)->lines);
    memo->init();
    DWORD style = memo->window->getStyle();
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_FALSE(style & WS_HSCROLL);
    EXPECT_TRUE(style & WS_BORDER);
    EXPECT_TRUE(IsWindowVisible(memo->window->handle));
    EXPECT_EQ(text(memo->window->getText()), u"");
    // Still a multi-line box after its style word was replaced.
    memo->textList->addLine(WString(u"a"));
    memo->textList->addLine(WString(u"b"));
    // Each added line ends with a line break, so the control counts an empty third line after "a"
    // and "b". A single-line box would answer 1.
    EXPECT_EQ(SendMessageW(memo->window->handle, EM_GETLINECOUNT, 0, 0), 3);
}

TEST_F(MemoElementTest, ScrollChoiceGivesItsBars) {
    struct Row {
        std::uint8_t choice;
        DWORD bars;
    };
    // Bit 1 is the horizontal bar and bit 2 the vertical one, but only for 0 to 3. The row with
    // 255 has both bits set and still gives no bars, so the choice is not simply masked.
    const Row rows[] = {{0, 0}, {1, WS_HSCROLL}, {2, WS_VSCROLL}, {3, WS_HSCROLL | WS_VSCROLL},
                        {4, 0}, {255, 0}};
    for (const Row& row : rows) {
        MemoElement& other = *keep<MemoElement>(form->window);
        other.scrollBars = row.choice;
        other.visible = 1;
        other.init();
        EXPECT_EQ(other.window->getStyle() & (WS_HSCROLL | WS_VSCROLL), row.bars)
            << int(row.choice);
    }
}

TEST_F(MemoElementTest, AddPutsNewLinesAtTheTopOrTheBottom) {
    memo->init();
    deliver();
    call(&MemoElement::add, makeString(u"a"));
    call(&MemoElement::add, makeString(u"b"));
    EXPECT_EQ(lines(), (Lines{u"b", u"a"}));
    // The field is read at each add, so changing it after init() takes effect at once: "c" goes
    // below "a" while the earlier lines stay.
    memo->insertAtTop = 0;
    call(&MemoElement::add, makeString(u"c"));
    // An empty string is a line of its own and not a call without data, so the list grows to four.
    call(&MemoElement::add, makeString(u""));
    EXPECT_EQ(lines(), (Lines{u"b", u"a", u"c", u""}));
    EXPECT_GE(events.fired.size(), 4u) << "at least one change per add";
}

TEST_F(MemoElementTest, AddConsumesUnlessSourced) {
    memo->init();
    deliver();
    DataValue seven = makeInteger(7);
    MemoElement::add(memo, &seven, 0);
    EXPECT_EQ(lines(), (Lines{u"7"}));
    // The integer was turned into the line "7" and taken over, so the caller is left with None.
    EXPECT_EQ(seven.kind, ValueKind::None);

    Provider source;
    source.answer = makeString(u"linked");
    memo->textSource = source.link();
    DataValue incoming = makeString(u"ignored");
    // With a source linked, its answer becomes the new line and the incoming value stays with the
    // caller, still a string.
    MemoElement::add(memo, &incoming, 0);
    EXPECT_EQ(lines(), (Lines{u"linked", u"7"}));
    EXPECT_EQ(incoming.kind, ValueKind::String);
}

TEST_F(MemoElementTest, ClearEmptiesAndFiresWhateverArrives) {
    memo->init();
    deliver();
    call(&MemoElement::add, makeString(u"a"));
    // Drops the event of the add, so that what is found below can come only from the clear.
    events.fired.clear();
    DataValue untouched = makeInteger(3);
    MemoElement::clear(memo, &untouched, 0);
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(events.fired.empty());
    EXPECT_EQ(events.fired.back().kind, ValueKind::None);
    EXPECT_EQ(untouched.kind, ValueKind::Integer);
}

TEST_F(MemoElementTest, DeleteLineIgnoresOutside) {
    memo->init();
    memo->insertAtTop = 0;
    deliver();
    for (const char16_t* s : {u"a", u"b", u"c"}) {
        call(&MemoElement::add, makeString(s));
    }
    DataValue real;
    setReal(&real, 1.7f);
    call(&MemoElement::deleteLine, real);
    EXPECT_EQ(lines(), (Lines{u"a", u"c"}));

    events.fired.clear();
    call(&MemoElement::deleteLine, DataValue());
    call(&MemoElement::deleteLine, makeString(u""));
    call(&MemoElement::deleteLine, makeInteger(2));
    call(&MemoElement::deleteLine, makeInteger(-1));
    EXPECT_EQ(lines(), (Lines{u"a", u"c"}));
    EXPECT_TRUE(events.fired.empty()) << "nothing deleted, nothing fired";
}

TEST_F(MemoElementTest, SetTextReplacesLines) {
    memo->init();
    deliver();
    call(&MemoElement::add, makeString(u"old"));
    // One string with a line break in it becomes two lines, and the old line is replaced, not
    // added to.
    call(&MemoElement::setText, makeString(u"a\r\nb"));
    EXPECT_EQ(lines(), (Lines{u"a", u"b"}));
    call(&MemoElement::setText, makeInteger(12));
    EXPECT_EQ(lines(), (Lines{u"12"}));
}

TEST_F(MemoElementTest, SaveWritesNamedFile) {
    std::string name = fileIn("save");
    memo->fileName.assign(u16(name).c_str());
    memo->init();
    deliver();
    call(&MemoElement::add, makeString(u"first"));
    call(&MemoElement::add, makeString(u"second"));
    events.fired.clear();
    // The memo has its own file name, so this one must be left alone: it is not consumed, and no
    // file of that name appears.
    DataValue incoming = makeString(u"other-name.txt");
    MemoElement::save(memo, &incoming, 0);
    std::ifstream in(exeFolder() / name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The lines are written from the top down, so the newer one comes first, and each ends in a
    // single line feed, the last one included. The file is read in binary mode so that the bytes
    // are compared as they are.
    EXPECT_EQ(bytes, "second\nfirst\n");
    EXPECT_TRUE(events.fired.empty()) << "save fires nothing";
    EXPECT_EQ(incoming.kind, ValueKind::String) << "a non-empty file name wins";
    EXPECT_FALSE(fs::exists(exeFolder() / "other-name.txt"));
}

TEST_F(MemoElementTest, LogRoundTripsWhateverTheCurrentFolder) {
    fs::path target = exeFolder() / "PingLog.txt";
    cleanup.push_back(target);
    cleanup.push_back(exeFolder() / "PingLog.txt.tmp");
    fs::path elsewhere = fs::temp_directory_path() / ("UiMemo-cwd-" + std::to_string(getpid()));
    fs::create_directories(elsewhere);
    cleanup.push_back(elsewhere);
    memo->fileName.assign(u"PingLog.txt");
    memo->insertAtTop = 0;
    memo->init();
    deliver();
    // The second line is empty, and the third needs two, three and four bytes in UTF-8. Its last
    // character is a surrogate pair in memory and must become one four-byte sequence, not two of
    // three bytes.
    const Lines original = {u" Packs: sent[4] recieved[4] lost[0]", u"",
                            u"h\u00e9 \u2713 \U0001F600"};
    for (const std::u16string& line : original) {
        call(&MemoElement::add, makeString(line.c_str()));
    }

    fs::path previous = fs::current_path();
    // Save and load both run with another current folder, so a name resolved against it would put
    // the file there, which is checked below.
    fs::current_path(elsewhere);
    call(&MemoElement::save, DataValue());
    call(&MemoElement::clear, DataValue());
    call(&MemoElement::load, DataValue());
    // Put back before the clean-up, which removes the folder that was current.
    fs::current_path(previous);

    std::ifstream in(target, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes,
              " Packs: sent[4] recieved[4] lost[0]\n\nh\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80\n");
    EXPECT_FALSE(fs::exists(elsewhere / "PingLog.txt"));
    EXPECT_FALSE(fs::exists(exeFolder() / "PingLog.txt.tmp"));
    EXPECT_EQ(lines(), original);
}

TEST_F(MemoElementTest, SaveAndLoadTakeTheNameFromTheLinkFirst) {
    std::string name = fileIn("linked");
    Provider source;
    source.answer = makeString(u16(name).c_str());
    // A decoy: the linked source must win over this name for both calls.
    memo->fileName.assign(u"not-this-one.txt");
    memo->fileNameSource = source.link();
    memo->init();
    deliver();
    call(&MemoElement::add, makeString(u"line"));
    call(&MemoElement::save, DataValue());
    EXPECT_TRUE(fs::exists(exeFolder() / name));
    call(&MemoElement::clear, DataValue());
    call(&MemoElement::load, DataValue());
    EXPECT_EQ(lines(), (Lines{u"line"}));
    // The source is asked once by the save and once by the load, so the name is fetched anew each
    // time and not kept.
    EXPECT_EQ(source.asked, 2);
}

TEST_F(MemoElementTest, LoadReplacesAndFires) {
    std::string name = fileIn("load");
    {
        // The inner block closes the stream, so the bytes are in the file before the load opens
        // it.
        std::ofstream out(exeFolder() / name, std::ios::binary);
        out << "x\ny\n";
    }
    memo->init();
    deliver();
    call(&MemoElement::add, makeString(u"before"));
    events.fired.clear();
    call(&MemoElement::load, makeString(u16(name).c_str()));
    // "before" is gone, so a load replaces the lines. The line feed after "y" ends that line and
    // does not start an empty third one.
    EXPECT_EQ(lines(), (Lines{u"x", u"y"}));
    EXPECT_FALSE(events.fired.empty());
}

TEST_F(MemoElementTest, LoadFindsNamesOutside) {
    fs::path outside =
        fs::temp_directory_path() / ("UiMemo-outside-" + std::to_string(getpid()) + ".txt");
    cleanup.push_back(outside);
    {
        std::ofstream out(outside, std::ios::binary);
        out << "from outside\n";
    }
    memo->init();
    deliver();
    // A full path to a file in the temporary folder is accepted as it stands, although it lies
    // outside the program's folder.
    call(&MemoElement::load, makeString(u16(outside.string()).c_str()));
    EXPECT_EQ(lines(), (Lines{u"from outside"}));
}

TEST_F(MemoElementTest, UnreadableLoadKeepsLines) {
    std::string folderName = fileIn("folder");
    fs::create_directories(exeFolder() / folderName);
    memo->init();
    deliver();
    call(&MemoElement::add, makeString(u"kept"));
    events.fired.clear();
    call(&MemoElement::load, makeString(u"no-such-log-anywhere.txt"));
    // The folder exists, so the name is found but cannot be read as a file. The old lines must
    // survive both this and the missing name, which means they may not be cleared before the read
    // has worked.
    call(&MemoElement::load, makeString(u16(folderName).c_str()));
    EXPECT_EQ(lines(), (Lines{u"kept"}));
    EXPECT_TRUE(events.fired.empty());
}

TEST_F(MemoElementTest, TypingFiresOnChange) {
    memo->init();
    deliver();
    SetFocus(memo->window->handle);
    events.fired.clear();
    SendMessageW(memo->window->handle, WM_CHAR, 'k', 0);
    EXPECT_EQ(lines(), (Lines{u"k"}));
    ASSERT_EQ(events.fired.size(), 1u);
    // The memo's change event carries no data, unlike the edit element's, which passes its text.
    EXPECT_EQ(events.fired[0].kind, ValueKind::None);
}

TEST_F(MemoElementTest, ChangesDuringInitReachNobody) {
    // The caption supplies the starting lines, and the line break at its end adds no empty second
    // line.
    memo->caption.assign(u"initial\r\n");
    memo->init();
    EXPECT_EQ(lines(), (Lines{u"initial"}));
    // The link has been in place since the set-up, so it is delivery not yet being on that keeps
    // this change from the recorder.
    EXPECT_TRUE(events.fired.empty());
}

} // namespace
