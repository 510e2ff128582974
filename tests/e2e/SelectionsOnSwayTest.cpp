// The program's selections under sway, traded with wl-copy and wl-paste as another
// program: text selected in the host box is PRIMARY, Ctrl+C puts it on the clipboard,
// the clipboard comes in with Ctrl+V, and lines given as PRIMARY come into the log at a
// middle click and go out again with LF line ends, as they came.
#include "tests/app/ControlSpots.h"
#include "tests/e2e/ProgramOnSway.h"

namespace {

class SelectionsOnSway : public ProgramOnSway {
  protected:
    void SetUp() override {
        ProgramOnSway::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_TRUE(programOnPath("wl-copy")) << "wl-clipboard is needed";
        }
    }

    // What another program reads of the selection ("--primary" for PRIMARY).
    std::string paste(const std::vector<std::string>& options = {}) {
        std::vector<std::string> argv{"wl-paste", "--no-newline"};
        argv.insert(argv.end(), options.begin(), options.end());
        std::string text;
        server_->runClient(argv, text, 3000);
        return text;
    }

    // Another program's selection, served while the test runs.
    void offer(const std::string& text, const std::vector<std::string>& options = {}) {
        std::vector<std::string> argv{"wl-copy", "--foreground"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(text);
        copier_ = std::make_unique<ChildProcess>(argv, server_->clientEnvironment(), "", "");
        ASSERT_TRUE(eventually([&] { return paste(options) == text; }, 3000));
    }

    void ctrl(const std::string& key) { ASSERT_TRUE(server_->wtype(keyboardChord("ctrl", key))); }

    void TearDown() override {
        copier_.reset();
        ProgramOnSway::TearDown();
    }

    std::unique_ptr<ChildProcess> copier_;
};

TEST_F(SelectionsOnSway, HostPrimaryCopyAndPaste) {
    clickAt(spot::hostX, spot::hostY);
    type("127.0.0.1");
    ctrl("a");
    EXPECT_TRUE(eventually([&] { return paste({"--primary"}) == "127.0.0.1"; }, 3000))
        << paste({"--primary"});
    ctrl("c");
    EXPECT_TRUE(eventually([&] { return paste() == "127.0.0.1"; }, 3000)) << paste();

    offer("10.9.8.7");
    clickAt(spot::hostX, spot::hostY); // a tap empties the host box
    ctrl("v");
    // The paste reads the other program's pipe, which a loaded machine may answer late:
    // the box is selected again until it holds the pasted text.
    EXPECT_TRUE(eventually(
        [&] {
            ctrl("a");
            return paste({"--primary"}) == "10.9.8.7";
        },
        3000))
        << paste({"--primary"});
    EXPECT_EQ(endAfter([&] { closeRequest(); }).code, 0) << errors();
}

TEST_F(SelectionsOnSway, PrimaryLinesInAndOut) {
    const std::string given = "line 0\nline 1\nline 2";
    offer(given, {"--primary"});
    clickAt(spot::logX, spot::logY, 2); // into the log, at the click
    clickAt(spot::hostX, spot::hostY);  // the host box takes the focus ...
    clickAt(spot::logX, spot::logY);    // ... and the log, tapped, saves itself
    std::vector<std::string> saved;
    ASSERT_TRUE(
        eventually([&] { return (saved = lines(readFile(savedLogPath()))).size() >= 3; }, 5000))
        << readFile(savedLogPath()) << errors();
    EXPECT_EQ(saved[0], "line 0");
    EXPECT_EQ(saved[2], "line 2");

    copier_.reset(); // the log's own selection from here on
    ctrl("a");
    EXPECT_TRUE(eventually([&] { return paste({"--primary"}).find(given) == 0; }, 3000))
        << paste({"--primary"});
    EXPECT_EQ(paste({"--primary"}).find('\r'), std::string::npos);
    EXPECT_EQ(endAfter([&] { closeRequest(); }).code, 0) << errors();
}

} // namespace
