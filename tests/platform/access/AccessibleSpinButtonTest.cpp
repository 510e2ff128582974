// The up-down arrows as a screen reader meets them: named by their buddy box, focusable,
// a value between the range's bounds, and a value set that steps them through posted
// keys, so the parent hears each step as from a press. Over the headless display.
#include "ControlFixture.h"

#include "platform/access/AccessibleWindow.h"

#include <atk/atk.h>

#include <cmath>

namespace {

class AccessibleSpinButtonTest : public ControlFixture {
  protected:
    void SetUp() override {
        ControlFixture::SetUp();
        log = create(WC_EDITW, u"", ES_MULTILINE, 5, 5, 120, 60, 1);
        count = create(WC_EDITW, u"4", WS_TABSTOP, 5, 80, 20, 20, 2);
        arrows = create(UPDOWN_CLASSW, nullptr, WS_TABSTOP, 25, 80, 12, 20, 3);
        SendMessageW(arrows, UDM_SETRANGE32, 1, 99);
        SendMessageW(arrows, UDM_SETPOS32, 0, 4);
        object = assistive::accessibleFor(arrows);
        value = ATK_VALUE(object);
    }
    void TearDown() override {
        // The naming made objects of the boxes too; the next test's windows reuse handles.
        for (HWND window : {log, count, arrows}) {
            assistive::forgetAccessible(window);
        }
        ControlFixture::TearDown();
    }
    double current() {
        double position = 0;
        atk_value_get_value_and_text(value, &position, nullptr);
        return position;
    }
    // The positions the parent heard, SB_ENDSCROLL as -1.
    std::vector<int> heard() {
        std::vector<int> positions;
        for (const Note& n : takeNotes()) {
            if (n.message == WM_VSCROLL) {
                positions.push_back(n.low == SB_ENDSCROLL ? -1 : n.high);
            }
        }
        return positions;
    }
    HWND log = nullptr, count = nullptr, arrows = nullptr;
    AtkObject* object = nullptr;
    AtkValue* value = nullptr;
};

TEST_F(AccessibleSpinButtonTest, NamedByBuddyFocusableInRange) {
    EXPECT_EQ(atk_object_get_role(object), ATK_ROLE_SPIN_BUTTON);
    EXPECT_STREQ(atk_object_get_name(object), "Count");
    AtkStateSet* states = atk_object_ref_state_set(object);
    EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_FOCUSABLE));
    EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_FOCUSED));
    g_object_unref(states);
    SetFocus(arrows);
    states = atk_object_ref_state_set(object);
    EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_FOCUSED));
    g_object_unref(states);

    AtkRange* range = atk_value_get_range(value);
    EXPECT_EQ(atk_range_get_lower_limit(range), 1);
    EXPECT_EQ(atk_range_get_upper_limit(range), 99);
    atk_range_free(range);
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(atk_value_get_increment(value), 1);
    UDACCEL byFive{0, 5};
    SendMessageW(arrows, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&byFive));
    EXPECT_EQ(atk_value_get_increment(value), 5);

    // Arrows without a buddy have no name to give.
    SendMessageW(arrows, UDM_SETBUDDY, 0, 0);
    EXPECT_STREQ(atk_object_get_name(object), "");
}

// Each row: the range as given, the step, the value asked for, the positions the parent
// hears after the loop ran, and where the arrows end.
TEST_F(AccessibleSpinButtonTest, SetValueStepsTheArrows) {
    struct Row {
        const char* name;
        int low, high, step;
        double wanted;
        std::vector<int> heard;
        int ends;
    };
    const Row rows[] = {
        {"up three", 1, 99, 1, 7, {5, 6, 7, -1}, 7},
        {"down two", 1, 99, 1, 2, {3, 2, -1}, 2},
        {"already there", 1, 99, 1, 4.2, {}, 4},
        {"past the top: to the top", 1, 99, 1, 500, {}, 99}, // 95 steps, checked below
        {"a range given upside down", 99, 1, 1, 6, {5, 6, -1}, 6},
        {"whole steps of five", 1, 99, 5, 14, {9, 14, -1}, 14},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(row.low), row.high);
        SendMessageW(arrows, UDM_SETPOS32, 0, 4);
        UDACCEL accel{0, static_cast<UINT>(row.step)};
        SendMessageW(arrows, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
        takeNotes();
        atk_value_set_value(value, row.wanted);
        EXPECT_EQ(current(), 4) << "nothing moves before the loop runs";
        pump();
        std::vector<int> positions = heard();
        if (row.ends == 99) { // 95 steps, each heard
            ASSERT_EQ(positions.size(), 96u);
            EXPECT_EQ(positions[94], 99);
            EXPECT_EQ(positions.back(), -1);
        } else {
            EXPECT_EQ(positions, row.heard);
        }
        EXPECT_EQ(current(), row.ends);
    }
}

TEST_F(AccessibleSpinButtonTest, AnImpossibleSetMovesNothing) {
    SendMessageW(arrows, UDM_SETRANGE32, 0, 100000);
    SendMessageW(arrows, UDM_SETPOS32, 0, 4);
    takeNotes();
    for (double wanted : {std::nan(""), HUGE_VAL, 90000.0}) { // the last: too many steps
        atk_value_set_value(value, wanted);
    }
    EnableWindow(arrows, FALSE);
    atk_value_set_value(value, 7);
    pump();
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(current(), 4);
}

} // namespace
