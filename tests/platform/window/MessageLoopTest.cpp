// Sending against posting, the order GetMessageW takes things in, the end of the loop,
// timers, key translation, and the close request that cancels waits until the loop takes
// it.
#include "platform/core/BlockingWait.h"
#include "platform/window/WindowInput.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <algorithm>
#include <chrono>

namespace {

// Keeps the tests' own messages, WM_USER and above, in arrival order. Creating and showing a
// window brings system messages that would blur the comparison.
std::vector<UINT> userMessages(const std::vector<Received>& all) {
    std::vector<UINT> out;
    for (const Received& r : all) {
        if (r.message >= WM_USER) {
            out.push_back(r.message);
        }
    }
    return out;
}

} // namespace

TEST_F(WindowTest, SendRunsAtOncePostWaitsForTheLoop) {
    HWND top = makeTop();
    // Answers one message with twice its wParam, so 21 comes back from SendMessageW as 42.
    // Returning true makes r the result; false leaves the message to its normal handling.
    handler = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m != WM_USER + 1) {
            return false;
        }
        r = static_cast<LRESULT>(w * 2);
        return true;
    };
    received.clear();
    // Posted before the send, yet it must arrive after it.
    PostMessageW(top, WM_USER + 2, 0, 0);
    EXPECT_EQ(SendMessageW(top, WM_USER + 1, 21, 0), 42);
    PostMessageW(top, WM_USER + 3, 0, 0);
    // The loop has not run, so just the sent message has reached the window.
    EXPECT_EQ(userMessages(received), std::vector<UINT>{WM_USER + 1});
    runLoop();
    EXPECT_EQ(userMessages(received), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
}

TEST_F(WindowTest, PaintComesLastAndParentsFirst) {
    HWND top = makeTop();
    HWND child = makeChild(top, 10, 10, 20, 20);
    runLoop(); // first paint
    // The child is invalidated first, and both before anything is posted, so neither part of the
    // expected order can come from the order of the calls.
    InvalidateRect(child, nullptr, TRUE);
    InvalidateRect(top, nullptr, TRUE);
    PostMessageW(top, WM_USER, 0, 0);
    PostMessageW(child, WM_USER, 0, 0);
    std::vector<MSG> taken = runLoop();
    std::vector<std::pair<HWND, UINT>> order;
    for (const MSG& m : taken) {
        order.emplace_back(m.hwnd, m.message);
    }
    std::vector<std::pair<HWND, UINT>> expected{
        {top, WM_USER}, {child, WM_USER}, {top, WM_PAINT}, {child, WM_PAINT}};
    // Everything the loop took is compared, so an extra message or a second paint fails too.
    EXPECT_EQ(order, expected);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
}

TEST_F(WindowTest, NoRepeatPaintForAProcWithoutBeginPaint) {
    HWND top = makeTop();
    // Claims WM_PAINT without calling BeginPaint, so the procedure itself does not validate the
    // window. If the paint were offered again for as long as the area stayed invalid, the loop
    // would never run dry.
    handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        r = 0;
        return m == WM_PAINT;
    };
    std::vector<MSG> taken = runLoop();
    EXPECT_EQ(std::count_if(taken.begin(), taken.end(),
                            [&](const MSG& m) { return m.hwnd == top && m.message == WM_PAINT; }),
              1);
}

TEST_F(WindowTest, CloseDestroyQuitEndsLoop) {
    HWND top = makeTop();
    handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_DESTROY) {
            // The chain under test: the close request becomes WM_CLOSE, its default handling
            // destroys the window, and WM_DESTROY asks for the quit with code 3.
            PostQuitMessage(3);
        }
        return false;
    };
    display->close(top);
    display->click(5, 5, top); // never delivered: the window is gone by then
    MSG msg;
    int got = 0;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error. The comparison stops on both, and got
    // then tells which it was.
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(got, 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(IsWindow(top));
    std::vector<UINT> ids = messageIdsTo(top);
    auto close = std::find(ids.begin(), ids.end(), WM_CLOSE);
    auto destroy = std::find(ids.begin(), ids.end(), WM_DESTROY);
    EXPECT_LT(close, destroy);
}

TEST_F(WindowTest, ClosingCanBeRefused) {
    HWND top = makeTop();
    // Answering WM_CLOSE here keeps it from the default handling, which is what would destroy the
    // window.
    handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        r = 0;
        return m == WM_CLOSE;
    };
    display->close(top);
    runLoop();
    EXPECT_TRUE(IsWindow(top));
}

