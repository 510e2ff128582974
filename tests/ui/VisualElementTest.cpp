// The shared part of every visual element: properties applied to the window at init,
// the font made from a FontSpec, and the mouse, key and focus messages of the control
// turned into events on the element's links, reaching nobody until delivery is on.
#include "UiFixture.h"

#include "platform/gdi/Gdi.h"
#include "ui/ButtonElement.h"
#include "ui/EditElement.h"

namespace {

// Reads a font handle back into its LOGFONTW, so the tests check what GDI holds rather than the
// FontSpec fields. EXPECT is used because ASSERT cannot appear in a function that returns a value;
// if the read fails, the caller gets an all-zero struct.
LOGFONTW fontOf(HFONT font) {
    LOGFONTW logFont{};
    EXPECT_NE(GetObjectW(font, sizeof(logFont), &logFont), 0);
    return logFont;
}

TEST(FontSpecTest, CellSizeWeightStyleBitsFaceAndCharset) {
    resetWindowServices();
    struct Row {
        std::uint8_t size;
        std::uint8_t style;
        std::uint8_t charset;
        LONG height;
        LONG width;
        LONG weight;
        BYTE italic, underline, strike;
    };
    // The expected cell height is size + 6 and the width is size / 2 + 1 in integer division: 9
    // gives 15 and 5, 0 gives 6 and 1, 255 gives 261 and 128. Style is a bit set: 1 makes the
    // weight 700, 2 italic, 4 underline and 8 strike-out, so 15 sets them all. Without bit 1 the
    // weight stays 0.
    const Row rows[] = {
        {8, 0, 204, 14, 5, 0, 0, 0, 0},  {9, 0, 204, 15, 5, 0, 0, 0, 0},
        {10, 0, 1, 16, 6, 0, 0, 0, 0},   {0, 0, 1, 6, 1, 0, 0, 0, 0},
        {8, 1, 0, 14, 5, 700, 0, 0, 0},  {8, 2, 0, 14, 5, 0, 1, 0, 0},
        {8, 4, 0, 14, 5, 0, 0, 1, 0},    {8, 8, 0, 14, 5, 0, 0, 0, 1},
        {8, 15, 0, 14, 5, 700, 1, 1, 1}, {255, 0, 0, 261, 128, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        FontSpec description(WString(u"MS Sans Serif"), row.size, row.style, row.charset);
        HFONT font = description.createFont();
        ASSERT_NE(font, nullptr);
        LOGFONTW made = fontOf(font);
        // The int casts make a failure message print the number; an 8-bit value would be streamed
        // as a character.
        EXPECT_EQ(made.lfHeight, row.height) << int(row.size);
        EXPECT_EQ(made.lfWidth, row.width) << int(row.size);
        EXPECT_EQ(made.lfWeight, row.weight) << int(row.style);
        EXPECT_EQ(made.lfItalic, row.italic) << int(row.style);
        EXPECT_EQ(made.lfUnderline, row.underline) << int(row.style);
        EXPECT_EQ(made.lfStrikeOut, row.strike) << int(row.style);
        EXPECT_EQ(made.lfCharSet, row.charset);
        EXPECT_EQ(std::u16string(made.lfFaceName), u"MS Sans Serif");
        // createFont hands over a GDI object that the caller has to delete.
        DeleteObject(font);
    }
}

// lfFaceName has room for 32 characters including the terminator, so a 40-character face must be
// cut to 31 and still end in a null.
TEST(FontSpecTest, LongFaceCutTo31Characters) {
    resetWindowServices();
    std::u16string longFace(40, u'x');
    FontSpec description(WString(longFace.c_str()), 8, 0, 1);
    HFONT font = description.createFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::u16string(fontOf(font).lfFaceName), std::u16string(31, u'x'));
    DeleteObject(font);
}

TEST(FontSpecTest, AssignmentCopiesAllFourFields) {
    FontSpec a(WString(u"Arial"), 9, 3, 204);
    FontSpec b;
    // Assigning to an existing object exercises operator=; writing FontSpec b = a would test the
    // copy constructor instead.
    b = a;
    EXPECT_EQ(text(b.face), u"Arial");
    EXPECT_EQ(b.size, 9);
    EXPECT_EQ(b.style, 3);
    EXPECT_EQ(b.charset, 204);
}

// Gives each test a button with its properties and links set but init() not yet called, so a test
// can still change properties before they are applied. Delivery is off until the test calls
// deliver().
class VisualElementTest : public UiTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first: it registers the control classes and the display that
        // the form and button rely on.
        UiTest::SetUp();
        makeForm();
        button = keep<ButtonElement>(form->window);
        button->left = 20;
        button->top = 30;
        button->width = 40;
        button->height = 22;
        button->visible = 1;
        button->border = 1;
        button->color = 0x00224466;
        button->caption.assign(u"Ping");
        button->font = FontSpec(WString(u"Arial"), 9, 1, 204);
        // The link indices 1 to 8 are what the tests use to tell the events apart in the recorder.
        button->onMouseDown = events.link(1);
        button->onMouseUp = events.link(2);
        button->onMouseMove = events.link(3);
        button->onKeyDown = events.link(4);
        button->onKeyUp = events.link(5);
        button->onFocus = events.link(6);
        button->onFocusLost = events.link(7);
        button->onDoubleClick = events.link(8);
    }
    HWND control() const { return button->window->handle; }

    // The links hold a plain pointer to this recorder. It outlasts the windows because TearDown
    // resets the window services before any member is destroyed.
    Recorder events;
    ButtonElement* button = nullptr;
};

