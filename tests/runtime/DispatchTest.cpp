// Event firing: the inert and the live hook, the firing operations, tail firing with
// the continue flag, a forwarded value, and a long chain of tail firings that must run
// at one stack depth.
#include "runtime/Dispatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Records every value that reaches it, and optionally tail fires onward.
struct Recorder {
    // Copies, not pointers: the same value object is rewritten by later handlers, so only a copy
    // shows what this call was given.
    std::vector<DataValue> seen;
    // May stay null; a tail firing then ends the chain.
    const Link* next = nullptr;
    bool tail = false;
    std::int32_t tailWith = 0;

    static void take(void* target, DataValue* value, std::uint16_t) {
        auto* self = static_cast<Recorder*>(target);
        // Must come before the tail firing below, which overwrites the kind and integer of this
        // same value.
        self->seen.push_back(*value);
        if (self->tail) {
            tailInteger(value, self->next, self->tailWith);
        }
    }
};

// DispatchHook is global, so each test has to put the inert hook back; InertHook asserts that it
// finds it in place.
class Firing : public testing::Test {
  protected:
    void SetUp() override { DispatchHook = fireChain; }
    void TearDown() override { DispatchHook = noDispatch; }
};

// The four operations deliver kinds 1, 2, 3 and 0 in firing order, one call each.
TEST_F(Firing, FiringOperationsDeliverTheirValue) {
    Recorder r;
    const Link* L = newLink(&r, Recorder::take, 3);
    fireInteger(L, 42);
    fireString(L, WString(u"abc"));
    fireReal(L, 2.5f);
    fireEmpty(L);
    ASSERT_EQ(r.seen.size(), 4u);
    EXPECT_EQ(r.seen[0].kindByte(), 1);
    EXPECT_EQ(r.seen[0].integer, 42);
    EXPECT_EQ(r.seen[1].kindByte(), 2);
    EXPECT_EQ(std::u16string(r.seen[1].string.chars()), u"abc");
    EXPECT_EQ(r.seen[2].kindByte(), 3);
    EXPECT_EQ(r.seen[2].real, 2.5f);
    EXPECT_EQ(r.seen[3].kindByte(), 0);
}

// An unconnected output is a null link. Firing it does nothing, and dispatch leaves the value it
// was given as it was.
TEST_F(Firing, NullLinksAreAccepted) {
    fireInteger(nullptr, 1);
    fireString(nullptr, WString(u"x"));
    fireReal(nullptr, 1.0f);
    fireEmpty(nullptr);
    DataValue v = makeInteger(9);
    dispatch(nullptr, &v);
    EXPECT_EQ(v.kindByte(), 1);
    EXPECT_EQ(v.integer, 9);
}

TEST(InertHook, FiringReachesNobodyAndRequestsStayEmpty) {
    ASSERT_EQ(DispatchHook, noDispatch);
    Recorder r;
    const Link* L = newLink(&r, Recorder::take, 0);
    fireInteger(L, 1);
    fireEmpty(L);
    DataValue v;
    // With the inert hook a request returns normally, so the caller sees its own empty value and
    // not an error.
    dispatch(L, &v);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(v.kindByte(), 0);
}

// The first handler is given the text "start" and rewrites the value to integer 5 with kind 0x81
// and the next link as chain. Once it has returned, fireChain sees the flag, clears it to leave
// kind 1, and calls the second handler with the same object.
TEST_F(Firing, TailFiringContinuesAfterTheHandlerReturns) {
    Recorder last;
    Recorder first;
    first.tail = true;
    first.tailWith = 5;
    first.next = newLink(&last, Recorder::take, 0);
    DataValue v = makeString(u"start");
    fireChain(newLink(&first, Recorder::take, 0), &v);
    ASSERT_EQ(first.seen.size(), 1u);
    ASSERT_EQ(last.seen.size(), 1u);
    // The second handler sees the same value with the flag already cleared.
    EXPECT_EQ(last.seen[0].kindByte(), 1);
    EXPECT_EQ(last.seen[0].integer, 5);
    EXPECT_EQ(v.kindByte(), 1);
}

// The flag must be cleared even when there is no next link, or the caller would get back kind
// 0x81, which converts to nothing.
TEST_F(Firing, TailFiringIntoANullChainStopsWithTheFlagCleared) {
    Recorder r;
    r.tail = true;
    r.tailWith = 7;
    DataValue v;
    fireChain(newLink(&r, Recorder::take, 0), &v);
    EXPECT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(v.kindByte(), 1);
    EXPECT_EQ(v.integer, 7);
}

