// The form element: the main window it makes, its events, the close question, and run,
// which turns delivery on, fires onStart once before the first message and pumps until
// the window is gone.
#include "UiFixture.h"

#include "platform/gdi/Gdi.h"
#include "ui/MessageLoop.h"

#include <algorithm>

namespace {

// The tests build forms with the fixture, send or post real window messages to them, and check the
// resulting window, the shared state (mainWindow, startHandlers, DispatchHook) or what a Recorder
// collected. Links are set on the form first and delivery is turned on afterwards, by deliver() or
// by run(), so messages from building the window are not counted. The form that gets the main
// window is the first one initialised, which is why tests with a second form look at a null
// handle.
class FormElementTest : public UiTest {};

// Gives the outer rectangle in screen coordinates, frame and caption included, so the sizes taken
// from it are window sizes and not client sizes.
RECT clientOrigin(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return bounds;
}

TEST_F(FormElementTest, InitMakesTheMainWindow) {
    FormElement* f = makeForm(4);
    HWND w = f->window->handle;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(mainWindow, w);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(text(f->window->getText()), u" Tolvan v1.9 [vYTE]");
    RECT bounds = clientOrigin(w);
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 50);
    // The right and bottom edges of a RECT are exclusive, so plain differences give the size: left
    // 10 with right 230 is a width of 220.
    EXPECT_EQ(bounds.right - bounds.left, 220);
    EXPECT_EQ(bounds.bottom - bounds.top, 150);
    EXPECT_TRUE(f->window->getExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(f->window->getStyle() & WS_THICKFRAME);
    EXPECT_EQ(f->border, 1);
    char16_t name[32] = {};
    GetClassNameW(w, name, 32);
    EXPECT_EQ(std::u16string(name), u"kvWindow");
}

TEST_F(FormElementTest, FrameZeroIgnoresBounds) {
    FormElement* f = makeForm(0);
    HWND w = f->window->handle;
    EXPECT_TRUE(IsWindowVisible(w));
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Comparing against the whole mask
    // keeps a window with only a plain border from counting as captioned.
    EXPECT_FALSE((f->window->getStyle() & WS_CAPTION) == WS_CAPTION);
    RECT bounds = clientOrigin(w);
    // The platform's own placement for CW_USEDEFAULT, not ours.
    EXPECT_FALSE(bounds.left == 10 && bounds.top == 50 && bounds.right - bounds.left == 220);
}

TEST_F(FormElementTest, TheHandleDataPointGivesTheWindowHandle) {
    FormElement* f = makeForm();
    DataValue v;
    // Data points have the same shape as link handlers: the element comes in as the target and the
    // answer is written into the value passed.
    FormElement::handle(f, &v, 0);
    EXPECT_EQ(v.kind, ValueKind::Integer);
    // The integer is brought to pointer width before it is turned back into a handle.
    EXPECT_EQ(reinterpret_cast<HWND>(static_cast<std::intptr_t>(v.integer)), f->window->handle);
}

TEST_F(FormElementTest, OnlyTheFirstFormIsMain) {
    FormElement* f = makeForm();
    FormElement& second = *keep<FormElement>();
    second.borderStyle = 4;
    second.init();
    // The window object exists even though no window was made, so the handle may be read through
    // it; only the handle is null.
    EXPECT_EQ(second.window->handle, nullptr);
    EXPECT_EQ(mainWindow, f->window->handle);
    // The second form still adds its start handler although it has no window, so the count is 2
    // and not 1.
    EXPECT_EQ(startHandlers.count, 2);
}

TEST_F(FormElementTest, ActivateAndResizeFire) {
    Recorder events;
    FormElement* f = makeForm();
    f->onActivate = events.link(1);
    f->onDeactivate = events.link(2);
    f->onResize = events.link(3);
    deliver();
    SendMessageW(f->window->handle, WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessageW(f->window->handle, WM_ACTIVATE, WA_INACTIVE, 0);
    f->window->resizeTo(200, 140);
    // One resize may fire more than once, so only a lower bound is set. The order of the first
    // three is still fixed: activate, deactivate, resize.
    ASSERT_GE(events.fired.size(), 3u);
    EXPECT_EQ(events.fired[0].index, 1);
    EXPECT_EQ(events.fired[1].index, 2);
    EXPECT_EQ(events.fired[2].index, 3);
    for (const Fired& fired : events.fired) {
        EXPECT_EQ(fired.kind, ValueKind::None);
    }
}

TEST_F(FormElementTest, CloseQueryNonZeroKeepsOpen) {
    struct Row {
        DataValue answer;
        bool staysOpen;
    };
    // The answer counts as a number: 1 and the string "7" are non-zero and keep the window, while
    // 0, the empty string and no value at all let it close.
    std::vector<Row> rows;
    rows.push_back({makeInteger(1), true});
    rows.push_back({makeString(u"7"), true});
    rows.push_back({makeInteger(0), false});
    rows.push_back({makeString(u""), false});
    rows.push_back({DataValue(), false});
    for (const Row& row : rows) {
        // A second form gets no window while the first is the main one, so each row starts by
        // clearing the services, the handler count and mainWindow. Without this, a later row would
        // send WM_CLOSE to a null handle.
        resetWindowServices();
        registerSystemControls();
        startHandlers.count = 0;
        mainWindow = nullptr;
        Provider provider;
        provider.answer = row.answer;
        FormElement* f = makeForm();
        f->closeQuery = provider.link();
        deliver();
        SendMessageW(f->window->handle, WM_CLOSE, 0, 0);
        EXPECT_EQ(provider.asked, 1);
        EXPECT_EQ(IsWindow(f->window->handle) != 0, row.staysOpen)
            << narrow(text(row.answer.asString()));
    }
}

TEST_F(FormElementTest, WithoutACloseQueryTheWindowCloses) {
    FormElement* f = makeForm();
    deliver();
    SendMessageW(f->window->handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(f->window->handle));
}

TEST_F(FormElementTest, RunFiresOnStartOnce) {
    FormElement* f = makeForm();
    struct Trace {
        std::vector<std::string> steps;
        bool liveAtStart = false;
    } trace;
    // A lambda without captures converts to the plain function pointer that a link needs, so the
    // trace travels as the target pointer instead.
    f->onStart = newLink(
        &trace,
        [](void* t, DataValue*, std::uint16_t) {
            auto* tr = static_cast<Trace*>(t);
            // The hook is read inside the handler because the state after run() would not show
            // whether delivery was already on when onStart fired.
            tr->liveAtStart = DispatchHook == &fireChain;
            tr->steps.push_back("start");
        },
        0);
    f->onFocus = newLink(
        &trace,
        [](void* t, DataValue*, std::uint16_t) {
            static_cast<Trace*>(t)->steps.push_back("message");
        },
        0);
    // A message waiting in the queue before run: it must come after onStart.
    PostMessageW(f->window->handle, WM_SETFOCUS, 0, 0);
    // Posted messages are handled in the order they were posted, so the focus message is seen
    // before the window goes. The close is also what lets run() return.
    PostMessageW(f->window->handle, WM_CLOSE, 0, 0);
    f->run();
    EXPECT_TRUE(trace.liveAtStart);
    // An assertion that stops the test, since the next check reads the first step.
    ASSERT_FALSE(trace.steps.empty());
    EXPECT_EQ(trace.steps[0], "start");
    EXPECT_EQ(std::count(trace.steps.begin(), trace.steps.end(), "start"), 1);
    EXPECT_NE(std::find(trace.steps.begin(), trace.steps.end(), "message"), trace.steps.end());
    EXPECT_FALSE(IsWindow(f->window->handle));
}

TEST_F(FormElementTest, EventsFiredDuringInitReachNobody) {
    Recorder events;
    FormElement* f = makeForm();
    f->onResize = events.link(1);
    f->onFocus = events.link(2);
    // Still building: nothing is delivered.
    f->window->resizeTo(100, 100);
    // The message reaches a real window and the link is set, so the empty recorder shows that it
    // is the missing deliver() that holds the events back.
    SendMessageW(f->window->handle, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(events.fired.empty());
}

TEST_F(FormElementTest, DestroyingTheFormMakesDeliveryInertAgain) {
    makeForm();
    // Delivery has to be on first, or the final check would pass without the destructor having
    // done anything.
    deliver();
    form.reset();
    EXPECT_EQ(DispatchHook, &noDispatch);
}

TEST_F(FormElementTest, FailedWindowStillStarts) {
    FormElement* f = makeForm();
    FormElement& second = *keep<FormElement>();
    Recorder events;
    second.onStart = events.link(9);
    second.init();
    ASSERT_EQ(second.window->handle, nullptr);
    // The second form has no window of its own to close, so the loop it runs is ended by closing
    // the first form's window.
    PostMessageW(f->window->handle, WM_CLOSE, 0, 0);
    second.run();
    EXPECT_EQ(events.at(9).size(), 1u);
}

TEST_F(FormElementTest, NoIconTakesFilesFirst) {
    FormElement* f = makeForm();
    auto* w = static_cast<FormWindow*>(f->window);
    // Both icons must be non-null before the comparison, because a null field would equal the null
    // answer of a window with no icon.
    ASSERT_NE(w->largeIcon, nullptr);
    ASSERT_NE(w->smallIcon, nullptr);
    EXPECT_EQ(SendMessageW(w->handle, WM_GETICON, ICON_BIG, 0),
              reinterpret_cast<LRESULT>(w->largeIcon));
    EXPECT_EQ(SendMessageW(w->handle, WM_GETICON, ICON_SMALL, 0),
              reinterpret_cast<LRESULT>(w->smallIcon));
}

TEST_F(FormElementTest, TheApplicationsIconServesForBothSizes) {
    HICON icon = LoadIconW(instanceHandle(), u"ICON0");
    ASSERT_NE(icon, nullptr);
    // The form is built by hand here because makeForm() returns one that is already initialised,
    // and the icon must be in place before init().
    auto* f = keep<FormElement>();
    f->borderStyle = 4;
    f->icon = icon;
    f->init();
    auto* w = static_cast<FormWindow*>(f->window);
    EXPECT_EQ(w->largeIcon, icon);
    EXPECT_EQ(SendMessageW(w->handle, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessageW(w->handle, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
}

} // namespace
