// The edit, button, up-down and progress elements on real controls: their methods,
// data points and events, and what they set up at init.
#include "UiFixture.h"

#include "platform/controls/CommonControls.h"
#include "ui/ButtonElement.h"
#include "ui/EditElement.h"
#include "ui/ProgressElement.h"
#include "ui/UpDownElement.h"

namespace {

// These tests place single input elements in a form, set their fields and links, call init() and
// then compare the element with the control behind it. Input comes either through the elements'
// static link methods or through messages sent to the controls, and results are read back from the
// control, from the DataValue passed in and from a Recorder. A test that expects events must call
// deliver() after init(); before that, changes go unreported. Whether an incoming value is
// consumed differs between elements, so several tests check its kind after the call.
class InputElementsTest : public UiTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, and the form must exist before make() is used, since make()
        // hands its window to the new element.
        UiTest::SetUp();
        makeForm();
    }
    // Leaves init() to the test, so that fields read at init can still be changed. Elements made
    // in one test share the same rectangle, which does not matter because they are reached by
    // handle and not by screen position.
    template <class Element>
    Element* make() {
        auto* element = keep<Element>(form->window);
        element->visible = 1;
        element->left = 5;
        element->top = 5;
        element->width = 60;
        element->height = 20;
        return element;
    }
};

TEST_F(InputElementsTest, EditStartsWithItsText) {
    Recorder events;
    auto edit = make<EditElement>();
    edit->initialText.assign(u"4");
    edit->onChange = events.link(1);
    edit->init();
    EXPECT_EQ(text(edit->window->getText()), u"4");
    EXPECT_EQ(text(edit->caption), u"4");
    // The link was set before init() and the text did change, but delivery is still off, so the
    // starting text is not reported as a change.
    EXPECT_TRUE(events.fired.empty());
}

TEST_F(InputElementsTest, SetTextTakesValueAndFires) {
    Recorder events;
    auto edit = make<EditElement>();
    edit->initialText.assign(u"old");
    edit->onChange = events.link(1);
    edit->init();
    deliver();

    DataValue four = makeInteger(4);
    // The integer 4 becomes the text "4", and the value is left as None because the method takes
    // it over.
    EditElement::setText(edit, &four, 0);
    EXPECT_EQ(text(edit->window->getText()), u"4");
    EXPECT_EQ(four.kind, ValueKind::None) << "the incoming value is consumed";
    ASSERT_FALSE(events.fired.empty());
    // Only the last event is compared, which leaves open how many changes the control reports for
    // one replacement.
    EXPECT_EQ(events.fired.back().kind, ValueKind::String);
    EXPECT_EQ(events.fired.back().text, u"4");

    DataValue none;
    // A value of kind None is not ignored: it empties the box, and that change is reported as an
    // empty string.
    EditElement::setText(edit, &none, 0);
    EXPECT_EQ(text(edit->window->getText()), u"");
    EXPECT_EQ(events.fired.back().text, u"");
}

TEST_F(InputElementsTest, SetTextWithSourceIgnores) {
    Provider source;
    source.answer = makeString(u"from link");
    auto edit = make<EditElement>();
    edit->textSource = source.link();
    edit->init();
    deliver();
    DataValue incoming = makeString(u"ignored");
    // With a text source linked, the source supplies the text and the incoming value is neither
    // used nor consumed.
    EditElement::setText(edit, &incoming, 0);
    EXPECT_EQ(text(edit->window->getText()), u"from link");
    EXPECT_EQ(incoming.kind, ValueKind::String);
    EXPECT_EQ(text(incoming.string), u"ignored");
}

TEST_F(InputElementsTest, EditTextDataPointAndUserTyping) {
    Recorder events;
    auto edit = make<EditElement>();
    edit->onChange = events.link(1);
    edit->init();
    deliver();
    SetFocus(edit->window->handle);
    // SendMessageW returns after the character is handled, so each event is recorded by the next
    // line. An event carries the whole text so far, "h" and then "hi", not the single character.
    SendMessageW(edit->window->handle, WM_CHAR, 'h', 0);
    SendMessageW(edit->window->handle, WM_CHAR, 'i', 0);
    ASSERT_EQ(events.fired.size(), 2u);
    EXPECT_EQ(events.fired[0].text, u"h");
    EXPECT_EQ(events.fired[1].text, u"hi");
    DataValue asked;
    EditElement::text(edit, &asked, 0);
    EXPECT_EQ(asked.kind, ValueKind::String);
    EXPECT_EQ(text(asked.string), u"hi");
}

