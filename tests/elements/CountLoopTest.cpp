// The counting loop: the table of runs, stop from inside a pass, where the operands come
// from, the current index after a run, and runs at the edges of the 32-bit range, which
// must end instead of wrapping around and never run at an excluded bound.
#include "elements/CountLoop.h"
#include "tests/elements/LinkRecorder.h"

#include <limits>

namespace {

constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();

// A loop wired to recorders, whose onIndex handler fails the test and stops the run once
// it has seen more passes than any case expects: a hang becomes a failure.
class CountLoopTest : public LiveDispatch {
  protected:
    static constexpr std::size_t watchdog = 64;
    LinkRecorder onIndex, onDone;
    CountLoop loop;

    void SetUp() override {
        LiveDispatch::SetUp();
        loop.onIndex = onIndex.link();
        loop.onDone = onDone.link();
        onIndex.action = [this](DataValue*) {
            if (onIndex.seen.size() > watchdog) {
                ADD_FAILURE() << "the run does not end";
                DataValue ignored;
                CountLoop::stop(&loop, &ignored, 0);
                loop.limit = loop.step > 0 ? intMin : intMax;
            }
        };
    }

    DataValue run(DataValue incoming = DataValue()) {
        callThroughLoop(&loop, CountLoop::loop, &incoming);
        return incoming;
    }

