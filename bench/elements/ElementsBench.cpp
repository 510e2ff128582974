// The cost of the elements the ping run leans on: one log line from the formatter, one
// arithmetic step delivered directly, and one pass of the counting loop.
#include "elements/ArithElement.h"
#include "elements/CountLoop.h"
#include "elements/TextFormatter.h"
#include "runtime/DataValue.h"
#include "runtime/Dispatch.h"
#include "runtime/Link.h"

#include <benchmark/benchmark.h>

namespace {

// Ends each chain under test. Adding the kind byte of every arriving value gives a total that
// depends on each delivery, and the benchmarks hand that total to DoNotOptimize.
struct Sink {
    std::int64_t seen = 0;
    static void take(void* target, DataValue* value, std::uint16_t) {
        static_cast<Sink*>(target)->seen += value->kindByte();
    }
};

struct Answer {
    DataValue value;
    // Answers by overwriting the caller's value in place; the stored one is left as it was, so
    // every pass gets the same answer.
    static void give(void* target, DataValue* value, std::uint16_t) {
        *value = static_cast<Answer*>(target)->value;
    }
};

void BM_FormatTimesLine(benchmark::State& state) {
    DispatchHook = fireChain;
    Sink sink;
    Answer answers[3];
    setInteger(&answers[0].value, 12);
    setInteger(&answers[1].value, 40);
    setReal(&answers[2].value, 25.5f);
    TextFormatter formatter;
    // Three, to match the answers array and the markers %1 to %3 in the pattern.
    formatter.setArgumentCount(3);
    formatter.pattern.assign(u" Times: min[%1] max[%2] avg[%3]");
    formatter.skipInserted = 1;
    formatter.onText = newLink(&sink, Sink::take, 0);
    for (int i = 0; i < 3; ++i) {
        // Source i points at answers[i], so the sources yield 12, 40 and 25.5 in that order.
        formatter.argumentSources[i] = newLink(&answers[i], Answer::give, 0);
    }
    const Link* input = newLink(&formatter, TextFormatter::format, 0);
    DataValue v;
    for (auto _ : state) {
        // The same v is passed by address each time, so its kind is cleared to start every pass
        // alike.
        v.setKindByte(0);
        dispatch(input, &v);
    }
    benchmark::DoNotOptimize(sink.seen);
    DispatchHook = noDispatch;
}
BENCHMARK(BM_FormatTimesLine);

void BM_ArithAddDirect(benchmark::State& state) {
    DispatchHook = fireChain;
    Sink sink;
    ArithElement adder;
    adder.operand2 = 1.0f;
    adder.onResult = newLink(&sink, Sink::take, 0);
    const Link* input = newLink(&adder, ArithElement::opAdd, 0);
    DataValue v;
    for (auto _ : state) {
        // Set again inside the loop, so each pass starts from 41 whatever the last dispatch left
        // in v.
        setInteger(&v, 41);
        dispatch(input, &v);
    }
    benchmark::DoNotOptimize(sink.seen);
    DispatchHook = noDispatch;
}
BENCHMARK(BM_ArithAddDirect);

// Items are passes: the time per pass of a 1000-index run.
void BM_CountLoopPass(benchmark::State& state) {
    DispatchHook = fireChain;
    Sink sink;
    CountLoop loop;
    loop.end = 1000;
    loop.step = 1;
    loop.onIndex = newLink(&sink, Sink::take, 0);
    const Link* input = newLink(&loop, CountLoop::loop, 0);
    DataValue v;
    for (auto _ : state) {
        dispatch(input, &v);
    }
    benchmark::DoNotOptimize(sink.seen);
    DispatchHook = noDispatch;
    // The 1000 must follow loop.end and loop.step: 5 dispatches count as 5000 items.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CountLoopPass);

} // namespace

BENCHMARK_MAIN();
