// Classes, creation, destruction and what is left of a window afterwards.
#include "tests/platform/window/WindowTestSupport.h"

#include <algorithm>
#include <cstdint>

TEST_F(WindowTest, SecondRegistrationOfANameFailsWhateverItsCase) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = u"recordingwindow";
    // The name differs from the RecordingWindow used below only in case, and that is enough to
    // collide.
    EXPECT_EQ(RegisterClassW(&wc), 0);
    wc.lpszClassName = u"Another";
    EXPECT_NE(RegisterClassW(&wc), 0);
    // The structure is reused with a fresh name, so only the null procedure can be the reason for
    // this refusal.
    wc.lpfnWndProc = nullptr;
    wc.lpszClassName = u"NoProcedure";
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(
        CreateWindowExW(0, u"Unknown", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

TEST_F(WindowTest, CreationMessagesInOrder) {
    int marker = 7;
    const void* seen = nullptr;
    // The handler only looks: it returns false, which leaves the message to its usual handling and
    // lets creation go on.
    handler = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
        if (m == WM_CREATE) {
            // lpCreateParams carries the last argument of CreateWindowExW, here the address of
            // marker, unchanged.
            seen = reinterpret_cast<const CREATESTRUCTW*>(l)->lpCreateParams;
        }
        return false;
    };
    HWND top = CreateWindowExW(0, u"RecordingWindow", u"Hello", WS_POPUP, 5, 6, 100, 50, nullptr,
                               nullptr, nullptr, &marker);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(seen, &marker);
    std::vector<UINT> ids = messageIdsTo(top);
    // Guards the begin() + 4 below, which would run past the end of a shorter list.
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(std::vector<UINT>(ids.begin(), ids.begin() + 4),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    char16_t text[16];
    // The result counts the characters without the terminator, 5 for Hello; the string built next
    // relies on that terminator being there.
    EXPECT_EQ(GetWindowTextW(top, text, 16), 5);
    EXPECT_EQ(std::u16string(text), u"Hello");
}

TEST_F(WindowTest, MinusOneFromCreateFailsAndLeavesNoWindow) {
    HWND seen = nullptr;
    // Returning true ends the handling and makes r the message's result, so WM_CREATE answers -1.
    // The handle is kept on the way, because makeTop returns null and the test would have no other
    // way to name the window.
    handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_CREATE) {
            return false;
        }
        seen = h;
        r = -1;
        return true;
    };
    EXPECT_EQ(makeTop(), nullptr);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(IsWindow(seen));
    std::vector<UINT> ids = messageIdsTo(seen);
    // The failed window is still taken down by message, so a procedure that allocated something
    // early can free it in WM_NCDESTROY.
    EXPECT_NE(std::find(ids.begin(), ids.end(), WM_NCDESTROY), ids.end());
}

// WM_DESTROY runs from the top down, while the children still exist; WM_NCDESTROY runs from the
// innermost window back up, so a parent gets its last message after its children have had theirs.
TEST_F(WindowTest, DestroyMessagesInOrder) {
    HWND top = makeTop();
    HWND a = makeChild(top, 0, 0, 10, 10);
    HWND b = makeChild(a, 0, 0, 5, 5);
    received.clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    // Keeps only the two messages whose order matters; others sent during destruction don't affect
    // the comparison.
    for (const Received& r : received) {
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) {
            order.emplace_back(r.window, r.message);
        }
    }
    std::vector<std::pair<HWND, UINT>> expected{{top, WM_DESTROY}, {a, WM_DESTROY},
                                                {b, WM_DESTROY},   {b, WM_NCDESTROY},
                                                {a, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {top, a, b}) {
        EXPECT_FALSE(IsWindow(h));
    }
}