TEST_F(WindowTest, ScriptThatRunsOutEndsTheLoopAndBadCallsFail) {
    makeTop();
    MSG msg;
    // Nobody posts a quit; the loop ends because the headless display has no more input to give.
    // Asking again afterwards still returns 0.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
    // A null message pointer and a handle that names no window give -1, not 0, which is why loops
    // must test for a result above 0.
    EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
    EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(static_cast<INT_PTR>(0x10077)), 0, 0), -1);
}

TEST_F(WindowTest, PeekLeavesOrTakesAndFilters) {
    HWND top = makeTop();
    // Empties the queue of what creating the window left there, so the two posts below are all it
    // holds.
    runLoop();
    PostMessageW(top, WM_USER + 5, 1, 0);
    PostMessageW(top, WM_USER + 9, 2, 0);
    MSG msg;
    // The filter looks past the older WM_USER + 5, and PM_NOREMOVE leaves the match in its place,
    // to be found again below.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 9, WM_USER + 9, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // Two zeros mean no filter, so the oldest message comes out first.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 5);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 9);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, PostedQueueIsBounded) {
    HWND top = makeTop();
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        // The result is 1 when the post is accepted and 0 when the queue is full, so the sum
        // counts the accepted ones.
        accepted += PostMessageW(top, WM_USER, 0, 0);
    }
    EXPECT_GT(accepted, 1000);
    EXPECT_LT(accepted, 20000);
}

TEST_F(WindowTest, TimersFireRepeatedlyOnTheirWindowUntilKilled) {
    HWND top = makeTop();
    int ticks = 0;
    auto start = std::chrono::steady_clock::now();
    handler = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT&) {
        // The tick is counted only after the message and the timer id match; the third one kills
        // the timer from inside its own message.
        if (m == WM_TIMER && w == 7 && ++ticks == 3) {
            KillTimer(h, 7);
        }
        return false;
    };
    EXPECT_EQ(SetTimer(top, 7, 20, nullptr), 7u);
    // 200 ms leaves room for about ten periods of 20 ms, so a count that stays at 3 shows that the
    // kill took effect.
    display->wait(200);
    runLoop();
    EXPECT_EQ(ticks, 3);
    // Three periods of 20 ms cannot pass in less than 60 ms. There is no upper limit, which a slow
    // machine might miss.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    // The timer is already gone, so a second kill reports failure.
    EXPECT_FALSE(KillTimer(top, 7));
}

namespace {
// At file level because a timer procedure is a plain function pointer and cannot capture a local;
// the test sets it back to 0 before use.
int threadTicks = 0;
void tick(HWND, UINT, UINT_PTR, DWORD) {
    ++threadTicks;
}
} // namespace

TEST_F(WindowTest, ThreadTimerCallsItsProcUntilWindowGoes) {
    threadTicks = 0;
    // With no window the id passed in is ignored and a new one is returned, which the final
    // KillTimer needs.
    UINT_PTR id = SetTimer(nullptr, 0, 10, tick);
    EXPECT_NE(id, 0u);
    HWND top = makeTop();
    SetTimer(top, 1, 10, nullptr);
    DestroyWindow(top);
    display->wait(60);
    runLoop();
    // About six ticks fit into 60 ms; asking for two leaves room for a slow machine.
    EXPECT_GE(threadTicks, 2);
    // WM_NCDESTROY must be the last message the window got: its own timer may not reach it after
    // that.
    EXPECT_TRUE(messagesTo(top).empty() || messageIdsTo(top).back() == WM_NCDESTROY);
    KillTimer(nullptr, id);
}

TEST_F(WindowTest, TranslateMakesCharactersFromKeys) {
    HWND top = makeTop();
    // One key call gives a press and a release, and translating the press puts WM_CHAR between
    // them. No shift is held, so 'A' becomes 'a'.
    display->key('A', top);
    display->key(VK_RETURN, top);
    // An arrow key has no character, so no WM_CHAR is expected for it.
    display->key(VK_LEFT, top);
    // Typed text comes as WM_CHAR alone, with no key messages around it.
    display->type(u"é", top);
    runLoop();
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const Received& r : messagesTo(top)) {
        if (r.message == WM_KEYDOWN || r.message == WM_KEYUP || r.message == WM_CHAR) {
            keys.emplace_back(r.message, r.wParam);
        }
    }
    std::vector<std::pair<UINT, WPARAM>> expected{
        {WM_KEYDOWN, 'A'},       {WM_CHAR, 'a'},      {WM_KEYUP, 'A'},
        {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'},     {WM_KEYUP, VK_RETURN},
        {WM_KEYDOWN, VK_LEFT},   {WM_KEYUP, VK_LEFT}, {WM_CHAR, u'é'}};
    EXPECT_EQ(keys, expected);
}

