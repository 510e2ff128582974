// The comparison switch: compareValues by the left operand's kind, and compare handing
// on the incoming value exactly as it arrived, whatever the operand reading consumed.
#include "elements/CompareSwitch.h"
#include "tests/elements/LinkRecorder.h"

#include <cmath>

namespace {

using Op = CompareOp;

struct CompareCase {
    const char* what;
    DataValue left, right;
    // Whether each code 0 to 5 holds.
    bool holds[6];
};

// clang-format off
const CompareCase compareCases[] = {
    // holds, in code order: Equal, Less, Greater, LessOrEqual, GreaterOrEqual, NotEqual
    {"int 5 vs real 5.7 (right truncated)", integerValue(5), realValue(5.7f), {true, false, false, true, true, false}},
    {"real 5.7 vs int 5", realValue(5.7f), integerValue(5),      {false, false, true, false, true, true}},
    {"int -3 vs string \"-3\"", integerValue(-3), stringValue(u"-3"), {true, false, false, true, true, false}},
    {"int vs no data (0)", integerValue(3), DataValue(),         {false, false, true, false, true, true}},
    {"string \"10\" vs int 9 (by length)", stringValue(u"10"), integerValue(9), {false, false, true, false, true, true}},
    {"string abc vs xyz", stringValue(u"abc"), stringValue(u"xyz"), {false, false, false, true, true, true}},
    {"string abc vs abc", stringValue(u"abc"), stringValue(u"abc"), {true, false, false, true, true, false}},
    {"empty string vs no data", stringValue(u""), DataValue(),   {true, false, false, true, true, false}},
    {"real 2.5 vs string \"2.5\"", realValue(2.5f), stringValue(u"2.5"), {true, false, false, true, true, false}},
    {"real NaN vs 1", realValue(NAN), realValue(1.0f),            {false, false, false, false, false, true}},
    {"no data vs no data", DataValue(), DataValue(),             {false, false, false, false, false, false}},
    {"no data vs int", DataValue(), integerValue(1),             {false, false, false, false, false, false}},
};
// clang-format on

TEST(CompareValues, EachCodeByTheLeftOperandsKind) {
    for (const CompareCase& c : compareCases) {
        for (int code = 0; code < 6; ++code) {
            // The loop counter serves both as the operator and as the index into holds, so the
            // order of holds must follow the numeric values of CompareOp.
            EXPECT_EQ(CompareSwitch::compareValues(c.left, c.right, static_cast<Op>(code)),
                      c.holds[code])
                << c.what << ", code " << code;
        }
        // Codes past the six operators must answer false for every pair, including those where
        // Equal or NotEqual holds.
        EXPECT_FALSE(CompareSwitch::compareValues(c.left, c.right, static_cast<Op>(6))) << c.what;
        EXPECT_FALSE(CompareSwitch::compareValues(c.left, c.right, static_cast<Op>(255))) << c.what;
    }
}

// Both operands start as integer 1, so the left kind byte alone makes Equal fail. NotEqual must
// fail as well, which means it cannot be computed as the negation of Equal for these kinds.
TEST(CompareValues, FlaggedAndWordKindsNeverHold) {
    DataValue flagged = integerValue(1);
    flagged.setKindByte(0x81);
    DataValue word = integerValue(1);
    word.setKindByte(10);
    for (const DataValue* left : {&flagged, &word}) {
        EXPECT_FALSE(CompareSwitch::compareValues(*left, integerValue(1), Op::Equal));
        EXPECT_FALSE(CompareSwitch::compareValues(*left, integerValue(1), Op::NotEqual));
    }
}

// The operands differ in kind, so the comparison has to read one in terms of the other. The result
// is dropped because only the state of the two values afterwards matters here.
TEST(CompareValues, ReadsWithoutChangingEitherValue) {
    const DataValue left = stringValue(u"abc");
    const DataValue right = integerValue(12);
    CompareSwitch::compareValues(left, right, Op::Less);
    EXPECT_EQ(Seen::of(left), Seen::ofString(u"abc"));
    EXPECT_EQ(Seen::of(right), Seen::ofInteger(12));
}

// Wires one switch to a recorder on each outcome, so a test sees which event fired and with what
// data. The recorders are declared before the switch, so they are destroyed after it and its links
// never outlive their targets.
class CompareSwitchTest : public LiveDispatch {
  protected:
    LinkRecorder onTrue, onFalse;
    CompareSwitch sw;

