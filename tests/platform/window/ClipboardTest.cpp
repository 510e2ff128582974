// The process clipboard when the display has none.
#include "tests/platform/window/WindowTestSupport.h"

#include "platform/core/CoreServices.h"

#include <cstring>

namespace {

// Takes a text through the clipboard, checking at each stage which calls are refused while it is
// closed or already open. Blocks from textBlock include the terminating zero; one that
// SetClipboardData refuses is freed by the test, one it accepts is not.
HANDLE textBlock(const std::u16string& text) {
    std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HLOCAL block = LocalAlloc(LMEM_FIXED, bytes);
    std::memcpy(block, text.c_str(), bytes);
    return block;
}

} // namespace

TEST_F(WindowTest, ClipboardCarriesUnicodeTextWhileOpen) {
    HWND top = makeTop();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    HANDLE early = textBlock(u"x");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, early), nullptr); // not open
    LocalFree(early);
    ASSERT_TRUE(OpenClipboard(top));
    // A second open fails even for the window that holds the clipboard.
    EXPECT_FALSE(OpenClipboard(top));
    EXPECT_TRUE(EmptyClipboard());
    HANDLE given = textBlock(u"127.0.0.1");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, given), given);
    HANDLE other = textBlock(u"y");
    EXPECT_EQ(SetClipboardData(CF_TEXT, other), nullptr); // refused: still the caller's
    LocalFree(other);
    EXPECT_TRUE(CloseClipboard());
    // Asking for a format works while closed, unlike fetching the data.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr); // closed
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto text = static_cast<const char16_t*>(GetClipboardData(CF_UNICODETEXT));
    ASSERT_NE(text, nullptr);
    // The text is compared before EmptyClipboard, as the block belongs to the clipboard and may go
    // with it.
    EXPECT_EQ(std::u16string(text), u"127.0.0.1");
    EmptyClipboard();
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    CloseClipboard();
}