TEST_F(WindowTest, TextIsStoredAndCopiedUpToTheBuffer) {
    HWND top = makeTop();
    EXPECT_TRUE(SetWindowTextW(top, u"Ping results"));
    EXPECT_EQ(GetWindowTextLengthW(top), 12);
    char16_t small[5];
    // Five units hold four characters and the terminator; the result counts the characters without
    // it.
    EXPECT_EQ(GetWindowTextW(top, small, 5), 4);
    EXPECT_EQ(std::u16string(small), u"Ping");
    EXPECT_EQ(GetWindowTextW(top, small, 0), 0);
    // A null text empties the title, and still sends WM_SETTEXT like any other, which makes two in
    // the count below.
    EXPECT_TRUE(SetWindowTextW(top, nullptr));
    EXPECT_EQ(GetWindowTextLengthW(top), 0);
    std::vector<UINT> ids = messageIdsTo(top);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), WM_SETTEXT), 2);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), WM_GETTEXT), 1); // a zero buffer asks nothing
}

void ignoreTimer(HWND, UINT, UINT_PTR, DWORD) {}

// Without an installed display the window manager's null display has no input: a poll
// finds nothing, and a wait ends the loop with code 0 after what was already posted,
// even with a timer pending, instead of blocking.
TEST(NullDisplay, WaitEndsLoopAfterPosted) {
    // This test has no fixture, so it resets the window services itself, here to drop any
    // installed display and at the end to leave nothing for later tests.
    resetWindowServices();
    Watchdog watchdog{20};
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // Due in a minute: a wait that slept until the timer would be noticed.
    ASSERT_NE(SetTimer(nullptr, 0, 60000, ignoreTimer), 0u);
    PostMessageW(nullptr, WM_USER + 1, 7, 0);
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_USER + 1u);
    EXPECT_EQ(msg.wParam, 7u);
    // Asked twice, because the end of the loop must last and not be used up by the first answer.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(msg.wParam, 0u);
    }
    resetWindowServices();
}

// A close request, or the window destroyed from outside, cancels waits while it waits in
// the input; once the loop has taken it, waits are served again.
TEST_F(WindowTest, WaitingCloseCancelsWaits) {
    for (bool destroyed : {false, true}) {
        HWND top = makeTop();
        runLoop();
        EXPECT_FALSE(waitsCancelled());
        // Nothing has taken the event yet; that it waits in the input is already enough to cancel
        // waits.
        destroyed ? inputDestroyed(top) : inputCloseRequest(top);
        EXPECT_TRUE(waitsCancelled()) << destroyed;
        // Each wait ends before the next begins, so both are outermost ones. The second shows that
        // the first did not use up the cancellation.
        for (int i = 0; i < 2; ++i) {
            BlockingWait wait;
            EXPECT_TRUE(wait.cancelled()) << destroyed;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        EXPECT_FALSE(IsWindow(top)) << destroyed;
        EXPECT_FALSE(waitsCancelled()) << destroyed;
        BlockingWait after;
        EXPECT_FALSE(after.cancelled()) << destroyed;
    }
}

namespace {

// Counts how often the window manager lets the display look for input while the thread is busy,
// and reports nothing found.
struct CountingDisplay : HeadlessDisplay {
    int looks = 0;
    bool serviceWhileBlocked() override {
        ++looks;
        return false;
    }
};

} // namespace

TEST_F(WindowTest, ABusyThreadLooksAtTheDisplayAtMostOnceAFrame) {
    auto counting = std::make_unique<CountingDisplay>();
    // Ownership moves to the window manager on the next line; the reference still reaches the
    // counter while this display stays installed.
    CountingDisplay& shown = *counting;
    setDisplayBackend(std::move(counting));
    // The fixture's pointer refers to the display just replaced, so it must not be used any more.
    display = nullptr;
    const auto start = std::chrono::steady_clock::now();
    long asked = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(100)) {
        EXPECT_FALSE(waitsCancelled());
        ++asked;
    }
    // Shows that the question is cheap and was asked far more often than the display was looked
    // at.
    EXPECT_GT(asked, 1000);
    // One look a frame (8 ms): about 12 in 100 ms; a slow machine makes fewer.
    EXPECT_GE(shown.looks, 1);
    EXPECT_LE(shown.looks, 14);
}
