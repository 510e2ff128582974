// Message routing through the shared window procedure: what reaches the replaced
// procedure, the mouse, key, focus and size hooks, the reflection of commands, scroll
// reports and colour requests by the main window, and closing.
#include "UiFixture.h"

#include "platform/core/CoreServices.h"
#include "platform/gdi/Gdi.h"
#include "ui/FormWindow.h"

namespace {

// What the class procedure of the "UiRecorder" windows received.
struct Received {
    HWND window;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Global because a window procedure gets no pointer to the test. Tests clear it right before the
// step they measure, as creating windows also sends messages.
std::vector<Received> received;

// Records before passing on, so messages that the default handling sends in turn are listed after
// the one that caused them.
LRESULT recorderProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    received.push_back({window, msg, wParam, lParam});
    return DefWindowProcW(window, msg, wParam, lParam);
}

// Called before each test. Registering a name that already exists in the process fails and leaves
// the first class in place, so the result is not examined.
void registerRecorderClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &recorderProc;
    windowClass.lpszClassName = u"UiRecorder";
    RegisterClassW(&windowClass);
}

// Searches everything recorded since the last clear, so the answer means "at least once" and says
// nothing about order or number.
bool reachedClass(HWND window, UINT msg) {
    for (const Received& r : received) {
        if (r.window == window && r.msg == msg) {
            return true;
        }
    }
    return false;
}

// A bare wrapper over a recorder window: the base handling only.
struct Wrapped {
    ControlWindow window;
    explicit Wrapped(ControlWindow* parentWindow) {
        // The order matters: the child is created under its parent, and attach() then needs the
        // handle to put the shared procedure in place of recorderProc.
        window.parent = parentWindow;
        window.handle = window.createChild(parentWindow, u"UiRecorder", nullptr, 0);
        window.attach();
    }
};

// One log for all hooks of a window: calls keeps the order across the hooks, and mice holds a copy
// of the mouse data of the first three slots.
struct HookLog {
    std::vector<std::pair<int, HookArgument>> calls;
    std::vector<MouseInfo> mice;

    // The slot is a template parameter, so each hook gets a method of its own and the log can tell
    // which one fired although the hook passes nothing but an argument.
    template <int Slot>
    void take(HookArgument argument) {
        calls.push_back({Slot, argument});
        // The slots below 3 receive the address of a MouseInfo. The others receive plain values,
        // such as a key code, which must not be read as an address.
        if (Slot < 3) {
            mice.push_back(*reinterpret_cast<const MouseInfo*>(argument));
        }
    }
};

// The three mouse slots must stay first: HookLog::take and the table test tell them apart by
// value, with "< 3" and "<= Up".
enum Slot { Down = 0, Move = 1, Up = 2, KeyDown, KeyUp, Focus, FocusLost, Size, DoubleClick };

void installAll(ControlWindow& w, HookLog& log) {
    w.mouseDownHook = newHook<&HookLog::take<Down>>(&log);
    w.mouseMoveHook = newHook<&HookLog::take<Move>>(&log);
    w.mouseUpHook = newHook<&HookLog::take<Up>>(&log);
    w.keyDownHook = newHook<&HookLog::take<KeyDown>>(&log);
    w.keyUpHook = newHook<&HookLog::take<KeyUp>>(&log);
    w.focusHook = newHook<&HookLog::take<Focus>>(&log);
    w.focusLostHook = newHook<&HookLog::take<FocusLost>>(&log);
    w.sizeHook = newHook<&HookLog::take<Size>>(&log);
    w.doubleClickHook = newHook<&HookLog::take<DoubleClick>>(&log);
}

// Provides an empty message record, the recorder class and a main window that is not shown at
// first.
class ControlWindowTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        received.clear();
        // Must come before a Wrapped is made, since its child window is created from this class.
        registerRecorderClass();
        main = keep<FormWindow>(WString(u"main"), WS_OVERLAPPEDWINDOW);
    }
    FormWindow* main = nullptr;
};