TEST_F(InputElementsTest, ButtonFiresItsClickData) {
    // Records what it is handed and then overwrites it with 999. If the button passed out its own
    // clickData, the second click would deliver the integer 999 instead of "go".
    struct Mutator {
        std::vector<Fired> seen;
        static void handle(void* t, DataValue* v, std::uint16_t) {
            auto* self = static_cast<Mutator*>(t);
            self->seen.push_back({0, v->kind, v->integer, std::u16string(v->string.chars())});
            // A handler may change what it was handed; the next click is not affected.
            setInteger(v, 999);
        }
    } mutator;
    auto button = make<ButtonElement>();
    button->caption.assign(u"Ping");
    button->clickData = makeString(u"go");
    button->onClick = newLink(&mutator, &Mutator::handle, 0);
    button->init();
    deliver();
    SendMessageW(button->window->handle, BM_CLICK, 0, 0);
    SendMessageW(button->window->handle, BM_CLICK, 0, 0);
    ASSERT_EQ(mutator.seen.size(), 2u);
    for (const Fired& f : mutator.seen) {
        EXPECT_EQ(f.kind, ValueKind::String);
        EXPECT_EQ(f.text, u"go");
    }
    EXPECT_EQ(text(button->clickData.string), u"go");
    EXPECT_EQ(button->clickData.kind, ValueKind::String);
}

TEST_F(InputElementsTest, ButtonWithoutClickDataFiresNoData) {
    Recorder events;
    auto button = make<ButtonElement>();
    button->onClick = events.link(3);
    button->init();
    deliver();
    SendMessageW(button->window->handle, BM_CLICK, 0, 0);
    // Missing click data does not suppress the event; the handler is still called once, with a
    // value of kind None.
    ASSERT_EQ(events.fired.size(), 1u);
    EXPECT_EQ(events.fired[0].kind, ValueKind::None);
}

TEST_F(InputElementsTest, UpDownRangeAccelerationAndDirection) {
    auto arrows = make<UpDownElement>();
    arrows->minimum = 1;
    arrows->maximum = 99;
    arrows->increment = 3;
    arrows->vertical = 1;
    arrows->init();
    HWND w = arrows->window->handle;
    // Both start at -5, a value neither end should have, so a message that wrote nothing would
    // show up in the checks.
    std::int32_t low = -5;
    std::int32_t high = -5;
    SendMessageW(w, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 99);
    UDACCEL accel{};
    // The 1 passed in is the room in the array, and the 1 returned is the number of acceleration
    // steps the control holds, so there is a single entry.
    EXPECT_EQ(SendMessageW(w, UDM_GETACCEL, 1, reinterpret_cast<LPARAM>(&accel)), 1);
    EXPECT_EQ(accel.nSec, 1u);
    EXPECT_EQ(accel.nInc, 3u);
    EXPECT_FALSE(arrows->window->getStyle() & UDS_HORZ);

    auto sideways = make<UpDownElement>();
    sideways->vertical = 0;
    sideways->init();
    EXPECT_TRUE(sideways->window->getStyle() & UDS_HORZ);
}

TEST_F(InputElementsTest, UpDownRangeIsMinToMax) {
    // Below and above the control's default range of 0 .. 100 and reversed ones.
    struct Row {
        std::int32_t minimum, maximum;
    };
    // The last row is reversed on purpose: 10 and 5 must come back as given, not swapped or
    // replaced by the default range.
    for (Row row : {Row{1, 99}, Row{-50, -10}, Row{200, 300}, Row{10, 5}}) {
        auto arrows = make<UpDownElement>();
        arrows->minimum = row.minimum;
        arrows->maximum = row.maximum;
        arrows->init();
        std::int32_t low = 0;
        std::int32_t high = 0;
        SendMessageW(arrows->window->handle, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                     reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, row.minimum);
        EXPECT_EQ(high, row.maximum);
    }
}

