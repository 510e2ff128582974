// The hub's fan-out: a fresh copy of the arriving data for every output, depth-first
// order, unconnected outputs, and an untouched incoming value.
#include "elements/Hub.h"
#include "elements/TextFormatter.h"
#include "runtime/FiringLoop.h"
#include "tests/elements/LinkRecorder.h"

#include <memory>

namespace {

class HubTest : public LiveDispatch {};

const std::string cutChainLine = "tolvan: a chain of events nested deeper than 1000 was cut\n";

TEST_F(HubTest, NewOutputsAreUnconnectedAndTheCountFitsOneByte) {
    Hub hub;
    hub.setOutputCount(3);
    ASSERT_EQ(hub.outputCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hub.outputs[i], nullptr);
    }
    hub.setOutputCount(300);
    EXPECT_EQ(hub.outputCount, 255);
    EXPECT_EQ(hub.outputs[254], nullptr);
    hub.setOutputCount(-1);
    EXPECT_EQ(hub.outputCount, 0);
}

TEST_F(HubTest, NothingConnectedFiresNothingAndLeavesTheInput) {
    for (int count : {0, 2}) {
        Hub hub;
        hub.setOutputCount(count);
        DataValue v = stringValue(u"kept");
        callThroughLoop(&hub, Hub::fireOutputs, &v);
        EXPECT_EQ(Seen::of(v), Seen::ofString(u"kept")) << count << " outputs";
    }
}

TEST_F(HubTest, EachOutputGetsAFreshCopy) {
    LinkRecorder consumer, filler, last;
    consumer.action = [](DataValue* v) { v->setKindByte(0); };
    filler.action = [](DataValue* v) { setString(v, u"changed"); };
    Hub hub;
    hub.setOutputCount(4);
    hub.outputs[0] = consumer.link();
    hub.outputs[1] = filler.link();
    // outputs[2] stays unconnected, as the graph leaves some.
    hub.outputs[3] = last.link();

    DataValue v = integerValue(42);
    callThroughLoop(&hub, Hub::fireOutputs, &v);

    ASSERT_EQ(consumer.seen.size(), 1u);
    ASSERT_EQ(filler.seen.size(), 1u);
    ASSERT_EQ(last.seen.size(), 1u);
    EXPECT_EQ(filler.seen[0], Seen::ofInteger(42));
    EXPECT_EQ(last.seen[0], Seen::ofInteger(42));
    EXPECT_NE(consumer.seen[0].at, &v) << "outputs get copies, not the hub's input";
    EXPECT_EQ(Seen::of(v), Seen::ofInteger(42));
}

TEST_F(HubTest, AnOutputsTailFiringDoesNotReachTheNextOutput) {
    // Output 0 goes to a formatter, which tail-fires its text into the copy it was handed.
    LinkRecorder afterFormatter, second;
    TextFormatter formatter;
    formatter.pattern.assign(u"text");
    formatter.onText = afterFormatter.link();
    Hub hub;
    hub.setOutputCount(2);
    hub.outputs[0] = newLink(&formatter, TextFormatter::format, 0);
    hub.outputs[1] = second.link();

    DataValue v = integerValue(7);
    callThroughLoop(&hub, Hub::fireOutputs, &v);

    ASSERT_EQ(afterFormatter.seen.size(), 1u);
    EXPECT_EQ(afterFormatter.seen[0], Seen::ofString(u"text"));
    ASSERT_EQ(second.seen.size(), 1u);
    EXPECT_EQ(second.seen[0], Seen::ofInteger(7));
}

TEST_F(HubTest, DeepChainOnOutputZeroFinishesBeforeOne) {
    // Output 0 leads through 200 nested hubs, each followed by a tail-firing formatter,
    // to the deep end; output 1 must be entered only after all of that.
    constexpr int depth = 200;
    std::vector<std::string> journal;
    LinkRecorder deepEnd, second;
    deepEnd.journal = second.journal = &journal;
    deepEnd.name = "deep";
    second.name = "second";

    std::vector<std::unique_ptr<Hub>> hubs(depth);
    std::vector<std::unique_ptr<TextFormatter>> formatters(depth);
    const Link* next = deepEnd.link();
    for (int i = depth - 1; i >= 0; --i) {
        formatters[i] = std::make_unique<TextFormatter>();
        formatters[i]->pattern.assign(u"x");
        formatters[i]->onText = next;
        hubs[i] = std::make_unique<Hub>();
        hubs[i]->setOutputCount(1);
        hubs[i]->outputs[0] = newLink(formatters[i].get(), TextFormatter::format, 0);
        next = newLink(hubs[i].get(), Hub::fireOutputs, 0);
    }
    Hub top;
    top.setOutputCount(2);
    top.outputs[0] = next;
    top.outputs[1] = second.link();

    DataValue v = integerValue(1);
    callThroughLoop(&top, Hub::fireOutputs, &v);

    EXPECT_EQ(journal, (std::vector<std::string>{"deep", "second"}));
    ASSERT_EQ(second.seen.size(), 1u);
    EXPECT_EQ(second.seen[0], Seen::ofInteger(1));
}

// A hub wired into itself would recurse until the stack ran out. The nesting bound drops
// the firing that goes too deep; the hubs above it still fire their later outputs, and
// the next firing starts from the top again.
TEST_F(HubTest, SelfWiredHubStopsAtTheNestingBound) {
    Hub hub;
    hub.setOutputCount(2);
    hub.outputs[0] = newLink(&hub, Hub::fireOutputs, 0);
    LinkRecorder after;
    hub.outputs[1] = after.link();
    for (int round = 1; round <= 2; ++round) {
        DataValue v = integerValue(round);
        ::testing::internal::CaptureStderr();
        dispatch(newLink(&hub, Hub::fireOutputs, 0), &v);
        // The cut is said once per outermost firing, not once per dropped firing.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), cutChainLine);
        // Every hub but the deepest one reaches its second output.
        ASSERT_EQ(after.seen.size(), static_cast<std::size_t>(round * (maxFiringNesting - 1)));
        EXPECT_EQ(after.seen.back(), Seen::ofInteger(round));
        EXPECT_EQ(firingNesting, 0);
    }
}

// Both outputs back into the hub: below the bound that is some 2^1000 firings. Once as
// many firings as the bound have been dropped, the cascade unwinds; the work stays
// bounded, and the next firing has the whole bound again.
TEST_F(HubTest, AHubThatFansOutIntoItselfUnwindsInBoundedWork) {
    Hub hub;
    hub.setOutputCount(3);
    hub.outputs[0] = newLink(&hub, Hub::fireOutputs, 0);
    hub.outputs[1] = newLink(&hub, Hub::fireOutputs, 0);
    LinkRecorder after;
    hub.outputs[2] = after.link();
    for (int round = 1; round <= 2; ++round) {
        std::size_t before = after.seen.size();
        DataValue v = integerValue(round);
        ::testing::internal::CaptureStderr();
        dispatch(newLink(&hub, Hub::fireOutputs, 0), &v);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), cutChainLine);
        std::size_t reached = after.seen.size() - before;
        EXPECT_GT(reached, 0u);
        EXPECT_LE(reached, static_cast<std::size_t>(maxFiringNesting));
        EXPECT_EQ(firingNesting, 0);
        EXPECT_EQ(firingLimit, maxFiringNesting);
    }
}

} // namespace
