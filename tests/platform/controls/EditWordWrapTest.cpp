// Word wrapping in a multi-line edit without horizontal scrolling, as the ping log is:
// what is drawn on each row, the scroll bar, the caret keys and the mouse follow the
// wrapped rows, while the line messages still answer about the CR LF lines.
#include "EditFixture.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Longer than a row of the log in its font (the error line itself now fits in one).
const std::u16string unreachable = u" Destination Host Unreachable (code#3), the host said nothing";
const std::u16string reply = u" 127.0.0.1: size=32 time=0";

class EditWordWrapTest : public EditFixture {
  protected:
    // The log where the main window puts it, in its font.
    void SetUp() override {
        EditFixture::SetUp();
        font = makeFont(u"MS Sans Serif", 14, 5, 1); // size 8
        log = create(WC_EDITW, u"", ES_MULTILINE | WS_VSCROLL | WS_BORDER, 3, 2, 212, 92, 5);
        SendMessageW(log, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    void TearDown() override {
        EditFixture::TearDown();
        DeleteObject(font);
    }

    // As the memo adds a line: at the top.
    void addAtTop(const std::u16string& line) {
        SendMessageW(log, EM_SETSEL, 0, 0);
        std::u16string withEnd = line + u"\r\n";
        SendMessageW(log, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(withEnd.c_str()));
    }

    // The texts the log draws when it is painted again, top to bottom.
    std::vector<DrawnText> repaint() { return drawnOnRepaint(log); }

    int widthOf(const std::u16string& text) {
        HDC dc = GetDC(log);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        return size.cx;
    }

    int rowHeight() {
        HDC dc = GetDC(log);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        return tm.tmHeight;
    }

    // The bar follows the text once a frame, as the view does.
    SCROLLINFO bar() {
        pump();
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(log, SB_VERT, &info);
        return info;
    }

    DWORD caret() { return selection(log).second; }

    HFONT font = nullptr;
    HWND log = nullptr;
};

TEST_F(EditWordWrapTest, LongLineWrapsAtASpace) {
    addAtTop(reply);
    addAtTop(unreachable);
    RECT client{};
    GetClientRect(log, &client);
    ASSERT_GT(widthOf(unreachable), client.right - 3) << "the line must not fit for this test";
    std::vector<DrawnText> drawn = repaint();
    // Two rows for the long line, each inside the text area, then the reply's row.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].text + drawn[1].text, unreachable);
    EXPECT_EQ(drawn[0].text.back(), u' ');
    EXPECT_EQ(drawn[1].text.substr(drawn[1].text.size() - 7), u"nothing");
    EXPECT_EQ(drawn[2].text, reply);
    EXPECT_EQ(drawn[1].position.y - drawn[0].position.y, rowHeight());
    EXPECT_EQ(drawn[1].position.x, drawn[0].position.x);
    EXPECT_LE(drawn[1].position.x + widthOf(drawn[1].text), client.right);
    EXPECT_LE(drawn[0].position.x + widthOf(drawn[0].text.substr(0, drawn[0].text.size() - 1)),
              client.right);
    // The scroll bar counts rows: four, the empty one after the last line end included.
    EXPECT_EQ(bar().nMax, 3);
    // The line messages answer about the CR LF lines: the long line is still one line.
    EXPECT_EQ(SendMessageW(log, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(log, EM_LINELENGTH, 0, 0), static_cast<LRESULT>(unreachable.size()));
    EXPECT_EQ(SendMessageW(log, EM_LINEINDEX, 1, 0), static_cast<LRESULT>(unreachable.size() + 2));
    std::vector<char16_t> buffer(64, u'#');
    buffer[0] = 64;
    LRESULT n = SendMessageW(log, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer.data()));
    EXPECT_EQ(std::u16string(buffer.data(), static_cast<std::size_t>(n)), unreachable);
    EXPECT_EQ(SendMessageW(log, EM_LINEFROMCHAR, drawn[0].text.size() + 1, 0), 0);
    const char* dir = std::getenv("TOLVAN_PNG_DIR");
    display->savePng(parent, std::string(dir ? dir : ".") + "/wrapped-log.png");
}

TEST_F(EditWordWrapTest, TheCaretTheKeysAndTheMouseFollowTheRows) {
    addAtTop(reply);
    addAtTop(unreachable);
    std::vector<DrawnText> drawn = repaint();
    ASSERT_EQ(drawn.size(), 3u);
    const DWORD wrapAt = static_cast<DWORD>(drawn[0].text.size()); // where row 1 starts
    const int rowX = drawn[0].position.x;
    const int row0 = drawn[0].position.y, height = rowHeight();
    RECT client{};
    GetClientRect(log, &client);
    POINT at{0, 0};
    ClientToScreen(log, &at);
    ScreenToClient(parent, &at);
    auto clickRow = [&](int x, int row) {
        display->click(at.x + x, at.y + row0 + row * height + height / 2);
        pump();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        DWORD caret;
    };
    const Step steps[] = {
        {"a click at the start of the second row", [&] { clickRow(rowX, 1); }, wrapAt},
        {"Home stays on the row", [&] { display->key(VK_HOME), pump(); }, wrapAt},
        {"Up goes to the first row", [&] { display->key(VK_UP), pump(); }, 0},
        // End stops before the space the row wraps at, so the caret stays on the row.
        {"End on the first row", [&] { display->key(VK_END), pump(); }, wrapAt - 1},
        {"Down goes to the second row", [&] { display->key(VK_DOWN), pump(); }, 0xFFFF},
        {"End on the second row ends the line", [&] { display->key(VK_END), pump(); },
         static_cast<DWORD>(unreachable.size())},
        {"Down goes to the reply's line", [&] { display->key(VK_DOWN), pump(); }, 0xFFFE},
        {"a click past the end of the first row", [&] { clickRow(client.right - 2, 0); },
         wrapAt - 1},
        {"a click on the third row lands on the reply", [&] { clickRow(rowX, 2); },
         static_cast<DWORD>(unreachable.size() + 2)},
    };
    for (const Step& step : steps) {
        step.act();
        DWORD now = caret();
        if (step.caret == 0xFFFF) { // somewhere on the second row
            EXPECT_GE(now, wrapAt) << step.what;
            EXPECT_LE(now, unreachable.size()) << step.what;
        } else if (step.caret == 0xFFFE) { // somewhere on the reply's line
            EXPECT_GE(now, unreachable.size() + 2) << step.what;
            EXPECT_LE(now, unreachable.size() + 2 + reply.size()) << step.what;
        } else {
            EXPECT_EQ(now, step.caret) << step.what;
        }
    }
}

TEST_F(EditWordWrapTest, RowsFollowTheWidthTheStyleAndTheLog) {
    addAtTop(unreachable);
    EXPECT_EQ(bar().nMax, 2); // the line in two rows, and the empty last line
    // A log that grows at the top keeps its count of rows.
    for (int i = 0; i < 20; ++i) {
        addAtTop(i % 2 ? reply : unreachable);
    }
    EXPECT_EQ(bar().nMax, 2 + 10 * 2 + 10);
    // Wide enough for every line: one row each.
    SetWindowPos(log, nullptr, 0, 0, 400, 92, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    EXPECT_EQ(bar().nMax, 21);
    SetWindowPos(log, nullptr, 0, 0, 212, 92, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    EXPECT_EQ(bar().nMax, 32);
    // Scrolling sideways is the other choice: no wrapping, a row a line.
    SetWindowLongW(log, GWL_STYLE, GetWindowLongW(log, GWL_STYLE) | ES_AUTOHSCROLL);
    InvalidateRect(log, nullptr, TRUE);
    pump();
    EXPECT_EQ(bar().nMax, 21);
    SendMessageW(log, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessageW(log, EM_GETFIRSTVISIBLELINE, 0, 0),
              22 - static_cast<LRESULT>(bar().nPage));
}

} // namespace
