// Test helpers for the elements: a recorder that notes what reached a link (kind and
// payload, and which value object it was), a provider that answers data requests with a
// fixed value, and a fixture that switches event delivery on for the test's duration.
#pragma once

#include "runtime/DataValue.h"
#include "runtime/Dispatch.h"
#include "runtime/Link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// What one firing delivered. Only the payload of the kind takes part in comparisons;
// reals compare by bit pattern, so -0.0 and 0.0 differ and a NaN matches a NaN.
struct Seen {
    std::uint8_t kind = 0;
    std::int32_t integer = 0;
    std::u16string text;
    float real = 0.0f;
    const DataValue* at = nullptr; // the value object the handler was handed

    static Seen none() { return Seen{}; }
    static Seen ofInteger(std::int32_t n) { return Seen{1, n, {}, 0.0f, nullptr}; }
    static Seen ofString(std::u16string s) { return Seen{2, 0, std::move(s), 0.0f, nullptr}; }
    static Seen ofReal(float x) { return Seen{3, 0, {}, x, nullptr}; }
    static Seen of(const DataValue& v);
};

bool operator==(const Seen& a, const Seen& b);
void PrintTo(const Seen& s, std::ostream* os);

// Records every value that reaches its link, then runs the optional action on it.
class LinkRecorder {
  public:
    std::vector<Seen> seen;
    std::function<void(DataValue*)> action;
    // When set, the recorder's name is appended here at every arrival.
    std::vector<std::string>* journal = nullptr;
    std::string name;

    const Link* link();
    static void handler(void* target, DataValue* value, std::uint16_t index);

  private:
    const Link* made = nullptr;
};

// Answers every data request with a copy of answer, and counts the requests.
class ValueProvider {
  public:
    DataValue answer;
    int requests = 0;

    ValueProvider() = default;
    explicit ValueProvider(DataValue v) : answer(std::move(v)) {}
    const Link* link();
    static void handler(void* target, DataValue* value, std::uint16_t index);

  private:
    const Link* made = nullptr;
};

DataValue integerValue(std::int32_t n);
DataValue realValue(float x);
DataValue stringValue(const char16_t* s);

// Calls a method through the live firing loop, as a link of the graph would.
void callThroughLoop(void* target, LinkHandler handler, DataValue* value);

class LiveDispatch : public ::testing::Test {
  protected:
    void SetUp() override { DispatchHook = fireChain; }
    void TearDown() override { DispatchHook = noDispatch; }
};
