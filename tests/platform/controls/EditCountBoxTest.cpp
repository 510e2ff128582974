// The narrow bordered edit box of the main window (20 by 20 pixels, with its arrows
// beside it), drawn headless and read back pixel by pixel: two digits must show whole,
// in the same place, whether they were typed or set by the program as the arrows do.
#include "EditFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class EditCountBoxTest : public EditFixture {
  protected:
    // The count box and its arrows where the main window puts them, in the box's font,
    // and below them a wide box in the same font that clips nothing.
    void SetUp() override {
        EditFixture::SetUp();
        font = makeFont(u"MS Sans Serif", 16, 6, 1); // size 10
        box = create(WC_EDITW, u"4", ES_AUTOHSCROLL | WS_BORDER, 5, 96, 20, 20, 32);
        create(UPDOWN_CLASSW, nullptr, 0, 24, 96, 12, 20, 13);
        wide = create(WC_EDITW, u"", ES_AUTOHSCROLL | WS_BORDER, 5, 130, 100, 20, 33);
        for (HWND edit : {box, wide}) {
            SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
    }
    void TearDown() override {
        EditFixture::TearDown();
        DeleteObject(font);
    }

    // The pixels of an edit's client area up to a width, row by row, with the focus
    // elsewhere (no caret).
    std::vector<COLORREF> clientPixels(HWND edit, int width) {
        SetFocus(parent);
        pump();
        RECT r{};
        GetClientRect(edit, &r);
        std::vector<COLORREF> out;
        for (int y = 0; y < r.bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                out.push_back(pixel(edit, x, y));
            }
        }
        return out;
    }

    // The first and past the last client column inside the sunken edge where a pixel
    // differs from the background (text is smoothed, so its ink is any shade).
    std::pair<int, int> inkSpan(HWND edit) {
        SetFocus(parent);
        pump();
        RECT r{};
        GetClientRect(edit, &r);
        std::pair<int, int> span{r.right, 0};
        for (int x = 1; x < r.right; ++x) {
            for (int y = 1; y < r.bottom; ++y) {
                if (pixel(edit, x, y) != GetSysColor(COLOR_WINDOW)) {
                    span = {std::min(span.first, x), std::max(span.second, x + 1)};
                }
            }
        }
        return span;
    }

    void typeOver(const std::u16string& text) {
        display->click(15, 106);
        pump();
        SendMessageW(box, EM_SETSEL, 0, -1);
        display->type(text);
        pump();
    }

    HFONT font = nullptr;
    HWND box = nullptr;
    HWND wide = nullptr;
};

TEST_F(EditCountBoxTest, TwoDigitsShowWholeWhetherTypedOrSet) {
    RECT client{};
    GetClientRect(box, &client);
    for (const char16_t* count : {u"15", u"99", u"10", u"47", u"88"}) {
        std::u16string digits = count;
        SCOPED_TRACE(std::string(digits.begin(), digits.end()));
        for (HWND edit : {box, wide}) { // as the arrows set it
            SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(count));
        }
        // All the ink the wide box shows lies inside the count box, off its sunken edge,
        // and the count box shows it pixel for pixel.
        auto [first, last] = inkSpan(wide);
        EXPECT_GE(first, 2);
        EXPECT_LE(last, client.right);
        std::vector<COLORREF> set = clientPixels(box, client.right);
        EXPECT_EQ(set, clientPixels(wide, client.right)) << "the count box clips or moves it";
        typeOver(digits);
        ASSERT_EQ(SendMessageW(box, WM_GETTEXTLENGTH, 0, 0), 2);
        EXPECT_EQ(clientPixels(box, client.right), set) << "typed and set show the same";
    }
    const char* dir = std::getenv("TOLVAN_PNG_DIR");
    display->savePng(parent, std::string(dir ? dir : ".") + "/count-box.png");
}

} // namespace
