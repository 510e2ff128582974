// The equality switch: a match fires no data, a mismatch forwards the value it was handed.
#include "elements/EqualitySwitch.h"
#include "tests/elements/LinkRecorder.h"

namespace {

// Sends values of several kinds through a switch that compares with integer 2, and checks that
// exactly one of its two events fires, and with which data.
class EqualitySwitchTest : public LiveDispatch {};

TEST_F(EqualitySwitchTest, MatchFiresNoDataElseValue) {
    struct Case {
        DataValue incoming;
        bool equal;
    };
    const Case cases[] = {
        {integerValue(2), true},    {integerValue(3), false},
        {stringValue(u"2"), false}, // kinds must match
        {realValue(2.0f), false},   {DataValue(), false},
    };
    for (const Case& c : cases) {
        LinkRecorder onEqual, onNotEqual;
        EqualitySwitch sw;
        // Only integer 2 matches: the text "2" and real 2.0 have the same content but another
        // kind, so they go to onNotEqual.
        sw.compareValue = integerValue(2);
        sw.onEqual = onEqual.link();
        sw.onNotEqual = onNotEqual.link();
        DataValue v = c.incoming;
        callThroughLoop(&sw, EqualitySwitch::check, &v);
        if (c.equal) {
            ASSERT_EQ(onEqual.seen.size(), 1u);
            // The matching 2 is not passed on; the recorder must see no data.
            EXPECT_EQ(onEqual.seen[0], Seen::none());
            EXPECT_TRUE(onNotEqual.seen.empty());
        } else {
            ASSERT_EQ(onNotEqual.seen.size(), 1u) << ::testing::PrintToString(Seen::of(v));
            // The expectation comes from the row rather than from v, which the switch was free to
            // change.
            EXPECT_EQ(onNotEqual.seen[0], Seen::of(c.incoming));
            EXPECT_EQ(onNotEqual.seen[0].at, &v) << "the value itself, not a copy";
            EXPECT_TRUE(onEqual.seen.empty());
        }
    }
}

} // namespace
