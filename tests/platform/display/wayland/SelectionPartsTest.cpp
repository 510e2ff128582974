// The selections' parts that need no compositor: which offered type is read and how its
// bytes become text, and the bounded read of another program's pipe.
#include "platform/display/wayland/selection/PipeReading.h"
#include "platform/display/wayland/selection/SelectionTypes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Checks the choice of text type, the conversion between bytes and UTF-16, and the pipe read with
// its size bound and deadline. The first two are plain calls on literals; the pipe tests share a
// fixture whose write end a test may close early to signal the end of the data.
TEST(SelectionTypes, TheBestTextTypeOfferedIsRead) {
    struct Row {
        std::vector<std::string> offered;
        std::string read;
    };
    const Row rows[] = {
        {{"STRING", "text/plain", "text/plain;charset=utf-8"}, "text/plain;charset=utf-8"},
        {{"text/plain;charset=UTF-8"}, "text/plain;charset=UTF-8"}, // as the offer spells it
        {{"image/png", "TEXT", "UTF8_STRING"}, "UTF8_STRING"},
        {{"STRING"}, "STRING"},
        {{"image/png", "text/html", "text/uri-list"}, ""},
        {{}, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(preferredTextType(row.offered), row.read) << row.offered.size() << " offered";
    }
}

TEST(SelectionTypes, StringIsLatin1AndEveryOtherTypeUtf8) {
    // The e acute fits Latin-1 as one byte, the euro sign does not and becomes a question mark.
    EXPECT_EQ(selectionBytes("STRING", u"caf\u00e9 \u20ac"), "caf\xe9 ?");
    EXPECT_EQ(selectionBytes("TEXT", u"caf\u00e9"), "caf\xc3\xa9");
    EXPECT_EQ(selectionText("STRING", "caf\xe9"), u"caf\u00e9");
    EXPECT_EQ(selectionText("text/plain", "caf\xc3\xa9"), u"caf\u00e9");
    // 0xFF can never occur in UTF-8; it becomes U+FFFD and the text before it is kept.
    EXPECT_EQ(selectionText("text/plain", "bad \xff"), u"bad \ufffd");
}

class PipeRead : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0); }
    void TearDown() override {
        close(fds[0]);
        // closeWriter() leaves -1 here, so the descriptor is not closed twice.
        if (fds[1] >= 0) {
            close(fds[1]);
        }
    }
    void write(const std::string& bytes) {
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void closeWriter() {
        close(fds[1]);
        fds[1] = -1;
    }
    int fds[2] = {-1, -1};
};

TEST_F(PipeRead, AllUntilTheWriterCloses) {
    // Nobody reads yet: the bytes wait in the pipe's buffer, which has ample room for them.
    write("first ");
    write("second");
    closeWriter();
    std::string bytes;
    EXPECT_TRUE(readWholePipe(fds[0], Clock::now() + std::chrono::seconds(1), 100, bytes));
    EXPECT_EQ(bytes, "first second");
}

TEST_F(PipeRead, MoreThanTheBoundFails) {
    // One byte over the bound of 100. The writer is closed, so the failure comes from the size and
    // not from the deadline.
    write(std::string(101, 'x'));
    closeWriter();
    std::string bytes;
    EXPECT_FALSE(readWholePipe(fds[0], Clock::now() + std::chrono::seconds(1), 100, bytes));
}

TEST_F(PipeRead, AWriterThatNeverClosesFailsAtTheDeadline) {
    write("half a text");
    std::string bytes;
    // Taken before the deadline is built from it, so a read that gives up early shows as less than
    // 100 ms.
    const auto start = Clock::now();
    // The write end stays open until TearDown, so the eleven bytes are never followed by an end of
    // file.
    EXPECT_FALSE(readWholePipe(fds[0], start + std::chrono::milliseconds(100), 100, bytes));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(100));
    EXPECT_LT(waited, std::chrono::seconds(2));
}

} // namespace