// Attaching must put the shared procedure in place, remember the replaced one for passing messages
// on, store the object's address in the window and leave a device context and a font ready.
TEST_F(ControlWindowTest, AttachSubclassesAndKeepsDc) {
    Wrapped& child = *keep<Wrapped>(main);
    ASSERT_NE(child.window.handle, nullptr);
    EXPECT_EQ(GetWindowLongW(child.window.handle, GWL_WNDPROC),
              reinterpret_cast<LONG_PTR>(&controlWindowProc));
    EXPECT_EQ(GetWindowLongW(child.window.handle, GWL_USERDATA),
              reinterpret_cast<LONG_PTR>(&child.window));
    EXPECT_EQ(child.window.previousProc, &recorderProc);
    EXPECT_NE(child.window.dc, nullptr);
    EXPECT_NE(child.window.font, nullptr);
    // Created hidden, as a tab-stop child of the main window.
    DWORD style = child.window.getStyle();
    EXPECT_EQ(style & (WS_CHILD | WS_TABSTOP | WS_VISIBLE), WS_CHILD | WS_TABSTOP);
    EXPECT_EQ(GetParent(child.window.handle), main->handle);
}

TEST_F(ControlWindowTest, UnhandledReachOldProcedure) {
    Wrapped& child = *keep<Wrapped>(main);
    HookLog log;
    installAll(child.window, log);
    // Creation and attaching have already sent messages, which must not pass for the ones below.
    received.clear();
    SendMessageW(child.window.handle, WM_KEYDOWN, 'A', 0);
    SendMessageW(child.window.handle, WM_SIZE, 0, MAKELPARAM(30, 40));
    EXPECT_TRUE(reachedClass(child.window.handle, WM_KEYDOWN));
    EXPECT_TRUE(reachedClass(child.window.handle, WM_SIZE));
    // Both messages reached the class above and each called its hook once: passing a message on
    // and calling a hook do not exclude each other.
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0], std::make_pair(int(KeyDown), HookArgument('A')));
    EXPECT_EQ(log.calls[1].first, Size);
    // The size hook gets 0; the new width and height are not passed to it.
    EXPECT_EQ(log.calls[1].second, 0);

    received.clear();
    // The brush query is the exception: the object answers it with its background brush and the
    // class procedure must not see it.
    LRESULT brush = SendMessageW(child.window.handle, MSG_QUERY_BRUSH,
                                 reinterpret_cast<WPARAM>(child.window.dc), 0);
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(child.window.background));
    EXPECT_FALSE(reachedClass(child.window.handle, MSG_QUERY_BRUSH));
}

// Sends each row to the window and expects one call of the right hook, the right argument, and the
// same message at the class procedure.
TEST_F(ControlWindowTest, InputMessagesCallTheirHooks) {
    Wrapped& child = *keep<Wrapped>(main);
    HookLog log;
    installAll(child.window, log);
    struct Row {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        int slot;
        // For presses and releases this is 1 for left and 2 for right. For a move it is the low
        // byte of the key state: MK_LBUTTON (1) and MK_SHIFT (4) give 5, and 0x1200 falls away.
        std::uint8_t button; // for the mouse rows
    };
    const Row rows[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7), Down, 1},
        {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(6, 8), Down, 2},
        {WM_LBUTTONUP, 0, MAKELPARAM(9, 10), Up, 1},
        {WM_RBUTTONUP, 0, MAKELPARAM(11, 12), Up, 2},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT | 0x1200, MAKELPARAM(13, 14), Move, 0x05},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 1), DoubleClick, 0},
        {WM_KEYUP, VK_RETURN, 0, KeyUp, 0},
        {WM_SETFOCUS, 0, 0, Focus, 0},
        {WM_KILLFOCUS, 0, 0, FocusLost, 0},
    };
    for (const Row& row : rows) {
        // Everything is cleared for each row, so the exact counts below belong to a single
        // message.
        log.calls.clear();
        log.mice.clear();
        received.clear();
        SendMessageW(child.window.handle, row.msg, row.wParam, row.lParam);
        ASSERT_EQ(log.calls.size(), 1u) << "message " << row.msg;
        EXPECT_EQ(log.calls[0].first, row.slot) << "message " << row.msg;
        EXPECT_TRUE(reachedClass(child.window.handle, row.msg)) << "message " << row.msg;
        // Mouse rows are checked through the copied MouseInfo. The raw argument is an address
        // there and has no value to compare.
        if (row.slot <= Up) {
            ASSERT_EQ(log.mice.size(), 1u);
            EXPECT_EQ(log.mice[0].x, LOWORD(static_cast<std::uintptr_t>(row.lParam)));
            EXPECT_EQ(log.mice[0].y, HIWORD(static_cast<std::uintptr_t>(row.lParam)));
            EXPECT_EQ(log.mice[0].button, row.button) << "message " << row.msg;
        } else if (row.slot == KeyUp) {
            EXPECT_EQ(log.calls[0].second, HookArgument(VK_RETURN));
        } else {
            EXPECT_EQ(log.calls[0].second, 0);
        }
    }
}

