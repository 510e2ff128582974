// The recording parent and the pump shared by the control tests.
#include "ControlFixture.h"

#include "platform/controls/SystemControls.h"
#include "platform/window/DisplayBackend.h"

#include <memory>

// Static because the window procedure below is a plain function with no fixture to reach. They
// outlive each test, so SetUp empties them again.
HBRUSH ControlFixture::colorReply = nullptr;
std::vector<Note> ControlFixture::notes;
std::vector<Note> ControlFixture::colorRequests;

std::ostream& operator<<(std::ostream& out, const Note& note) {
    // The stream goes back to decimal after the message number, or the id, code and handle would
    // print in hex too.
    return out << "{msg 0x" << std::hex << note.message << std::dec << ", " << note.low << ", "
               << note.high << ", from " << note.from << "}";
}

// A mismatch doesn't stop the loop, and all rows go to the same control, so state changed by one
// row carries into the next.
void expectAnswers(HWND control, std::span<const MessageRow> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MessageRow& r = rows[i];
        EXPECT_EQ(SendMessageW(control, r.message, r.wParam, r.lParam), r.expected) << "row " << i;
    }
}

namespace {

LRESULT recordingParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // wParam packs two words: a click from button 7 arrives as 7 with BN_CLICKED (0) above it,
        // giving low 7 and high 0.
        ControlFixture::notes.push_back({message, LOWORD(wParam), HIWORD(wParam), lParam});
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
        // Just whether a DC came along is kept, as 1 or 0, since its value differs between runs
        // and couldn't be compared with a fixed Note.
        ControlFixture::colorRequests.push_back(
            {message, static_cast<WORD>(wParam != 0), 0, lParam});
        // With a null reply the control gets no brush and falls back on its own colour.
        return reinterpret_cast<LRESULT>(ControlFixture::colorReply);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void ControlFixture::SetUp() {
    resetWindowServices();
    auto headless = std::make_unique<HeadlessDisplay>();
    // The raw pointer must be taken before the move, which hands ownership to the backend and
    // leaves the unique_ptr empty.
    display = headless.get();
    setDisplayBackend(std::move(headless));
    registerSystemControls();
    WNDCLASSW wc{};
    wc.lpfnWndProc = recordingParent;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = u"ControlTestParent";
    RegisterClassW(&wc);
    parent = CreateWindowExW(0, u"ControlTestParent", u"controls", WS_POPUP | WS_VISIBLE, 0, 0, 240,
                             200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // Cleared after the parent exists, so neither an earlier test nor window creation leaves
    // anything in the records.
    colorReply = nullptr;
    notes.clear();
    colorRequests.clear();
}

void ControlFixture::TearDown() {
    DestroyWindow(parent); // the controls see WM_NCDESTROY and free their records
    resetWindowServices();
    display = nullptr;
}

HWND ControlFixture::create(const char16_t* className, const char16_t* text, DWORD style, int x,
                            int y, int width, int height, int id) {
    // For a WS_CHILD window the menu argument carries the control id, widened to pointer size
    // before the cast.
    HWND h = CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, x, y, width, height,
                             parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                             nullptr);
    EXPECT_NE(h, nullptr);
    return h;
}

void ControlFixture::pump() {
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 on error, and both end the loop. The guard stops a
    // control that keeps posting messages from hanging the run.
    for (int guard = 0; guard < 100000 && GetMessageW(&msg, nullptr, 0, 0) > 0; ++guard) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::vector<Note> ControlFixture::takeNotes() {
    std::vector<Note> taken;
    // The swap leaves the record empty, so the next call returns just what came since.
    taken.swap(notes);
    return taken;
}

COLORREF ControlFixture::pixel(HWND control, int x, int y) {
    return GetPixel(GetDC(control), x, y);
}
