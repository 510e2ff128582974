// Scripted input turned into messages: focus on click, client coordinates, capture,
// the standard scroll bar, disabled windows and a flood of input.
#include "tests/platform/window/WindowTestSupport.h"

#include "platform/window/WindowInput.h"
#include "platform/window/state/MessageQueue.h"

#include <algorithm>

namespace {

// Reduces the record to (window, message) pairs in arrival order, so a test can compare a whole
// sequence with one vector. Paints, mouse moves and the like are left out, as they would break an
// exact comparison.
std::vector<std::pair<HWND, UINT>> focusAndButtons(const std::vector<Received>& all) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Received& r : all) {
        if (r.message == WM_SETFOCUS || r.message == WM_KILLFOCUS || r.message == WM_LBUTTONDOWN ||
            r.message == WM_LBUTTONUP) {
            out.emplace_back(r.window, r.message);
        }
    }
    return out;
}

} // namespace

TEST_F(WindowTest, ClickFocusesTheChildBeforeItsButtonMessage) {
    HWND top = makeTop();
    HWND a = makeChild(top, 0, 0, 50, 50);
    HWND b = makeChild(top, 60, 0, 50, 50);
    SetFocus(a);
    // Giving a the focus sent messages of its own; they are cleared so that the record holds just
    // what the clicks cause.
    received.clear();
    display->click(70, 10, top);
    display->click(75, 10, top); // already focused: no focus messages
    runLoop();
    // The first click gives four messages, the focus pair and then the button pair; the second
    // gives two, and its press is expected as a plain WM_LBUTTONDOWN.
    std::vector<std::pair<HWND, UINT>> expected{{a, WM_KILLFOCUS},   {b, WM_SETFOCUS},
                                                {b, WM_LBUTTONDOWN}, {b, WM_LBUTTONUP},
                                                {b, WM_LBUTTONDOWN}, {b, WM_LBUTTONUP}};
    EXPECT_EQ(focusAndButtons(received), expected);
    EXPECT_EQ(GetFocus(), b);
    // WM_KILLFOCUS names in wParam the window that gains the focus. The comparison above has
    // already shown that a got exactly one.
    for (const Received& r : messagesTo(a)) {
        if (r.message == WM_KILLFOCUS) {
            EXPECT_EQ(r.wParam, reinterpret_cast<WPARAM>(b));
        }
    }
}

TEST_F(WindowTest, SetFocusTellsTheOldWindowThenTheNew) {
    HWND top = makeTop();
    HWND a = makeChild(top, 0, 0, 10, 10);
    HWND b = makeChild(top, 20, 0, 10, 10);
    SetFocus(a);
    received.clear();
    // The return value is the previous holder of the focus. The loop is not run in this test, so
    // both focus messages must be sent during the call itself.
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(focusAndButtons(received),
              (std::vector<std::pair<HWND, UINT>>{{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));
    // WM_SETFOCUS must be the last message b received; its wParam names the window that lost the
    // focus.
    EXPECT_EQ(messagesTo(b).back().wParam, reinterpret_cast<WPARAM>(a));
    received.clear();
    // Focusing the window that already has the focus returns that window and sends nothing.
    EXPECT_EQ(SetFocus(b), b);
    EXPECT_TRUE(received.empty());
    // Destroying the focused window leaves no focus at all; it does not pass to the parent or back
    // to a.
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, ChildGetsClicksInItsOwnClientCoordinates) {
    HWND top = makeTop();
    HWND child = makeChild(top, 30, 20, 60, 40, WS_VISIBLE | WS_BORDER);
    // The point is in the top window's client coordinates. The child's client area starts at (31,
    // 21), its corner plus a one-pixel border, so y becomes 27 - 20 - 1 = 6.
    display->press(35, 27, top);
    display->release(35, 27, top, 1);
    runLoop();
    auto msgs = messagesTo(child);
    auto down = std::find_if(msgs.begin(), msgs.end(),
                             [](const Received& r) { return r.message == WM_LBUTTONDOWN; });
    // An assertion that stops the test, because down is dereferenced below.
    ASSERT_NE(down, msgs.end());
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 4); // 35 - 30 - 1 border
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), 6);
    EXPECT_TRUE(down->wParam & MK_LBUTTON);
}