// Coordinates are taken as unsigned 16-bit words without sign extension: -3 becomes 65536 - 3 =
// 65533, and -1 becomes 65535. Hooks must expect such values for points left of or above the
// window.
TEST_F(ControlWindowTest, NegativePointIsLargeNumber) {
    Wrapped& child = *keep<Wrapped>(main);
    HookLog log;
    installAll(child.window, log);
    SendMessageW(child.window.handle, WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(static_cast<WORD>(-3), static_cast<WORD>(-1)));
    ASSERT_EQ(log.mice.size(), 1u);
    EXPECT_EQ(log.mice[0].x, 65533);
    EXPECT_EQ(log.mice[0].y, 65535);
}

// No hook is installed here: a message without one must cause no failure and must still reach the
// class procedure.
TEST_F(ControlWindowTest, AbsentHooksAreSkipped) {
    Wrapped& child = *keep<Wrapped>(main);
    const UINT messages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE,    WM_KEYDOWN,
                             WM_SETFOCUS,    WM_SIZE,      WM_LBUTTONDBLCLK};
    for (UINT msg : messages) {
        received.clear();
        SendMessageW(child.window.handle, msg, 0, 0);
        EXPECT_TRUE(reachedClass(child.window.handle, msg)) << msg;
    }
}

// Two children and the main window get three different brushes, so the right answer proves that
// the request went to the control named in lParam.
TEST_F(ControlWindowTest, ColourRequestsGetTheBrushTransparent) {
    Wrapped& first = *keep<Wrapped>(main);
    Wrapped& second = *keep<Wrapped>(main);
    first.window.setBackground(0x000000FF);
    second.window.setBackground(0x0000FF00);
    main->setBackground(0x00FF0000);
    const UINT reflected[] = {WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN,
                              WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC};
    for (UINT msg : reflected) {
        for (Wrapped* asking : {&first, &second}) {
            // Starts from the opposite mode in every pass, so TRANSPARENT afterwards can only come
            // from this request.
            SetBkMode(asking->window.dc, OPAQUE);
            received.clear();
            LRESULT brush =
                SendMessageW(main->handle, msg, reinterpret_cast<WPARAM>(asking->window.dc),
                             reinterpret_cast<LPARAM>(asking->window.handle));
            EXPECT_EQ(brush, reinterpret_cast<LRESULT>(asking->window.background)) << msg;
            EXPECT_EQ(GetBkMode(asking->window.dc), TRANSPARENT) << msg;
            EXPECT_FALSE(reachedClass(asking->window.handle, MSG_QUERY_BRUSH));
        }
    }
}