TEST_F(WindowTest, DestroyedAndMadeUpHandlesAreHarmless) {
    HWND top = makeTop();
    HWND child = makeChild(top, 0, 0, 10, 10);
    DestroyWindow(child);
    received.clear();
    HWND bogus = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF1234));
    // Three kinds of bad handle: one that was valid until just now, one that was never given out,
    // and null.
    for (HWND h : {child, bogus, static_cast<HWND>(nullptr)}) {
        EXPECT_EQ(SendMessageW(h, WM_USER, 1, 2), 0);
        // Posting to null is a message to the thread and may succeed, so only the two other
        // handles have to fail.
        EXPECT_FALSE(PostMessageW(h, WM_USER, 1, 2) && h != nullptr);
        EXPECT_FALSE(SetWindowTextW(h, u"x"));
        EXPECT_EQ(GetWindowTextLengthW(h), 0);
        EXPECT_EQ(SetWindowLongW(h, GWL_USERDATA, 5), 0);
        EXPECT_FALSE(ShowWindow(h, SW_SHOW));
        EXPECT_FALSE(SetWindowPos(h, nullptr, 1, 1, 1, 1, 0));
        EXPECT_FALSE(DestroyWindow(h));
        EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE));
        EXPECT_EQ(GetDC(h), nullptr);
        // A null window makes a timer without a window, which succeeds and gives 1 here; a dead or
        // invented window gets no timer and 0.
        EXPECT_EQ(SetTimer(h, 1, 10, nullptr), h == nullptr ? 1u : 0u);
    }
    EXPECT_TRUE(messagesTo(child).empty());
    // a new window may reuse the slot, but never the handle
    HWND again = makeChild(top, 0, 0, 10, 10);
    EXPECT_NE(again, child);
    EXPECT_FALSE(IsWindow(child));
    // A live handle's slot and generation with other bits set is no handle either.
    SetWindowLongW(top, GWL_USERDATA, 7);
    // One bit inside the low 32 bits and one above them. A lookup that cut the handle to 32 bits
    // would take the second alias for top and return the 7 stored there.
    for (std::uintptr_t high : {std::uintptr_t{1} << 31, std::uintptr_t{1} << 40}) {
        HWND alias = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(top) | high);
        EXPECT_FALSE(IsWindow(alias));
        EXPECT_EQ(GetWindowLongW(alias, GWL_USERDATA), 0);
    }
    EXPECT_EQ(GetWindowLongW(top, GWL_USERDATA), 7);
}

TEST_F(WindowTest, DestroyInOwnHandlerStops) {
    HWND top = makeTop();
    HWND child = makeChild(top, 0, 0, 50, 50);
    handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (h == child && m == WM_LBUTTONDOWN) {
            // The parent goes, and the child with it, while the child is still handling its own
            // button message. The handler then returns false, so the usual handling goes on for a
            // window that no longer exists and has to cope with that.
            DestroyWindow(top);
        }
        return false;
    };
    display->click(10, 10, top);
    runLoop();
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, DefaultsForUseDefaultPlacement) {
    HWND top = CreateWindowExW(0, u"RecordingWindow", u"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                               nullptr, nullptr);
    RECT r;
    GetWindowRect(top, &r);
    // CW_USEDEFAULT is a marker, not a number to compute with: an overlapped window gets a usable
    // size in its place, while the child below gets a client width of 0.
    EXPECT_GT(r.right - r.left, 100);
    EXPECT_GT(r.bottom - r.top, 100);
    HWND child = CreateWindowExW(0, u"RecordingWindow", u"", WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, top, nullptr, nullptr, nullptr);
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(GetParent(child), top);
}

TEST_F(WindowTest, FixedToolWindow220By150HasRoomForLayout) {
    HWND top = CreateWindowExW(WS_EX_TOOLWINDOW, u"RecordingWindow", u"", WS_CAPTION | WS_SYSMENU,
                               10, 50, 220, 150, nullptr, nullptr, nullptr, nullptr);
    RECT outer, client;
    GetWindowRect(top, &outer);
    GetClientRect(top, &client);
    EXPECT_EQ(outer.right - outer.left, 220);
    EXPECT_EQ(outer.bottom - outer.top, 150);
    // The sides may cost one pixel of the 220 together, and caption and borders 24 of the 150,
    // since 150 - 24 = 126.
    EXPECT_GE(client.right, 219);
    EXPECT_GE(client.bottom, 126);
    cairo_surface_t* image = backingImage(top);
    ASSERT_NE(image, nullptr);
    // The image covers the client area alone, without the frame.
    EXPECT_EQ(cairo_image_surface_get_width(image), client.right);
    EXPECT_EQ(cairo_image_surface_get_height(image), client.bottom);
    POINT p{0, 0};
    ClientToScreen(top, &p);
    // The width lost to the frame is split evenly, so the client area starts half of it in from
    // the window's left edge at 10. With a client width of 219 the half of 1 rounds to 0 and x is
    // 10.
    EXPECT_EQ(p.x, 10 + (outer.right - outer.left - client.right) / 2);
    EXPECT_GT(p.y, 50);
}

TEST_F(WindowTest, TreeQueriesFollowZOrder) {
    HWND top = makeTop();
    HWND first = makeChild(top, 0, 0, 10, 10, WS_VISIBLE, 11);
    HWND second = makeChild(top, 0, 0, 10, 10, WS_VISIBLE, 12);
    HWND inner = makeChild(first, 0, 0, 5, 5, WS_VISIBLE, 13);
    // Children made later go below earlier ones, so first stays at the top of the order.
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetDlgItem(top, 12), second);
    EXPECT_EQ(GetDlgCtrlID(inner), 13);
    std::vector<HWND> seen;
    // The callback has to be a plain function, so the lambda captures nothing and gets the vector
    // through the LPARAM. Returning TRUE keeps the enumeration going.
    EnumChildWindows(
        top,
        [](HWND h, LPARAM l) {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    // Each child is followed by its own descendants before its next sibling, which puts inner
    // between first and second.
    EXPECT_EQ(seen, (std::vector<HWND>{first, inner, second}));
    EXPECT_EQ(FindWindowW(u"RECORDINGWINDOW", u"top"), top);
    EXPECT_EQ(FindWindowW(nullptr, u"nothing"), nullptr);
    char16_t name[32];
    EXPECT_EQ(GetClassNameW(inner, name, 32), 15);
    EXPECT_EQ(std::u16string(name), u"RecordingWindow");
    // The zeros for place and size are ignored because of the two flags; only the order changes.
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), second);
}