TEST_F(WindowTest, CapturedChildHearsLeftPointsAsLargeWords) {
    HWND top = makeTop();
    HWND child = makeChild(top, 50, 10, 40, 40);
    handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (h == child && m == WM_LBUTTONDOWN) {
            // The child begins at x = 50 and the release comes at x = 40. Without the capture that
            // release would belong to the top window.
            SetCapture(h);
        }
        if (h == child && m == WM_LBUTTONUP) {
            ReleaseCapture();
        }
        // Returning false leaves the message to its normal handling; the handler just looks on and
        // changes the capture.
        return false;
    };
    display->press(60, 20, top);
    display->move(45, 20, top);
    display->release(40, 20, top);
    runLoop();
    auto msgs = messagesTo(child);
    auto up = std::find_if(msgs.begin(), msgs.end(),
                           [](const Received& r) { return r.message == WM_LBUTTONUP; });
    ASSERT_NE(up, msgs.end());
    // The release is 10 pixels left of the child: 40 - 50 = -10, stored in 16 bits as 65536 - 10 =
    // 0xFFF6. LOWORD alone reads 65526; GET_X_LPARAM restores the sign.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(up->lParam)), 0xFFF6); // x = -10
    EXPECT_EQ(GET_X_LPARAM(up->lParam), -10);
    EXPECT_EQ(GetCapture(), nullptr);
    std::vector<UINT> topSaw = messageIdsTo(top);
    EXPECT_EQ(std::count(topSaw.begin(), topSaw.end(), WM_LBUTTONUP), 0);
}

TEST_F(WindowTest, ScrollBarClicksSendScrollMessages) {
    HWND top = makeTop();
    HWND box = makeChild(top, 0, 0, 100, 80, WS_VISIBLE | WS_VSCROLL | WS_BORDER);
    SetScrollRange(box, SB_VERT, 0, 50, FALSE);
    // Left edge of the bar, which sits inside the one-pixel right border. The position stays at 0,
    // so the thumb is at the top and y = 60 falls on the track beneath it.
    int bar = 100 - 1 - GetSystemMetrics(SM_CXVSCROLL);
    display->click(bar + 5, 5, top);  // up arrow
    display->click(bar + 5, 74, top); // down arrow
    display->click(bar + 5, 60, top); // below the thumb
    runLoop();
    std::vector<Received> scrolls;
    for (const Received& r : messagesTo(box)) {
        if (r.message == WM_VSCROLL) {
            scrolls.push_back(r);
        }
    }
    std::vector<WORD> codes;
    for (const Received& r : scrolls) {
        codes.push_back(LOWORD(r.wParam));
        // A standard scroll bar sends 0 in lParam, where a scroll bar control would send its own
        // handle.
        EXPECT_EQ(r.lParam, 0);
    }
    // Each click gives two messages: the action on the press, then SB_ENDSCROLL on the release.
    EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL,
                                        SB_PAGEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(SendMessageW(box, WM_NCHITTEST, 0, MAKELPARAM(bar + 5, 40)), HTVSCROLL);
    // At y = 40, x = 0 is the left border column and x = 20 is inside the client area.
    EXPECT_EQ(SendMessageW(box, WM_NCHITTEST, 0, MAKELPARAM(0, 40)), HTBORDER);
    EXPECT_EQ(SendMessageW(box, WM_NCHITTEST, 0, MAKELPARAM(20, 40)), HTCLIENT);
    EXPECT_NE(GetFocus(), box); // a scroll-bar press does not take the focus
}