TEST_F(VisualElementTest, InitAppliesBoundsBorderColourAndFont) {
    button->init();
    RECT bounds{};
    GetWindowRect(control(), &bounds);
    POINT origin{bounds.left, bounds.top};
    // GetWindowRect answers in screen coordinates, while left and top are relative to the form's
    // client area.
    ScreenToClient(form->window->handle, &origin);
    EXPECT_EQ(origin.x, 20);
    EXPECT_EQ(origin.y, 30);
    EXPECT_EQ(bounds.right - bounds.left, 40);
    EXPECT_EQ(bounds.bottom - bounds.top, 22);
    // True only if the parent is visible as well, so this also relies on makeForm setting visible
    // to 1.
    EXPECT_TRUE(IsWindowVisible(control()));
    EXPECT_TRUE(button->window->getStyle() & WS_BORDER);
    LOGBRUSH brush{};
    ASSERT_NE(GetObjectW(button->window->background, sizeof(brush), &brush), 0);
    EXPECT_EQ(brush.lbColor, 0x00224466u);
    EXPECT_EQ(text(button->window->getText()), u"Ping");
    LOGFONTW made = fontOf(button->window->font);
    // Size 9 gives 9 + 6 = 15, and style bit 1 gives the weight 700.
    EXPECT_EQ(made.lfHeight, 15);
    EXPECT_EQ(made.lfWeight, 700);
    EXPECT_EQ(SendMessageW(control(), WM_GETFONT, 0, 0),
              reinterpret_cast<LRESULT>(button->window->font));
}

TEST_F(VisualElementTest, InvisibleBorderlessElementsStayThatWay) {
    button->visible = 0;
    button->border = 0;
    button->init();
    EXPECT_FALSE(IsWindowVisible(control()));
    EXPECT_FALSE(button->window->getStyle() & WS_BORDER);
}