    std::vector<std::int32_t> indices() const {
        std::vector<std::int32_t> out;
        for (const Seen& s : onIndex.seen) {
            EXPECT_EQ(s.kind, 1);
            out.push_back(s.integer);
        }
        return out;
    }
};

struct RunCase {
    std::int32_t start, end, step;
    bool includeEnd;
    std::vector<std::int32_t> indices;
    std::int32_t done;
};

const RunCase runCases[] = {
    {0, 4, 1, false, {0, 1, 2, 3}, 4},
    {0, 4, 1, true, {0, 1, 2, 3, 4}, 5},
    {5, 1, -2, true, {5, 3, 1}, -1},
    {5, 1, -2, false, {5, 3}, 1},
    {0, 4, 0, true, {}, 0},
    {0, 4, 0, false, {}, 0},
    {3, 1, 1, true, {}, 3},
    // At the edges of the range the run ends at the bound.
    {intMax - 2, intMax, 1, true, {intMax - 2, intMax - 1, intMax}, intMax},
    {intMax - 3, intMax, 2, true, {intMax - 3, intMax - 1}, intMax},
    {intMin + 2, intMin, -1, true, {intMin + 2, intMin + 1, intMin}, intMin},
    {0, intMax, intMax, true, {0, intMax}, intMax},
    {0, intMin, 1, false, {}, 0},
    {intMax, intMax, intMax, false, {}, intMax}, // limit becomes 0
    {0, intMin, intMin, false, {0}, intMin},     // limit becomes 0
    // A bound at either 32-bit end, included or excluded, stepping either way: an
    // excluded bound never runs, even where the limit lies one step outside the range.
    {intMin, intMin, 1, true, {intMin}, intMin + 1},
    {intMin, intMin, 1, false, {}, intMin},
    {intMin, intMin + 1, 1, false, {intMin}, intMin + 1},
    {intMin + 1, intMin, -1, true, {intMin + 1, intMin}, intMin},
    {intMin + 1, intMin, -1, false, {intMin + 1}, intMin},
    {intMin, intMin, -1, false, {}, intMin},
    {intMax, intMax, -1, true, {intMax}, intMax - 1},
    {intMax, intMax, -1, false, {}, intMax},
    {intMax, intMax - 1, -1, false, {intMax}, intMax - 1},
    {intMax - 1, intMax, 1, true, {intMax - 1, intMax}, intMax},
    {intMax - 1, intMax, 1, false, {intMax - 1}, intMax},
    {intMax, intMax, 1, false, {}, intMax},
};

TEST_F(CountLoopTest, TheTableOfRuns) {
    for (const RunCase& c : runCases) {
        SCOPED_TRACE(::testing::Message() << c.start << " to " << c.end << " by " << c.step
                                          << (c.includeEnd ? " including" : " excluding"));
        onIndex.seen.clear();
        onDone.seen.clear();
        loop.start = c.start;
        loop.end = c.end;
        loop.step = c.step;
        loop.includeEnd = c.includeEnd;
        const DataValue after = run(integerValue(99));
        EXPECT_EQ(indices(), c.indices);
        ASSERT_EQ(onDone.seen.size(), 1u);
        EXPECT_EQ(onDone.seen[0], Seen::ofInteger(c.done));
        EXPECT_EQ(Seen::of(after), Seen::ofInteger(c.done)) << "onDone gets the incoming value";
        DataValue index;
        callThroughLoop(&loop, CountLoop::currentIndex, &index);
        EXPECT_EQ(Seen::of(index), Seen::ofInteger(c.done));
    }
}

TEST_F(CountLoopTest, StopEndsTheRunAfterThePassInProgress) {
    loop.end = 10;
    loop.step = 1;
    onIndex.action = [this](DataValue* v) {
        if (v->integer == 2) {
            DataValue kept = stringValue(u"kept");
            CountLoop::stop(&loop, &kept, 0);
            EXPECT_EQ(Seen::of(kept), Seen::ofString(u"kept"));
        }
    };
    run();
    EXPECT_EQ(indices(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(onDone.seen, std::vector<Seen>{Seen::ofInteger(3)});
}

TEST_F(CountLoopTest, StopCountsDownwardToo) {
    loop.start = 10;
    loop.end = 0;
    loop.step = -3;
    onIndex.action = [this](DataValue* v) {
        if (v->integer == 7) {
            CountLoop::stop(&loop, v, 0);
        }
    };
    run();
    EXPECT_EQ(indices(), (std::vector<std::int32_t>{10, 7}));
    EXPECT_EQ(onDone.seen, std::vector<Seen>{Seen::ofInteger(4)});
}

TEST_F(CountLoopTest, StopOutsideARunHasNoLastingEffect) {
    loop.end = 2;
    loop.step = 1;
    DataValue ignored;
    CountLoop::stop(&loop, &ignored, 0);
    run();
    EXPECT_EQ(indices(), (std::vector<std::int32_t>{0, 1}));
}

TEST_F(CountLoopTest, WhereStartAndEndComeFrom) {
    struct Case {
        const char* what;
        bool keepData;
        std::int32_t start, end;
        bool linkEnd;
        std::vector<std::int32_t> indices;
    };
    const Case cases[] = {
        {"incoming discarded without keepData", false, 0, 0, false, {}},
        {"keepData: the end takes the incoming 7", true, 1, 0, false, {1, 2, 3, 4, 5, 6}},
        {"keepData: the start takes it first", true, 0, 9, false, {7, 8}},
        {"a linked end wins over the property", false, 0, 9, true, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueProvider count(stringValue(u"3"));
        onIndex.seen.clear();
        loop.keepData = c.keepData;
        loop.start = c.start;
        loop.end = c.end;
        loop.step = 1;
        loop.endSource = c.linkEnd ? count.link() : nullptr;
        run(integerValue(7));
        EXPECT_EQ(indices(), c.indices);
    }
}

TEST_F(CountLoopTest, ATopOfRangeRunStoppedByItsHandlerStillEnds) {
    // Even a stop in the very last pass, where the next index lies beyond the range,
    // ends the run rather than wrapping to the bottom.
    loop.start = intMax - 1;
    loop.end = intMax;
    loop.step = 1;
    loop.includeEnd = true;
    onIndex.action = [this](DataValue* v) {
        if (v->integer == intMax) {
            CountLoop::stop(&loop, v, 0);
        }
        ASSERT_LE(onIndex.seen.size(), watchdog);
    };
    run();
    EXPECT_EQ(indices(), (std::vector<std::int32_t>{intMax - 1, intMax}));
    EXPECT_EQ(onDone.seen, std::vector<Seen>{Seen::ofInteger(intMax)});
}

} // namespace
