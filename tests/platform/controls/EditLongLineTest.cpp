// A word-wrapping edit holding a text of a megabyte in one line: every edit measures and
// draws that line again, and what the font keeps for it stays within a fixed bound, as
// does the process's memory, over hundreds of edits. The rows shown are those of the
// whole line, measured in pieces.
#include "EditFixture.h"

#include "platform/gdi/FontFace.h"

#include <fstream>
#include <string>

namespace {

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Each edit measures the whole line again (without laying out the pieces it did not
// touch); under the sanitizers that pass is some twenty times slower, so fewer edits.
#if defined(__SANITIZE_ADDRESS__)
constexpr int edits = 60;
#else
constexpr int edits = 500;
#endif
constexpr std::size_t keptBound = 8u << 20; // what one face may keep: layouts and widths
constexpr long growthBoundKb = 64 * 1024;   // a layout of the whole line held 100 MB

class EditLongLineTest : public EditFixture {};

TEST_F(EditLongLineTest, MegabyteLineBoundsFontMemory) {
    LOGFONTW spec{};
    spec.lfHeight = 14;
    std::copy_n(u"MS Sans Serif", 13, spec.lfFaceName);
    HFONT font = CreateFontIndirectW(&spec);
    HWND edit =
        create(u"EDIT", u"", WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE, 4, 4, 212, 92);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    std::u16string words;
    for (int i = 0; words.size() < 1000000; ++i) {
        words += u"reply " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"bc ";
    }
    SetWindowTextW(edit, words.c_str());
    pump();
    SCROLLINFO bar{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(edit, SB_VERT, &bar);
    EXPECT_GT(bar.nMax, 10000) << "the line wraps into rows along all of its length";

    std::shared_ptr<const FontFace> face = FontFace::shared(spec);
    long before = 0;
    for (int i = 0; i < edits; ++i) {
        // Typing and deleting near the top, where the rows are in view.
        SendMessageW(edit, EM_SETSEL, 40 + i % 7, 40 + i % 7);
        if (i % 2 == 0) {
            SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"x"));
        } else {
            SendMessageW(edit, EM_SETSEL, 40 + i % 7, 41 + i % 7);
            SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u""));
        }
        pump();
        ASSERT_LE(face->keptBytes(), keptBound) << "after edit " << i;
        if (i == 10) {
            before = residentKilobytes();
        }
    }
    EXPECT_LT(residentKilobytes() - before, growthBoundKb);
    EXPECT_EQ(static_cast<std::size_t>(GetWindowTextLengthW(edit)), words.size());
    DestroyWindow(edit);
    DeleteObject(font);
}

} // namespace