// These two colour messages are not reflected: the child's brush must not be the answer, and the
// background mode must stay as it was set.
TEST_F(ControlWindowTest, DialogColoursGoToDefault) {
    Wrapped& child = *keep<Wrapped>(main);
    child.window.setBackground(0x000000FF);
    for (UINT msg : {WM_CTLCOLORDLG, WM_CTLCOLORMSGBOX}) {
        SetBkMode(child.window.dc, OPAQUE);
        LRESULT brush = SendMessageW(main->handle, msg, reinterpret_cast<WPARAM>(child.window.dc),
                                     reinterpret_cast<LPARAM>(child.window.handle));
        EXPECT_NE(brush, reinterpret_cast<LRESULT>(child.window.background)) << msg;
        EXPECT_EQ(GetBkMode(child.window.dc), OPAQUE) << msg;
    }
}

// The control receives the notification code alone: identifier 7 is dropped, 0x0300 moves from the
// high word into wParam, and lParam becomes 0.
TEST_F(ControlWindowTest, CommandReflectedWithCode) {
    Wrapped& child = *keep<Wrapped>(main);
    received.clear();
    LRESULT answer = SendMessageW(main->handle, WM_COMMAND, MAKEWPARAM(7, 0x0300),
                                  reinterpret_cast<LPARAM>(child.window.handle));
    EXPECT_EQ(answer, 0);
    // Exactly one message may arrive, so the index below refers to the reflected command.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].window, child.window.handle);
    EXPECT_EQ(received[0].msg, WM_COMMAND);
    EXPECT_EQ(received[0].wParam, 0x0300u);
    EXPECT_EQ(received[0].lParam, 0);
}

// Vertical reports are turned into horizontal ones on the way to the control, so a control class
// has one message to handle. Code and position stay together in wParam unchanged.
TEST_F(ControlWindowTest, ScrollsArriveHorizontal) {
    Wrapped& child = *keep<Wrapped>(main);
    for (UINT msg : {WM_HSCROLL, WM_VSCROLL}) {
        received.clear();
        WPARAM report = MAKEWPARAM(SB_THUMBPOSITION, 42);
        SendMessageW(main->handle, msg, report, reinterpret_cast<LPARAM>(child.window.handle));
        ASSERT_EQ(received.size(), 1u) << msg;
        EXPECT_EQ(received[0].msg, WM_HSCROLL) << msg;
        EXPECT_EQ(received[0].wParam, report) << msg;
        EXPECT_EQ(received[0].lParam, 0) << msg;
    }
}

TEST_F(ControlWindowTest, OwnScrollBarGoesToDefault) {
    // lParam 0: not handled, so the message goes on to the replaced procedure.
    Wrapped& child = *keep<Wrapped>(main);
    received.clear();
    LRESULT result = 0;
    // Calls the handler directly to see its answer: false hands the message to the default
    // processing, and true, as for a control's handle below, ends it here.
    EXPECT_FALSE(main->handleMessage(result, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0));
    EXPECT_FALSE(main->handleMessage(result, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0));
    // Neither report may have reached the child, as neither named a control.
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(main->handleMessage(result, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
                                    reinterpret_cast<LPARAM>(child.window.handle)));
}

TEST_F(ControlWindowTest, SystemColoursByLowByte) {
    Wrapped& child = *keep<Wrapped>(main);
    struct Row {
        // Signed, so the two system colour rows are negative numbers. Their low byte is the index
        // for GetSysColor: 0x0F is 15, COLOR_BTNFACE, and 0x18 is 24, COLOR_INFOBK. The other rows
        // are colours taken as they are.
        std::int32_t value;
        COLORREF expected;
    };
    const Row rows[] = {
        {static_cast<std::int32_t>(0xFF00000F), GetSysColor(COLOR_BTNFACE)},
        {static_cast<std::int32_t>(0xFF000018), GetSysColor(COLOR_INFOBK)},
        {0, 0},
        {0x00123456, 0x00123456},
    };
    for (const Row& row : rows) {
        child.window.setBackground(row.value);
        // Reads the colour back from the brush itself, which shows what would really be painted.
        LOGBRUSH brush{};
        ASSERT_NE(GetObjectW(child.window.background, sizeof(brush), &brush), 0);
        EXPECT_EQ(brush.lbColor, row.expected) << std::hex << row.value;
    }
}

