// The cost of moving a value along links: one tail-firing step of the firing loop, a
// firing of one's own value, and a hub fanning out to three outputs, each per link,
// beside a plain indirect call and a std::function call made in the same binary. The
// tail-firing step runs twice: through fireChain with the trace off, as the program runs
// it, and through the same loop built without the trace branch.
#include "elements/Hub.h"
#include "runtime/DataValue.h"
#include "runtime/Dispatch.h"
#include "runtime/FiringLoop.h"
#include "runtime/Link.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

// ns per link: the benchmark's time divided by the links each iteration follows.
void perLink(benchmark::State& state, int links) {
    state.counters["per_link"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * links,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Sink {
    std::int64_t sum = 0;
};

void addInteger(void* target, DataValue* value, std::uint16_t) {
    static_cast<Sink*>(target)->sum += value->integer;
}

// One stage of a chain: adds its input and tail-fires on to the next stage.
struct Stage {
    const Link* next = nullptr;
    std::int64_t sum = 0;
    static void pass(void* target, DataValue* value, std::uint16_t) {
        Stage* self = static_cast<Stage*>(target);
        self->sum += value->integer;
        tailInteger(value, self->next, value->integer + 1);
    }
};

void BM_IndirectCall(benchmark::State& state) {
    Sink sink;
    DataValue v;
    setInteger(&v, 1);
    LinkHandler handler = addInteger;
    for (auto _ : state) {
        benchmark::DoNotOptimize(handler);
        handler(&sink, &v, 0);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink.sum);
    perLink(state, 1);
}
BENCHMARK(BM_IndirectCall);

void BM_StdFunctionCall(benchmark::State& state) {
    Sink sink;
    DataValue v;
    setInteger(&v, 1);
    std::function<void(DataValue*)> call = [&sink](DataValue* value) {
        sink.sum += value->integer;
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(call);
        call(&v);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink.sum);
    perLink(state, 1);
}
BENCHMARK(BM_StdFunctionCall);

// The same chain built from std::function, each stage calling the next: the closest
// conventional counterpart of a chain of firings.
void BM_StdFunctionChain(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    std::vector<std::function<void(DataValue*)>> chain(length);
    std::int64_t sum = 0;
    for (int i = 0; i < length; ++i) {
        std::function<void(DataValue*)>* next = i + 1 < length ? &chain[i + 1] : nullptr;
        chain[i] = [next, &sum](DataValue* value) {
            sum += value->integer;
            value->integer += 1;
            if (next) {
                (*next)(value);
            }
        };
    }
    DataValue v;
    for (auto _ : state) {
        setInteger(&v, 0);
        chain[0](&v);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
    perLink(state, length);
}
BENCHMARK(BM_StdFunctionChain)->Arg(64);

// A chain of tail-firing stages followed by the loop at one stack depth, through the
// dispatch function it is handed.
void tailFiringSteps(benchmark::State& state, DispatchFunction loop) {
    const int length = static_cast<int>(state.range(0));
    DispatchHook = loop;
    std::vector<Stage> stages(length);
    std::vector<const Link*> links(length);
    for (int i = length - 1; i >= 0; --i) {
        stages[i].next = i + 1 < length ? links[i + 1] : nullptr;
        links[i] = newLink(&stages[i], Stage::pass, 0);
    }
    DataValue v;
    for (auto _ : state) {
        setInteger(&v, 0);
        dispatch(links[0], &v);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(stages.back().sum);
    DispatchHook = noDispatch;
    perLink(state, length);
}

// As the program runs: fireChain, trace off.
void BM_TailFiringStep(benchmark::State& state) {
    firingTraceOn = false;
    tailFiringSteps(state, fireChain);
}
BENCHMARK(BM_TailFiringStep)->Arg(64);

// The same loop compiled without the trace branch: what the trace costs when off.
void BM_TailFiringStepUntraced(benchmark::State& state) {
    tailFiringSteps(state, runChain<false>);
}
BENCHMARK(BM_TailFiringStepUntraced)->Arg(64);

// fireInteger builds, dispatches and destroys a value of its own, through the dispatch
// function it is handed.
void fireIntegers(benchmark::State& state, DispatchFunction loop) {
    DispatchHook = loop;
    Sink sink;
    const Link* link = newLink(&sink, addInteger, 0);
    for (auto _ : state) {
        fireInteger(link, 1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink.sum);
    DispatchHook = noDispatch;
    perLink(state, 1);
}

void BM_FireInteger(benchmark::State& state) {
    firingTraceOn = false;
    fireIntegers(state, fireChain);
}
BENCHMARK(BM_FireInteger);

// One firing per link, so the trace branch is paid on every call.
void BM_FireIntegerUntraced(benchmark::State& state) {
    fireIntegers(state, runChain<false>);
}
BENCHMARK(BM_FireIntegerUntraced);

// One hub, three outputs, each handed its own copy; counted per output.
void BM_HubFanOut3(benchmark::State& state) {
    DispatchHook = fireChain;
    Sink sinks[3];
    Hub hub;
    hub.setOutputCount(3);
    for (int i = 0; i < 3; ++i) {
        hub.outputs[i] = newLink(&sinks[i], addInteger, 0);
    }
    const Link* input = newLink(&hub, Hub::fireOutputs, 0);
    DataValue v;
    setInteger(&v, 1);
    for (auto _ : state) {
        dispatch(input, &v);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sinks[2].sum);
    DispatchHook = noDispatch;
    perLink(state, 3);
}
BENCHMARK(BM_HubFanOut3);

} // namespace

BENCHMARK_MAIN();