TEST_F(WindowTest, DraggingTheThumbTracksPositions) {
    HWND top = makeTop();
    HWND box = makeChild(top, 0, 0, 100, 113, WS_VISIBLE | WS_VSCROLL);
    // Range 0 to 99 with a page of 10, so the highest position is 99 - 10 + 1 = 90.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    EXPECT_EQ(SetScrollInfo(box, SB_VERT, &si, TRUE), 0);
    int x = 100 - 6;
    // the thumb starts right below the 13-pixel arrow
    display->press(x, 15, top);
    display->move(x, 60, top);
    display->release(x, 60, top);
    runLoop();
    std::vector<WORD> codes;
    int lastTrack = -1;
    for (const Received& r : messagesTo(box)) {
        if (r.message != WM_VSCROLL) {
            continue;
        }
        codes.push_back(LOWORD(r.wParam));
        if (LOWORD(r.wParam) == SB_THUMBTRACK) {
            // The tracked position travels in the high word of wParam, next to the code in the low
            // word.
            lastTrack = HIWORD(r.wParam);
        }
    }
    EXPECT_EQ(codes, (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    // The track between the arrows is 113 - 2 * 13 = 87 rows, and the thumb is dragged 45 of them,
    // about half way. The wide limits leave the exact thumb length open, while 90 is the highest
    // position there is.
    EXPECT_GT(lastTrack, 30);
    EXPECT_LE(lastTrack, 90);
}

TEST_F(WindowTest, ScrollInfoClampsControlBarsAsked) {
    HWND top = makeTop();
    HWND box = makeChild(top, 0, 0, 100, 80, WS_VISIBLE | WS_VSCROLL);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 20, 5, 100, 0};
    // Position 100 is cut to 20 - 5 + 1 = 16, because the last page must still fit in the range.
    // The call returns the position after clamping.
    EXPECT_EQ(SetScrollInfo(box, SB_VERT, &si, FALSE), 16);
    // SetScrollPos returns the old position, 16, while the new one is raised from -4 to the
    // minimum 0.
    EXPECT_EQ(SetScrollPos(box, SB_VERT, -4, FALSE), 16);
    EXPECT_EQ(GetScrollPos(box, SB_VERT), 0);
    int lo = 0, hi = 0;
    GetScrollRange(box, SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 20);

    HWND control = makeChild(top, 0, 0, 10, 50);
    // For SB_CTL the scroll functions keep no position of their own but send the control a message
    // and pass on its answer. This handler plays the control, with answers that could not come
    // from stored state.
    handler = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
        if (h != control) {
            return false;
        }
        if (m == SBM_SETPOS) {
            r = 77;
        } else if (m == SBM_GETSCROLLINFO) {
            reinterpret_cast<SCROLLINFO*>(l)->nPos = 33, r = TRUE;
        } else if (m == SBM_SETSCROLLINFO) {
            // wParam carries the redraw flag, so TRUE gives 1 + 10 = 11 below and proves that the
            // flag arrives.
            r = static_cast<LRESULT>(w) + 10;
        } else {
            return false;
        }
        return true;
    };
    EXPECT_EQ(SetScrollPos(control, SB_CTL, 5, TRUE), 77);
    SCROLLINFO asked{sizeof asked, SIF_POS, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(control, SB_CTL, &asked));
    EXPECT_EQ(asked.nPos, 33);
    EXPECT_EQ(SetScrollInfo(control, SB_CTL, &si, TRUE), 11);
}

TEST_F(WindowTest, WheelOfAChildGoesUpToItsParent) {
    HWND top = makeTop();
    HWND child = makeChild(top, 0, 0, 50, 50);
    SetFocus(child);
    received.clear();
    // Reported for the top window, yet the focused child must get the message first; its default
    // handling then hands it to the parent.
    inputWheel(top, 10, 10, -120);
    runLoop();
    auto wheelTo = [&](HWND h) {
        auto m = messagesTo(h);
        return std::count_if(m.begin(), m.end(),
                             [](const Received& r) { return r.message == WM_MOUSEWHEEL; });
    };
    // Exactly one each: the message is neither lost on the way up nor delivered twice.
    EXPECT_EQ(wheelTo(child), 1);
    EXPECT_EQ(wheelTo(top), 1);
    for (const Received& r : messagesTo(top)) {
        if (r.message == WM_MOUSEWHEEL) {
            EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(r.wParam), -120);
        }
    }
}

