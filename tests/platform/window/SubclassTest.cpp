// Subclassing through GWL_WNDPROC and the window longs.
#include "tests/platform/window/WindowTestSupport.h"

namespace {

// The procedure that was in place before the subclass took over. It and the list below are globals
// because a WNDPROC is a plain function pointer and can carry no state of its own; subclassProc
// passes messages on through it, so it has to be set before a message gets that far.
WNDPROC previous = nullptr;
std::vector<UINT> seenBySubclass;

LRESULT subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    seenBySubclass.push_back(message);
    if (message == WM_USER + 1) {
        return 99; // handled here: the class procedure never hears of it
    }
    if (message == WM_GETTEXTLENGTH) {
        return 1000; // a subclass can answer for the text
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

} // namespace

TEST_F(WindowTest, SubclassSeesAllAndPassesTheRestOn) {
    HWND top = makeTop();
    // The list outlives a single test, so it is emptied before the subclass goes in.
    seenBySubclass.clear();
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongW(top, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
    EXPECT_EQ(previous, recordingProc);
    EXPECT_EQ(GetWindowLongW(top, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(subclassProc));
    // Drops the messages of creation, so that the counts below cover only what is sent from here
    // on.
    received.clear();
    EXPECT_EQ(SendMessageW(top, WM_USER + 1, 0, 0), 99);
    EXPECT_EQ(SendMessageW(top, WM_USER + 2, 0, 0), 0);
    // The length is asked for with WM_GETTEXTLENGTH, so the subclass's 1000 wins over the real
    // title.
    EXPECT_EQ(GetWindowTextLengthW(top), 1000);
    PostMessageW(top, WM_USER + 3, 0, 0);
    runLoop();
    // The first entry is the first message sent by hand: swapping the procedure and reading it
    // back sent the window nothing.
    EXPECT_EQ(seenBySubclass.front(), WM_USER + 1);
    std::vector<UINT> classSaw = messageIdsTo(top);
    EXPECT_EQ(std::count(classSaw.begin(), classSaw.end(), WM_USER + 1), 0);
    EXPECT_EQ(std::count(classSaw.begin(), classSaw.end(), WM_USER + 2), 1);
    EXPECT_EQ(std::count(classSaw.begin(), classSaw.end(), WM_USER + 3), 1);
    EXPECT_EQ(SetWindowLongW(top, GWL_WNDPROC, 0), 0); // a null procedure is refused
    EXPECT_EQ(GetWindowLongW(top, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(subclassProc));
}

TEST_F(WindowTest, WindowLongsHoldPointerSizedValues) {
    HWND top = makeTop();
    HWND child = makeChild(top, 0, 0, 5, 5, WS_VISIBLE, 42);
    int object = 0;
    auto pointer = reinterpret_cast<LONG_PTR>(&object);
    EXPECT_EQ(SetWindowLongW(child, GWL_USERDATA, pointer), 0);
    EXPECT_EQ(GetWindowLongW(child, GWL_USERDATA), pointer);
    // Both spellings work on the same slot: the Ptr call returns the pointer that the plain call
    // stored.
    EXPECT_EQ(SetWindowLongPtrW(child, GWL_USERDATA, 5), pointer);
    EXPECT_EQ(GetWindowLongPtrW(child, GWL_ID), 42);
    SetWindowLongW(child, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetWindowLongW(child, GWL_EXSTYLE), static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(GetWindowLongW(child, 0), 0); // no extra bytes
    EXPECT_EQ(SetWindowLongW(child, 8, 1), 0);

    WNDCLASSW wc{};
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = u"WithExtra";
    // Room for two values, at byte offsets 0 and sizeof(LONG_PTR). With 8-byte values that is 16
    // bytes, so offset 8 is the last valid one and offset 16, read at the end, is already outside
    // and gives 0.
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    RegisterClassW(&wc);
    HWND extra =
        CreateWindowExW(0, u"WithExtra", u"", WS_CHILD, 0, 0, 1, 1, top, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(extra, sizeof(LONG_PTR), pointer);
    EXPECT_EQ(GetWindowLongPtrW(extra, sizeof(LONG_PTR)), pointer);
    EXPECT_EQ(GetWindowLongPtrW(extra, 2 * sizeof(LONG_PTR)), 0);
}

TEST_F(WindowTest, IconsAreKeptPerSize) {
    HWND top = makeTop();
    // Made-up numbers, not real icons: the messages have to keep and return the handle without
    // looking into it.
    auto big = reinterpret_cast<HICON>(static_cast<INT_PTR>(0x1234));
    auto small = reinterpret_cast<HICON>(static_cast<INT_PTR>(0x5678));
    EXPECT_EQ(SendMessageW(top, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    // With no small icon set yet, ICON_SMALL2 falls back to the big one.
    EXPECT_EQ(SendMessageW(top, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(big));
    SendMessageW(top, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    EXPECT_EQ(SendMessageW(top, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessageW(top, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageW(top, WM_SETFONT, 0x99, TRUE), 0);
}