TEST_F(ControlWindowTest, ReplacedFontsAndBrushesAreDeleted) {
    Wrapped& child = *keep<Wrapped>(main);
    HFONT first = child.window.font;
    LOGFONTW logFont{};
    logFont.lfHeight = 20;
    child.window.setFont(CreateFontIndirectW(&logFont));
    EXPECT_NE(child.window.font, first);
    LOGFONTW gone{};
    // GetObjectW gives 0 for a handle that no longer exists, which is how the deletion is
    // detected.
    EXPECT_EQ(GetObjectW(first, sizeof(gone), &gone), 0) << "the default font was not deleted";

    // The first call replaces whatever brush the window began with, so the one watched next is
    // known to come from setBackground.
    child.window.setBackground(0x00000001);
    HBRUSH oldBrush = child.window.background;
    child.window.setBackground(0x00000002);
    LOGBRUSH goneBrush{};
    EXPECT_EQ(GetObjectW(oldBrush, sizeof(goneBrush), &goneBrush), 0)
        << "the replaced brush was not deleted";
}

TEST_F(ControlWindowTest, DefaultFontIs14PxTimes) {
    Wrapped& child = *keep<Wrapped>(main);
    LOGFONTW logFont{};
    ASSERT_NE(GetObjectW(child.window.font, sizeof(logFont), &logFont), 0);
    // A positive height measures the character cell; a negative one would measure the characters
    // themselves.
    EXPECT_EQ(logFont.lfHeight, 14);
    EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
    EXPECT_EQ(logFont.lfCharSet, 204);
    EXPECT_EQ(std::u16string(logFont.lfFaceName), u"Times New Roman");
}

TEST_F(ControlWindowTest, StyleTextVisibilityAndPlacement) {
    Wrapped& child = *keep<Wrapped>(main);
    child.window.setBorder(1);
    EXPECT_TRUE(child.window.getStyle() & WS_BORDER);
    child.window.setBorder(0);
    EXPECT_FALSE(child.window.getStyle() & WS_BORDER);
    child.window.setExStyle(WS_EX_CLIENTEDGE);
    EXPECT_EQ(child.window.getExStyle(), WS_EX_CLIENTEDGE);

    child.window.setText(WString(u"héllo"));
    EXPECT_EQ(text(child.window.getText()), u"héllo");
    child.window.setText(WString());
    EXPECT_EQ(text(child.window.getText()), u"");

    // IsWindowVisible also looks at the parents, so the child can count as visible only after the
    // main window is shown.
    main->show();
    child.window.setVisible(1);
    EXPECT_TRUE(IsWindowVisible(child.window.handle));
    child.window.setVisible(0);
    EXPECT_FALSE(IsWindowVisible(child.window.handle));

    child.window.moveTo(3, 4);
    child.window.resizeTo(50, 60);
    RECT bounds{};
    GetWindowRect(child.window.handle, &bounds);
    // GetWindowRect gives screen coordinates while moveTo takes the parent's client coordinates.
    // The corner is converted for the comparison; width and height need no conversion.
    POINT origin{bounds.left, bounds.top};
    ScreenToClient(main->handle, &origin);
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 4);
    EXPECT_EQ(bounds.right - bounds.left, 50);
    EXPECT_EQ(bounds.bottom - bounds.top, 60);
}