// Tail operations only prepare the value and call no handler. Each kind byte is the plain kind
// plus 0x80, so integer 1 becomes 0x81.
TEST_F(Firing, TailOperationsSetKindFlagAndChain) {
    Recorder r;
    const Link* L = newLink(&r, Recorder::take, 0);
    DataValue v;
    tailInteger(&v, L, 3);
    EXPECT_EQ(v.kindByte(), 0x81);
    EXPECT_EQ(v.integer, 3);
    EXPECT_EQ(v.chain, L);
    tailReal(&v, nullptr, 1.5f);
    EXPECT_EQ(v.kindByte(), 0x83);
    EXPECT_EQ(v.chain, nullptr);
    tailString(&v, L, WString(u"s"));
    EXPECT_EQ(v.kindByte(), 0x82);
    tailEmpty(&v, L);
    EXPECT_EQ(v.kindByte(), 0x80);
    // tailEmpty changes the kind but leaves the old string payload in place.
    EXPECT_EQ(std::u16string(v.string.chars()), u"s");

    DataValue src = makeInteger(11);
    // The source's chain is null, so finding L afterwards proves that the chain comes from the
    // argument.
    src.chain = nullptr;
    tailCopy(&v, L, src);
    EXPECT_EQ(v.kindByte(), 0x81);
    EXPECT_EQ(v.integer, 11);
    EXPECT_EQ(v.chain, L);
    // The flag is added modulo 256: a flagged source loses its flag.
    DataValue flagged = makeInteger(1);
    flagged.setKindByte(0x81);
    tailCopy(&v, L, flagged);
    EXPECT_EQ(v.kindByte(), 0x01);
}

// Forwards the handed value with dispatch, then returns.
struct Forwarder {
    const Link* to = nullptr;
    int calls = 0;
    static void take(void* target, DataValue* value, std::uint16_t) {
        auto* self = static_cast<Forwarder*>(target);
        ++self->calls;
        // Runs a nested fireChain on the same value object, and everything down that chain
        // finishes before this call returns.
        dispatch(self->to, value);
    }
};

// The outer loop calls the forwarder, whose nested loop runs the tailer and then the end recorder,
// clearing the flag on the way. Back in the outer loop the flag is clear, so it stops. Were it
// still set, the end recorder would be called a second time.
TEST_F(Firing, AForwardedValueEndsTheOuterLoop) {
    Recorder end;
    Recorder tailer;
    tailer.tail = true;
    tailer.next = newLink(&end, Recorder::take, 0);
    Forwarder f;
    f.to = newLink(&tailer, Recorder::take, 0);
    DataValue v;
    fireChain(newLink(&f, Forwarder::take, 0), &v);
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(tailer.seen.size(), 1u);
    EXPECT_EQ(end.seen.size(), 1u);
    EXPECT_EQ(v.kindByte() & ContinueFlag, 0);
}

// Tail fires into itself until the count is used up, noting how deep its frame lies.
struct SelfLoop {
    const Link* self = nullptr;
    std::int32_t remaining = 0;
    std::int32_t calls = 0;
    // The extremes start reversed, so the first call sets both.
    std::uintptr_t lowest = UINTPTR_MAX;
    std::uintptr_t highest = 0;

    static void take(void* target, DataValue* value, std::uint16_t) {
        auto* loop = static_cast<SelfLoop*>(target);
        // A local whose address stands for the position of this call's frame; volatile keeps the
        // write from being dropped.
        volatile char marker = 0;
        auto where = reinterpret_cast<std::uintptr_t>(&marker);
        loop->lowest = where < loop->lowest ? where : loop->lowest;
        loop->highest = where > loop->highest ? where : loop->highest;
        ++loop->calls;
        // Counted down before the test, so the handler runs exactly remaining times: from 3 it
        // goes to 2 and 1, tail firing each time, then to 0 and stops after the third call.
        if (--loop->remaining > 0) {
            tailInteger(value, loop->self, loop->remaining);
        }
    }
};

TEST_F(Firing, AHundredThousandTailFiringsRunAtOneStackDepth) {
    SelfLoop loop;
    loop.self = newLink(&loop, SelfLoop::take, 0);
    loop.remaining = 100000;
    fireInteger(loop.self, 0);
    EXPECT_EQ(loop.calls, 100000);
    // If each tail firing called the next handler from inside the previous one, the frames would
    // lie at different addresses and the difference would not be 0.
    EXPECT_EQ(loop.highest - loop.lowest, 0u) << "the stack grew between handler calls";
}

} // namespace
