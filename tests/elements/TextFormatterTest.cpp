// The text formatter's placeholder rules in both scanning modes, the reading of each
// argument when its placeholder is reached, and the bound on re-scanned expansion.
#include "elements/TextFormatter.h"
#include "tests/elements/LinkRecorder.h"

#include <memory>
#include <optional>

namespace {

struct FormatCase {
    const char16_t* pattern;
    int argumentCount;
    std::uint8_t skipInserted;
    // One answer per argument source; nullopt leaves that source unconnected.
    std::vector<std::optional<DataValue>> sources;
    DataValue incoming;
    const char16_t* expected;
};

std::u16string show(const char16_t* s) {
    return s;
}

const std::vector<FormatCase>& formatCases() {
    static const std::vector<FormatCase> cases = {
        {u" Times: min[%1] max[%2] avg[%3]",
         3,
         1,
         {integerValue(12), integerValue(40), realValue(25.5f)},
         DataValue(),
         u" Times: min[12] max[40] avg[25.5]"},
        {u"100%%", 1, 1, {}, DataValue(), u"100%"},
        {u"100%%", 0, 1, {}, DataValue(), u"100%%"},
        {u"%%1", 1, 1, {stringValue(u"X")}, DataValue(), u"%1"},
        {u"%3", 2, 1, {}, integerValue(7), u"%3"},
        {u"%0", 2, 1, {}, integerValue(7), u"%0"},
        {u"%00 %1", 1, 1, {}, integerValue(7), u"%00 7"},
        {u"50%", 1, 1, {}, integerValue(7), u"50%"},
        {u"%x", 1, 1, {}, integerValue(7), u"%x"},
        {u"%", 1, 1, {}, integerValue(7), u"%"},
        {u"a%1", 1, 1, {}, integerValue(7), u"a7"},
        {u"%1%1", 1, 1, {}, integerValue(7), u"7"},
        {u"%1%1", 1, 1, {stringValue(u"ab")}, DataValue(), u"abab"},
        {u"%01.", 1, 1, {stringValue(u"one")}, DataValue(), u"one."},
        {u"[%1]", 1, 1, {DataValue()}, integerValue(7), u"[]"}, // a link that yields nothing
        {u"", 1, 1, {}, integerValue(7), u""},
        // Twelve arguments: %12 is the twelfth; with nine it stays.
        {u"%12",
         12,
         1,
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
          stringValue(u"twelfth")},
         DataValue(),
         u"twelfth"},
        {u"%12", 9, 1, {}, integerValue(7), u"%12"},
        // Beyond 32 bits: 4294967297 is 2^32 + 1 and must not wrap to 1.
        {u"%4294967297!", 1, 1, {stringValue(u"X")}, DataValue(), u"%4294967297!"},
        {u"%99999999999999999999%1",
         1,
         1,
         {stringValue(u"X")},
         DataValue(),
         u"%99999999999999999999X"},
        // Inserted text: skipped with 1, scanned again otherwise.
        {u"<%1>", 1, 1, {stringValue(u"%1 5%%")}, DataValue(), u"<%1 5%%>"},
        {u"<%1>", 1, 0, {stringValue(u"5%%")}, DataValue(), u"<5%>"},
        {u"%1", 2, 0, {stringValue(u"[%2]"), stringValue(u"two")}, DataValue(), u"[two]"},
        {u"%1", 2, 2, {stringValue(u"%2%2"), stringValue(u"z")}, DataValue(), u"zz"},
    };
    return cases;
}

class TextFormatterTest : public LiveDispatch {};

TEST_F(TextFormatterTest, PlaceholderRules) {
    for (const FormatCase& c : formatCases()) {
        SCOPED_TRACE(::testing::PrintToString(show(c.pattern)) + " with " +
                     std::to_string(c.argumentCount) + " arguments, skip " +
                     std::to_string(c.skipInserted));
        std::vector<std::unique_ptr<ValueProvider>> providers;
        LinkRecorder onText;
        TextFormatter f;
        f.setArgumentCount(c.argumentCount);
        f.pattern.assign(c.pattern);
        f.skipInserted = c.skipInserted;
        f.onText = onText.link();
        for (std::size_t i = 0; i < c.sources.size(); ++i) {
            if (c.sources[i]) {
                providers.push_back(std::make_unique<ValueProvider>(*c.sources[i]));
                f.argumentSources[i] = providers.back()->link();
            }
        }
        DataValue v = c.incoming;
        callThroughLoop(&f, TextFormatter::format, &v);
        ASSERT_EQ(onText.seen.size(), 1u);
        EXPECT_EQ(onText.seen[0], Seen::ofString(c.expected));
        EXPECT_EQ(onText.seen[0].at, &v) << "the text is tail-fired into the incoming value";
    }
}

TEST_F(TextFormatterTest, NewArgumentSourcesAreUnconnected) {
    TextFormatter f;
    f.setArgumentCount(4);
    ASSERT_EQ(f.argumentCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.argumentSources[i], nullptr);
    }
    f.setArgumentCount(-3);
    EXPECT_EQ(f.argumentCount, 0);
}

TEST_F(TextFormatterTest, PlaceholderAsksWhenReached) {
    // The source answers with the number of requests so far, so the text shows the order.
    struct Counter {
        int requests = 0;
        static void answer(void* target, DataValue* v, std::uint16_t) {
            setInteger(v, ++static_cast<Counter*>(target)->requests);
        }
    } counter;
    LinkRecorder onText;
    TextFormatter f;
    f.setArgumentCount(1);
    f.argumentSources[0] = newLink(&counter, Counter::answer, 0);
    f.pattern.assign(u"%1-%1-%1");
    f.skipInserted = 1;
    f.onText = onText.link();
    DataValue v;
    callThroughLoop(&f, TextFormatter::format, &v);
    EXPECT_EQ(onText.seen, std::vector<Seen>{Seen::ofString(u"1-2-3")});
}