TEST_F(WindowTest, DisabledChildHearsNoClicksAndKeepsNoFocus) {
    HWND top = makeTop();
    HWND child = makeChild(top, 0, 0, 50, 50);
    SetFocus(child);
    // EnableWindow returns whether the window was disabled before the call: FALSE here, and TRUE
    // at the end of the test.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_EQ(GetFocus(), nullptr);
    received.clear();
    display->click(10, 10, top);
    runLoop();
    for (const Received& r : messagesTo(child)) {
        EXPECT_NE(r.message, WM_LBUTTONDOWN);
    }
    EXPECT_TRUE(EnableWindow(child, TRUE));
}

TEST_F(WindowTest, DoubleClickNeedsTheClassToAskForIt) {
    HWND top = makeTop();
    display->click(10, 10, top);
    display->click(11, 10, top);
    runLoop();
    auto ids = messageIdsTo(top);
    // The second press arrives as WM_LBUTTONDBLCLK in place of a second WM_LBUTTONDOWN, so two
    // clicks give one of each.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), WM_LBUTTONDOWN), 1);
}

// Moves coalesce, and past the bound a new one is given up; keys and characters are all
// kept, in order, however many come before the loop takes them; an event for a window
// that is gone vanishes.
TEST_F(WindowTest, FloodOfInputKeepsMovesBoundedAndEveryKey) {
    HWND top = makeTop();
    for (int i = 0; i < 100000; ++i) {
        inputMouseMove(top, i % 200, i % 100, 0);
    }
    // Even i presses the key and odd i releases it, which makes 2500 of each. A move after each
    // key keeps the moves apart, so that the bound is tested as well as the merging.
    for (int i = 0; i < 5000; ++i) {
        inputKey(top, 'A', (i % 2) == 0);
        inputMouseMove(top, i % 200, i % 100, 0);
    }
    // A handle that names no window; the press must be dropped quietly, as must the one with an
    // unknown button below.
    inputMouseButton(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x55)), 1, 1, 1, true);
    inputMouseButton(top, 1, 1, 7, true); // no such button
    std::vector<MSG> taken = runLoop();
    auto count = [&taken](UINT message) {
        return std::count_if(taken.begin(), taken.end(),
                             [message](const MSG& m) { return m.message == message; });
    };
    EXPECT_LE(count(WM_MOUSEMOVE), static_cast<long>(MessageQueue::moveLimit) + 1);
    EXPECT_EQ(count(WM_KEYDOWN), 2500);
    EXPECT_EQ(count(WM_KEYUP), 2500);
    EXPECT_EQ(count(WM_LBUTTONDOWN), 0);
}

// A whole headless line of typed characters fits; past the size bound an event is
// refused, and that is said once on standard error.
TEST(MessageQueueBound, InputPastBoundRefusedOnce) {
    const std::size_t room = MessageQueue::inputBytes / sizeof(RawInput);
    EXPECT_GE(room, std::size_t{1} << 20);
    MessageQueue queue;
    RawInput typed;
    typed.kind = RawInput::Kind::Char;
    ::testing::internal::CaptureStderr();
    // Ten more than fit, so ten refusals must produce a single line on standard error.
    for (std::size_t i = 0; i < room + 10; ++i) {
        typed.ch = static_cast<char16_t>(u'a' + i % 26);
        queue.pushInput(typed);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tolvan: input came faster than it was handled; some was dropped\n");
    std::size_t taken = 0;
    bool inOrder = true;
    // taken is raised after the body, so inside it is the index of the event just popped. The
    // letters match only if the first room events were kept and the last ten refused.
    for (RawInput out; queue.popInput(out); ++taken) {
        inOrder = inOrder && out.ch == static_cast<char16_t>(u'a' + taken % 26);
    }
    EXPECT_EQ(taken, room);
    EXPECT_TRUE(inOrder);
}