// The hook receives the address of a byte and writes its decision there: 1 keeps the window, 0
// lets it be destroyed. Asking alone must not close or keep anything.
TEST_F(ControlWindowTest, CloseRefusedOnlyByTheFlag) {
    struct Answer {
        std::uint8_t refuse;
        int asked = 0;
        void give(HookArgument flag) {
            ++asked;
            *reinterpret_cast<std::uint8_t*>(flag) = refuse;
        }
    } answer{1};
    main->closeHook = newHook<&Answer::give>(&answer);
    SendMessageW(main->handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(answer.asked, 1);
    EXPECT_TRUE(IsWindow(main->handle));

    // The hook stays bound to the same object, so changing the field changes the next answer.
    answer.refuse = 0;
    SendMessageW(main->handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(answer.asked, 2);
    EXPECT_FALSE(IsWindow(main->handle));
    // WM_DESTROY posted the quit message, so the loop ends at once.
    MSG message{};
    // GetMessageW returns 0 exactly when it takes out WM_QUIT.
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 0);
    EXPECT_EQ(message.message, WM_QUIT);
}

TEST_F(ControlWindowTest, CloseWithoutAHookDestroysTheWindow) {
    SendMessageW(main->handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(main->handle));
}

// The hook's values run against intuition: 0 reports activation, by mouse or otherwise, and 1
// reports deactivation.
TEST_F(ControlWindowTest, ActivationReportsZeroOrOne) {
    struct Activations {
        std::vector<HookArgument> seen;
        void take(HookArgument a) { seen.push_back(a); }
    } activations;
    std::vector<HookArgument>& seen = activations.seen;
    main->activateHook = newHook<&Activations::take>(&activations);
    LRESULT result = 0;
    for (WPARAM how : {WPARAM(WA_ACTIVE), WPARAM(WA_INACTIVE), WPARAM(WA_CLICKACTIVE)}) {
        // False in each case: the hook merely listens, and the default handling of the message
        // still follows.
        EXPECT_FALSE(main->handleMessage(result, WM_ACTIVATE, how, 0)) << how;
    }
    EXPECT_EQ(seen, (std::vector<HookArgument>{0, 1, 0}));
    // And through the window manager's own activation.
    seen.clear();
    // Activation through the system sends the message during this call, so the log can be checked
    // at once.
    SetActiveWindow(main->handle);
    EXPECT_EQ(seen, std::vector<HookArgument>{0});
}

// The main window of the fixture already exists, and a second form made without resetting the
// window services gets no window. The object must still be usable: setters do nothing and the text
// reads as empty.
TEST_F(ControlWindowTest, FailedRegistrationNoWindow) {
    FormWindow& second = *keep<FormWindow>(WString(u"second"), WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(second.handle, nullptr);
    EXPECT_EQ(second.previousProc, nullptr);
    // Every operation on it is an ineffective platform call.
    second.setText(WString(u"x"));
    second.setBorder(1);
    EXPECT_EQ(text(second.getText()), u"");
}

// Each kind selects a pair of style words. Kinds 0 and 6 share the style and differ in the
// extended one, while 8 and -1 give the same frame as 2.
TEST_F(ControlWindowTest, BorderStylesShapeTheFrame) {
    struct Row {
        std::int16_t n;
        DWORD style;
        DWORD exStyle;
    };
    const Row rows[] = {
        {0, 0x000B0000, 0},      {1, 0x00CB0000, 0},      {2, 0x00CF0000, 0},
        {3, 0x00C80000, 0x0101}, {4, 0x00C80000, 0x0080}, {5, 0x00CC0000, 0x0080},
        {6, 0x000B0000, 0x0001}, {7, 0x000F0000, 0},      {8, 0x00CF0000, 0},
        {-1, 0x00CF0000, 0},
    };
    for (const Row& row : rows) {
        // Without the reset a further form would get no window, as the test above shows. The
        // system controls are registered again after it, before the new form is made.
        resetWindowServices();
        registerSystemControls();
        FormWindow& w = *keep<FormWindow>(WString(u"frame"), WS_OVERLAPPEDWINDOW);
        ASSERT_NE(w.handle, nullptr);
        w.applyBorderStyle(row.n);
        // Compares the high word, which holds the general window styles, and leaves the low word
        // out.
        EXPECT_EQ(w.getStyle() & 0xFFFF0000u, row.style) << "kind " << row.n;
        EXPECT_EQ(w.getExStyle(), row.exStyle) << "kind " << row.n;
    }
}

} // namespace