TEST_F(WindowTest, MoveSizeSentOnChange) {
    HWND top = makeTop();
    HWND child = makeChild(top, 10, 10, 40, 30, WS_VISIBLE | WS_BORDER);
    received.clear();
    // The size of 0 by 0 is ignored under SWP_NOSIZE, so this is a move alone and must not send
    // WM_SIZE.
    SetWindowPos(child, nullptr, 20, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(messageIdsTo(child), std::vector<UINT>{WM_MOVE});
    received.clear();
    SetWindowPos(child, nullptr, 0, 0, 60, 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(messageIdsTo(child), std::vector<UINT>{WM_SIZE});
    // WM_SIZE carries the client size: 60 by 30 less a one-pixel border on each side is 58 by 28.
    EXPECT_EQ(messagesTo(child)[0].lParam, MAKELPARAM(58, 28));
    received.clear();
    // Same place and same size as now, so neither message is due.
    SetWindowPos(child, nullptr, 20, 10, 60, 30, SWP_NOZORDER);
    EXPECT_TRUE(messageIdsTo(child).empty());
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.right, 80);
    POINT p{1, 1};
    ClientToScreen(child, &p);
    // The window's left edge at 20, plus 1 for the border, plus the point's own 1.
    EXPECT_EQ(p.x, 22);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 1);
}

TEST_F(WindowTest, StyleAppliesOnFrameChanged) {
    HWND top = makeTop();
    HWND edit = makeChild(top, 0, 0, 100, 60);
    RECT client;
    GetClientRect(edit, &client);
    EXPECT_EQ(client.right, 100);
    // The new style word leaves out WS_CHILD on purpose, and the call to SetWindowPos below is
    // what applies the scroll bar to the frame.
    SetWindowLongW(edit, GWL_STYLE, WS_VSCROLL | WS_VISIBLE);
    received.clear();
    SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(edit, &client);
    EXPECT_EQ(client.right, 100 - GetSystemMetrics(SM_CXVSCROLL));
    // The outer size is unchanged, but the scroll bar narrowed the client area, and that alone
    // calls for WM_SIZE.
    EXPECT_EQ(messageIdsTo(edit), std::vector<UINT>{WM_SIZE});
    EXPECT_EQ(GetParent(edit), top); // the child stays a child without WS_CHILD in the word
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & WS_CHILD);
}

TEST_F(WindowTest, VisibilityFollowsTheParentChain) {
    HWND top = makeTop(100, 100, 0);
    HWND child = makeChild(top, 0, 0, 10, 10);
    EXPECT_FALSE(IsWindowVisible(child));
    // ShowWindow returns whether the window was visible before, not whether the call worked: false
    // here for the hidden top, true below for the child about to be hidden.
    EXPECT_FALSE(ShowWindow(top, SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(child));
    // Hiding clears the child's own style bit, whereas under the hidden parent it was invisible
    // with WS_VISIBLE set.
    EXPECT_FALSE(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE);
    // Showing the top window also made it the active one.
    EXPECT_EQ(GetActiveWindow(), top);
}

TEST_F(WindowTest, DestroyedChildGetsNoMore) {
    HWND top = makeTop();
    HWND child = makeChild(top, 0, 0, 50, 50);
    handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (h == child && m == WM_LBUTTONDOWN) {
            // Queued while the child is still alive, so the post itself is valid; destroying the
            // child next has to drop it from the queue.
            PostMessageW(child, WM_USER, 0, 0);
            DestroyWindow(child);
            EXPECT_EQ(SendMessageW(child, WM_USER + 1, 0, 0), 0);
        }
        return false;
    };
    display->click(10, 10, top);
    runLoop();
    std::vector<UINT> ids = messageIdsTo(child);
    // WM_NCDESTROY is the last message the child gets: neither the posted message, nor the one
    // sent after its destruction, nor the click's button release comes after it.
    EXPECT_EQ(ids.back(), WM_NCDESTROY);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), WM_USER), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), WM_LBUTTONUP), 0);
    EXPECT_TRUE(IsWindow(top));
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
}