TEST_F(VisualElementTest, InputFiresItsEvents) {
    button->init();
    deliver();
    struct Row {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        std::uint16_t event;
        ValueKind kind;
        std::int32_t integer;
    };
    // Presses and releases carry 1 for the left button and 2 for the right. A move carries the
    // wParam flags, here MK_SHIFT (4) | MK_LBUTTON (1) = 5, and keys carry the virtual key code.
    // Focus changes and double clicks carry no value.
    const Row rows[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4), 1, ValueKind::Integer, 1},
        {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6), 1, ValueKind::Integer, 2},
        {WM_LBUTTONUP, 0, MAKELPARAM(7, 8), 2, ValueKind::Integer, 1},
        {WM_RBUTTONUP, 0, MAKELPARAM(9, 10), 2, ValueKind::Integer, 2},
        {WM_MOUSEMOVE, MK_SHIFT | MK_LBUTTON, MAKELPARAM(11, 12), 3, ValueKind::Integer, 5},
        {WM_KEYDOWN, 'Q', 0, 4, ValueKind::Integer, 'Q'},
        {WM_KEYUP, VK_F1, 0, 5, ValueKind::Integer, int(VK_F1)},
        {WM_SETFOCUS, 0, 0, 6, ValueKind::None, 0},
        {WM_KILLFOCUS, 0, 0, 7, ValueKind::None, 0},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 2), 8, ValueKind::None, 0},
    };
    for (const Row& row : rows) {
        events.fired.clear();
        // SendMessageW returns after the window procedure has run, so the events can be checked
        // without pump().
        SendMessageW(control(), row.msg, row.wParam, row.lParam);
        // The button itself may take the focus on a press, which fires onFocus too.
        auto fired = events.at(row.event);
        ASSERT_EQ(fired.size(), 1u) << "message " << row.msg;
        EXPECT_EQ(fired[0].kind, row.kind) << "message " << row.msg;
        if (row.kind == ValueKind::Integer) {
            EXPECT_EQ(fired[0].integer, row.integer) << "message " << row.msg;
        }
        // Key and focus rows have a zero lParam and no position to compare. For the others x is
        // the low word and y the high word.
        if (row.lParam != 0 && row.msg != WM_LBUTTONDBLCLK) {
            EXPECT_EQ(button->mouseX, LOWORD(static_cast<std::uintptr_t>(row.lParam)));
            EXPECT_EQ(button->mouseY, HIWORD(static_cast<std::uintptr_t>(row.lParam)));
        }
    }
}

// The event value holds only the button number. The position lives in the element's fields, so the
// second press replaces (1, 2) with (30, 40).
TEST_F(VisualElementTest, TwoDownsFireLatestPosition) {
    button->init();
    deliver();
    SendMessageW(control(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2));
    SendMessageW(control(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 40));
    auto downs = events.at(1);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].integer, 1);
    EXPECT_EQ(downs[1].integer, 2);
    EXPECT_EQ(button->mouseX, 30);
    EXPECT_EQ(button->mouseY, 40);
}

// deliver() is not called, so the DispatchHook is still the noDispatch that SetUp installed.
TEST_F(VisualElementTest, EventsReachNobodyUntilDeliveryIsOn) {
    button->init();
    SendMessageW(control(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2));
    SendMessageW(control(), WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(events.fired.empty());
    // The position is still kept.
    EXPECT_EQ(button->mouseX, 1);
}

TEST_F(VisualElementTest, FocusFiresFocusAndLost) {
    button->init();
    // A second control to take the focus away from the button. It has no recorder links, so it
    // adds nothing to the list.
    auto* other = keep<EditElement>(form->window);
    other->visible = 1;
    other->width = 30;
    other->height = 20;
    other->init();
    deliver();
    SetFocus(control());
    SetFocus(other->window->handle);
    // The whole list is checked rather than at(), which proves the order and that nothing else
    // fired.
    ASSERT_EQ(events.fired.size(), 2u);
    EXPECT_EQ(events.fired[0].index, 6);
    EXPECT_EQ(events.fired[1].index, 7);
}

TEST_F(VisualElementTest, UnlinkedDoesNothing) {
    ButtonElement& bare = *keep<ButtonElement>(form->window);
    bare.visible = 1;
    bare.width = 30;
    bare.height = 20;
    bare.init();
    // Delivery is on, so the events of an element with no links set do go through fireChain.
    deliver();
    for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_KEYDOWN, WM_KEYUP, WM_SETFOCUS,
                     WM_KILLFOCUS, WM_LBUTTONDBLCLK}) {
        SendMessageW(bare.window->handle, msg, 0, 0);
    }
    // Getting this far is most of the test, since a crash on an unset link would have ended it in
    // the loop.
    EXPECT_TRUE(IsWindow(bare.window->handle));
}

} // namespace
