// Lines inserted at the top of a multi-line edit move the rows below instead of drawing
// them again: the picture afterwards is what a full repaint draws, with the caret and a
// selection wherever they are, and only the new rows are drawn.
#include "EditFixture.h"

#include "platform/window/DisplayBackend.h"

#include <cstring>

namespace {

struct PushCase {
    const char* name;
    bool focused;
    int selectFrom, selectTo; // where the caret (and selection) stand before the insertion
    const char16_t* inserted;
    std::size_t newRows; // 0: the rows are drawn again rather than moved
};

const PushCase pushCases[] = {
    {"one line at the top", false, 0, 0, u"new line\r\n", 1},
    {"two lines at the top, caret shown", true, 0, 0, u"one\r\ntwo\r\n", 2},
    {"at the start of the second line", true, 7, 7, u"between\r\n", 1},
    {"over a selection", true, 0, 3, u"over\r\n", 0},
    {"in the middle of a line", true, 2, 2, u"mid\r\n", 0},
    {"without a line break", false, 0, 0, u"head ", 0},
};

std::vector<unsigned char> pixelsOf(cairo_surface_t* image) {
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(image) *
                                                       cairo_image_surface_get_height(image));
}

class EditRowPushTest : public EditFixture {};

TEST_F(EditRowPushTest, InsertDrawsOnlyNewRows) {
    for (const PushCase& c : pushCases) {
        SCOPED_TRACE(c.name);
        HWND edit =
            create(u"EDIT", u"", WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE, 4, 4, 150, 90);
        SetWindowTextW(edit, u"first\r\nsecond\r\nthird\r\nfourth\r\nfifth\r\nsixth\r\nseventh");
        if (c.focused) {
            SetFocus(edit);
        }
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.selectFrom), c.selectTo);
        pump();
        std::vector<DrawnText> drawn;
        setDrawnTextHook([&](const DrawnText& t) { drawn.push_back(t); });
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(c.inserted));
        pump();
        setDrawnTextHook({});
        std::vector<unsigned char> pushed = pixelsOf(backingImage(parent));

        InvalidateRect(edit, nullptr, TRUE);
        UpdateWindow(edit);
        EXPECT_TRUE(pushed == pixelsOf(backingImage(parent))) << "differs from a full repaint";
        // Pushed, only the new rows are drawn, with the row on each side of them and the
        // one under that (a glyph may reach past its row); otherwise every row shown is.
        std::size_t shown = 6;
        if (c.newRows > 0) {
            EXPECT_LE(drawn.size(), c.newRows + 3);
        } else {
            EXPECT_GE(drawn.size(), shown);
        }
        DestroyWindow(edit);
    }
}

} // namespace

namespace {

// The log adds a burst of lines between two frames: the rows move once, by all of them,
// and only the new ones are drawn, while the line messages see every line at once.
TEST_F(EditRowPushTest, ABurstMovesTheRowsOnceAtTheNextPaint) {
    HWND edit =
        create(u"EDIT", u"", WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE, 4, 4, 150, 90);
    SetWindowTextW(edit, u"first\r\nsecond\r\nthird\r\nfourth\r\nfifth\r\nsixth\r\nseventh");
    pump();
    std::vector<DrawnText> drawn;
    setDrawnTextHook([&](const DrawnText& t) { drawn.push_back(t); });
    for (const char16_t* line : {u"one\r\n", u"two\r\n", u"three\r\n"}) {
        SendMessageW(edit, EM_SETSEL, 0, 0);
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line));
    }
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 10);
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 3, 0), 17); // "first" after the three
    pump();
    setDrawnTextHook({});
    EXPECT_LE(drawn.size(), 3u + 3u);
    std::vector<unsigned char> pushed = pixelsOf(backingImage(parent));
    SCROLLINFO bar{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(edit, SB_VERT, &bar);
    EXPECT_EQ(bar.nMax, 9);

    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    EXPECT_TRUE(pushed == pixelsOf(backingImage(parent))) << "differs from a full repaint";
    DestroyWindow(edit);
}

} // namespace

namespace {

// The row that a burst's first line found serves its later lines until the view follows;
// a border given in between, without a message, is still seen: in a box too low for a
// row inside a border the view then follows at once. The bar shows when it followed.
// A frame that falls due between the lines makes the view follow anyway (a slow build on
// a busy machine); such an attempt shows nothing and is made again.
TEST_F(EditRowPushTest, ABorderGivenInABurstIsSeen) {
    int barWithout = -1, barWithBorder = -1;
    for (int attempt = 0; attempt < 20 && barWithout != 0; ++attempt) {
        HWND edit = create(u"EDIT", u"", WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 4, 4, 150, 3);
        pump();
        auto barMax = [&] {
            SCROLLINFO bar{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
            GetScrollInfo(edit, SB_VERT, &bar);
            return bar.nMax;
        };
        auto addLine = [&] {
            SendMessageW(edit, EM_SETSEL, 0, 0);
            SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"line\r\n"));
        };
        addLine();
        addLine();
        barWithout = barMax();
        SetWindowLongW(edit, GWL_STYLE, GetWindowLongW(edit, GWL_STYLE) | WS_BORDER);
        addLine();
        barWithBorder = barMax();
        DestroyWindow(edit);
    }
    ASSERT_EQ(barWithout, 0) << "without a border the row shows: the view waits for the frame";
    EXPECT_EQ(barWithBorder, 3) << "inside the border no row shows: the view follows at once";
}

} // namespace