// Skipping inserted texts builds the text in one pass; re-scanning edits it in place. For
// arguments without a percent sign the two must agree, whatever the pattern, also for
// texts longer than the room the one pass starts with.
TEST_F(TextFormatterTest, OnePassAgreesWithInPlaceEditing) {
    const std::u16string longText(300, u'l');
    const std::u16string patterns[] = {u" %1: size=%2 time=%3",
                                       u"%3%2%1",
                                       u"%%%1%%",
                                       u"%%%",
                                       u"%1%",
                                       u"%4%0%",
                                       u"%%2%1",
                                       u"%02x%003",
                                       u"9%1" + longText + u"%2%3" + longText,
                                       u"%"};
    const std::u16string answers[][3] = {
        {u"127.0.0.1", u"32", u"0"}, {u"", u"2", u""}, {longText + longText, u"", u"x"}};
    for (const std::u16string& pattern : patterns) {
        for (const auto& answer : answers) {
            std::u16string results[2];
            for (std::uint8_t skip : {0, 1}) {
                ValueProvider sources[] = {ValueProvider(stringValue(answer[0].c_str())),
                                           ValueProvider(stringValue(answer[1].c_str())),
                                           ValueProvider(stringValue(answer[2].c_str()))};
                LinkRecorder onText;
                TextFormatter f;
                f.setArgumentCount(3);
                for (int i = 0; i < 3; ++i) {
                    f.argumentSources[i] = sources[i].link();
                }
                f.pattern.assign(pattern.c_str());
                f.skipInserted = skip;
                f.onText = onText.link();
                DataValue v;
                callThroughLoop(&f, TextFormatter::format, &v);
                ASSERT_EQ(onText.seen.size(), 1u);
                results[skip] = onText.seen[0].text;
            }
            EXPECT_EQ(results[1], results[0]) << "pattern of " << pattern.size() << " characters";
        }
    }
}

// One format call in re-scanning mode with a single argument source.
struct Rescanned {
    ValueProvider source;
    std::u16string text;

    Rescanned(const std::u16string& pattern, const std::u16string& answer)
        : source(stringValue(answer.c_str())) {
        LinkRecorder onText;
        TextFormatter f;
        f.setArgumentCount(1);
        f.argumentSources[0] = source.link();
        f.pattern.assign(pattern.c_str());
        f.skipInserted = 0;
        f.onText = onText.link();
        DataValue v;
        callThroughLoop(&f, TextFormatter::format, &v);
        EXPECT_EQ(onText.seen.size(), 1u);
        text = onText.seen.empty() ? u"" : onText.seen[0].text;
    }
};

// Only nesting is bounded: a long pattern, a long argument and many placeholders of the
// pattern itself are filled whole.
TEST_F(TextFormatterTest, RescanningFillsLargeTextsThatDoNotNest) {
    const std::u16string wide(16384 - 2, u'w');
    const std::u16string insertion(40000, u'i');
    Rescanned onePlaceholder(wide.substr(0, 8000) + u"%1" + wide.substr(8000), insertion);
    EXPECT_EQ(onePlaceholder.text, wide.substr(0, 8000) + insertion + wide.substr(8000));

    std::u16string placeholders;
    std::u16string filled;
    for (int i = 0; i < 1200; ++i) {
        placeholders += u"%1 ";
        filled += u"ab ";
    }
    Rescanned many(placeholders, u"ab");
    EXPECT_EQ(many.source.requests, 1200);
    EXPECT_EQ(many.text, filled);
}

// With re-scanning, an argument that yields its own placeholder would nest for ever; the
// text that nested insertions add is bounded per call, and the rest of the text stands.
TEST_F(TextFormatterTest, SelfReferenceIsBounded) {
    const std::u16string answers[] = {u"%1", u"x%1", u"%1%1", u"%1" + std::u16string(100, u'x')};
    for (const std::u16string& answer : answers) {
        SCOPED_TRACE(::testing::PrintToString(answer.substr(0, 8)));
        Rescanned r(u"<%1>", answer);
        const auto answerBytes = static_cast<std::int64_t>(answer.size() * sizeof(char16_t));
        // The pattern's own placeholder, every nested insertion that fits, and the one
        // that would not.
        EXPECT_EQ(r.source.requests, 2 + TextFormatter::maxNestedInsertionBytes / answerBytes);
        EXPECT_NE(r.text.find(u"%1"), std::u16string::npos) << "the unexpanded rest stands";
        EXPECT_EQ(r.text.front(), u'<');
        EXPECT_EQ(r.text.back(), u'>');
    }
    // Two arguments that yield each other's placeholder nest the same way.
    LinkRecorder onText;
    TextFormatter f;
    f.setArgumentCount(2);
    ValueProvider first(stringValue(u"%2"));
    ValueProvider second(stringValue(u"%1"));
    f.argumentSources[0] = first.link();
    f.argumentSources[1] = second.link();
    f.pattern.assign(u"%1");
    f.skipInserted = 0;
    f.onText = onText.link();
    DataValue v;
    callThroughLoop(&f, TextFormatter::format, &v);
    ASSERT_EQ(onText.seen.size(), 1u);
    EXPECT_EQ(first.requests + second.requests, 2 + TextFormatter::maxNestedInsertionBytes / 4);
}

} // namespace