    void SetUp() override {
        LiveDispatch::SetUp();
        sw.onTrue = onTrue.link();
        sw.onFalse = onFalse.link();
    }
};

TEST_F(CompareSwitchTest, ValueRestoredForTheChosenEvent) {
    // No links, both defaults empty: left is the incoming 3, right is no data (0).
    sw.comparison = Op::Greater;
    // The same value is first the left operand and then the event's data: 3 > 0 holds, so onTrue
    // must receive the 3 again after the operand reading has used it.
    DataValue v = integerValue(3);
    callThroughLoop(&sw, CompareSwitch::compare, &v);
    ASSERT_EQ(onTrue.seen.size(), 1u);
    EXPECT_EQ(onTrue.seen[0], Seen::ofInteger(3));
    // Comparing addresses catches what the value check above cannot: a switch firing an equal copy
    // would still show 3, but at another address.
    EXPECT_EQ(onTrue.seen[0].at, &v) << "handed on by tail firing";
    EXPECT_TRUE(onFalse.seen.empty());
    EXPECT_EQ(Seen::of(v), Seen::ofInteger(3));
}

// An unlinked left operand takes the incoming value first; with the left linked, that value is
// left over for the right. In the first row this gives 4 > 3, so onTrue fires. In the last row
// both operands are 3, yet code 6 still has to fire onFalse.
TEST_F(CompareSwitchTest, DefaultsAndLinksDecideTheOperands) {
    struct Case {
        const char* what;
        Op code;
        bool linkLeft;
        DataValue defaultRight;
        bool toTrue;
    };
    const Case cases[] = {
        // the link answers 4; the incoming 3 becomes right.
        {"left linked, right takes incoming", Op::Greater, true, DataValue(), true},
        // left takes the incoming 3; right is the default 3.
        {"left incoming, right default", Op::Equal, false, integerValue(3), true},
        {"a code above 5", static_cast<Op>(6), false, integerValue(3), false},
    };
    for (const Case& c : cases) {
        ValueProvider left(integerValue(4));
        // New recorders for each row keep firings from an earlier row out of the lists checked
        // below.
        LinkRecorder yes, no;
        CompareSwitch s;
        s.comparison = c.code;
        s.operand1Source = c.linkLeft ? left.link() : nullptr;
        s.operand2 = c.defaultRight;
        s.onTrue = yes.link();
        s.onFalse = no.link();
        DataValue v = integerValue(3);
        callThroughLoop(&s, CompareSwitch::compare, &v);
        // Comparing the whole list demands exactly one firing, and its data is the incoming 3
        // whichever operand that value served as.
        EXPECT_EQ((c.toTrue ? yes : no).seen, std::vector<Seen>{Seen::ofInteger(3)}) << c.what;
        EXPECT_TRUE((c.toTrue ? no : yes).seen.empty()) << c.what;
    }
}

TEST_F(CompareSwitchTest, LinkedOperandsKeepTheValue) {
    // Integer 4 equals the text "4" because the left kind is integer. With both operands linked,
    // the incoming text takes no part in the comparison and must still arrive whole.
    ValueProvider index(integerValue(4)), count(stringValue(u"4"));
    sw.operand1Source = index.link();
    sw.operand2Source = count.link();
    sw.comparison = Op::Equal;
    DataValue v = stringValue(u"passing through");
    callThroughLoop(&sw, CompareSwitch::compare, &v);
    EXPECT_EQ(onTrue.seen, std::vector<Seen>{Seen::ofString(u"passing through")});
}

TEST_F(CompareSwitchTest, UnlinkedChoiceKeepsTheValue) {
    // The comparison selects the event whose link is null, so nothing fires, and the caller's
    // value must still hold the 5 that was read as the left operand.
    sw.onFalse = nullptr;
    sw.comparison = Op::Less; // 5 < no data (0) does not hold
    DataValue v = integerValue(5);
    callThroughLoop(&sw, CompareSwitch::compare, &v);
    EXPECT_TRUE(onTrue.seen.empty());
    EXPECT_EQ(Seen::of(v), Seen::ofInteger(5));
}

} // namespace
