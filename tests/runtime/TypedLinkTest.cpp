// Typed links: a member-function handler reached through its generated thunk with the
// right target, value and index; a derived element wired to its base's handler; and,
// checked by the compiler, that a handler of another class cannot be wired at all.
#include "runtime/TypedLink.h"
#include "runtime/Dispatch.h"

#include <gtest/gtest.h>

namespace {

struct Counter {
    int calls = 0;
    std::int32_t lastValue = 0;
    std::uint16_t lastIndex = 0;
    void take(DataValue* value, std::uint16_t index) {
        ++calls;
        lastValue = value->asInteger();
        lastIndex = index;
    }
};

struct Padding {
    char bytes[24] = {};
    virtual ~Padding() = default;
};

// The base sits after another base, so its address differs from the derived object's.
struct LabelledCounter : Padding, Counter {};

struct Other {
    void take(DataValue*, std::uint16_t) {}
    static void answer(void*, DataValue*, std::uint16_t) {}
};

template <auto Handler, class Element>
concept Wirable = requires(Element* element) {
    typedLink<Handler>(element, 0);
};

static_assert(Wirable<&Counter::take, Counter>);
static_assert(Wirable<&Counter::take, LabelledCounter>);
static_assert(!Wirable<&Other::take, Counter>, "a handler of another class must not wire");
static_assert(!Wirable<&Counter::take, Other>, "nor an element of another class");

class TypedLinks : public ::testing::Test {
  protected:
    void SetUp() override { DispatchHook = fireChain; }
    void TearDown() override { DispatchHook = noDispatch; }
};

TEST_F(TypedLinks, TheThunkCallsTheMemberWithTheValueAndTheIndex) {
    Counter counter;
    const Link* link = typedLink<&Counter::take>(&counter, 7);
    EXPECT_EQ(link->target, &counter);
    EXPECT_EQ(link->index, 7);
    fireInteger(link, 42);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.lastValue, 42);
    EXPECT_EQ(counter.lastIndex, 7);
}

TEST_F(TypedLinks, DerivedReachesBaseHandler) {
    LabelledCounter counter;
    fireInteger(typedLink<&Counter::take>(&counter, 0), 5);
    EXPECT_EQ(static_cast<Counter&>(counter).calls, 1);
    EXPECT_EQ(static_cast<Counter&>(counter).lastValue, 5);
}

TEST_F(TypedLinks, AStaticHandlerIsStoredAsItIs) {
    Other other;
    const Link* link = typedLink<&Other::answer>(&other, 3);
    EXPECT_EQ(link->handler, &Other::answer);
    EXPECT_EQ(link->target, &other);
}

} // namespace