TEST_F(InputElementsTest, UpDownFiresSignedPosition) {
    Recorder events;
    auto arrows = make<UpDownElement>();
    arrows->minimum = 1;
    arrows->maximum = 99;
    arrows->vertical = 1;
    arrows->onChange = events.link(1);
    arrows->init();
    deliver();
    DataValue seven = makeString(u"7");
    UpDownElement::setPosition(arrows, &seven, 0);
    EXPECT_EQ(SendMessageW(arrows->window->handle, UDM_GETPOS32, 0, 0), 7);
    // Unlike the edit element's setText, setting the position reads the string "7" as a number and
    // leaves the caller's value as it was.
    EXPECT_EQ(seven.kind, ValueKind::String) << "not consumed";

    HWND w = arrows->window->handle;
    for (WORD position : {WORD(8), WORD(0xFFFF)}) {
        // An up-down control reports to its parent, so the message goes to the form with the
        // control's handle in lParam. The position sits in the high word of wParam and is read as
        // signed 16 bits, which turns 0xFFFF into -1.
        SendMessageW(form->window->handle, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
                     reinterpret_cast<LPARAM>(w));
    }
    SendMessageW(form->window->handle, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 8),
                 reinterpret_cast<LPARAM>(w));
    // Two thumb positions and the end of the scroll make three events. The earlier setPosition
    // call adds none, or the first event would not be 8.
    ASSERT_EQ(events.fired.size(), 3u);
    EXPECT_EQ(events.fired[0].integer, 8);
    EXPECT_EQ(events.fired[1].integer, -1);
    EXPECT_EQ(events.fired[2].integer, 8);
    EXPECT_EQ(events.fired[0].kind, ValueKind::Integer);
}

TEST_F(InputElementsTest, ProgressStyleRangeAndBarColour) {
    auto bar = make<ProgressElement>();
    bar->maximum = 4;
    bar->smooth = 1;
    bar->vertical = 1;
    // The value does not fit a signed 32-bit integer as a positive number, so it is stored by its
    // bit pattern, and the same bits are expected back as a COLORREF below.
    bar->barColor = static_cast<std::int32_t>(0xFF00000F);
    bar->init();
    HWND w = bar->window->handle;
    EXPECT_EQ(bar->window->getStyle() & (PBS_SMOOTH | PBS_VERTICAL), PBS_SMOOTH | PBS_VERTICAL);
    PBRANGE range{};
    SendMessageW(w, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 4);
    // Setting the colour again answers the one set at init: passed on unchanged.
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(w, CCM_SETBKCOLOR, 0, 0)), 0xFF00000Fu);

    auto other = make<ProgressElement>();
    // Only the style bits are checked: 2 does not turn the bar vertical, so the field is not a
    // plain zero or non-zero switch.
    other->vertical = 2;
    other->init();
    EXPECT_EQ(other->window->getStyle() & (PBS_SMOOTH | PBS_VERTICAL), 0u);
}

TEST_F(InputElementsTest, ProgressTakesTheInteger) {
    auto bar = make<ProgressElement>();
    bar->maximum = 10;
    bar->init();
    HWND w = bar->window->handle;
    DataValue real;
    // 3.9 tells truncation from rounding: the bar must stand at 3, not 4, and the value stays a
    // Real because it is not consumed.
    setReal(&real, 3.9f);
    ProgressElement::setPosition(bar, &real, 0);
    EXPECT_EQ(SendMessageW(w, PBM_GETPOS, 0, 0), 3);
    EXPECT_EQ(real.kind, ValueKind::Real);

    // Text that is no number counts as 0, so the range shrinks to 0..0 instead of keeping the
    // earlier maximum of 10.
    DataValue notANumber = makeString(u"x");
    ProgressElement::setMaximum(bar, &notANumber, 0);
    PBRANGE range{};
    SendMessageW(w, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 0);

    DataValue seven = makeString(u"7");
    ProgressElement::setMaximum(bar, &seven, 0);
    SendMessageW(w, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iHigh, 7);
}

} // namespace
