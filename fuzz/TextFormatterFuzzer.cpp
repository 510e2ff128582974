// Fuzzes the text formatter: a fuzz-chosen pattern, argument count and skipInserted
// mode, argument sources linked to small providers that yield fuzz-chosen values (texts
// with placeholders and doubled percent signs among them), and fuzz-chosen incoming
// data. The text delivered to onText is compared with a model of the scanning rules,
// the bound on nested insertions included.
#include "fuzz/FuzzCheck.h"

#include "elements/TextFormatter.h"
#include "runtime/Dispatch.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Model = std::u16string;

// Yields its values in turn, starting over after the last.
struct Provider {
    std::vector<DataValue> values;
    std::size_t next = 0;

    static void provide(void* target, DataValue* value, std::uint16_t) {
        auto* self = static_cast<Provider*>(target);
        if (!self->values.empty()) {
            *value = self->values[self->next++ % self->values.size()];
        }
    }
};

struct Sink {
    int calls = 0;
    DataValue received;

    static void take(void* target, DataValue* value, std::uint16_t) {
        auto* self = static_cast<Sink*>(target);
        ++self->calls;
        self->received = *value;
    }
};

std::uint8_t pickKind(FuzzedDataProvider& in) {
    static const std::uint8_t kinds[] = {0, 1, 2, 3, 10, 0x80, 0x81, 0x82, 0x83};
    if (in.ConsumeIntegralInRange<int>(0, 9) == 0) {
        return in.ConsumeIntegral<std::uint8_t>();
    }
    return kinds[in.ConsumeIntegralInRange<std::size_t>(0, sizeof kinds - 1)];
}

// Texts that the formatter gives a meaning to turn up often.
Model pickArgumentText(FuzzedDataProvider& in) {
    static const char16_t* pieces[] = {u"%1", u"%2", u"%%", u"5%%", u"%", u"%12", u"%0", u"ab"};
    Model text;
    int parts = in.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < parts; ++i) {
        if (in.ConsumeBool()) {
            text += pieces[in.ConsumeIntegralInRange<std::size_t>(0, 7)];
        } else {
            text += fuzz::pickText(in, 6);
        }
    }
    return text;
}

DataValue pickValue(FuzzedDataProvider& in) {
    DataValue v;
    v.setKindByte(pickKind(in));
    v.integer = in.ConsumeIntegral<std::int32_t>();
    v.real = fuzz::pickReal(in);
    Model text = pickArgumentText(in);
    v.string.assign(text.c_str());
    return v;
}

Model modelOf(const WString& s) {
    return Model(s.chars(), static_cast<std::size_t>(s.length()));
}

// The scanning rules on a plain string, with the formatter's bounds on rescanning.
struct FormatModel {
    const TextFormatter& formatter;
    std::vector<Provider*> sources; // per argument, null when not connected
    std::vector<std::size_t> cursors;
    std::vector<Provider*> providers;
    DataValue incoming;

    Model argument(std::int64_t n) {
        Provider* p = sources[static_cast<std::size_t>(n - 1)];
        if (p != nullptr) {
            std::size_t which =
                std::find(providers.begin(), providers.end(), p) - providers.begin();
            if (p->values.empty()) {
                return Model();
            }
            DataValue answer = p->values[cursors[which]++ % p->values.size()];
            // The firing loop clears the continue flag a provider's answer may carry.
            answer.setKindByte(answer.kindByte() & 0x7F);
            return modelOf(answer.asString());
        }
        if (incoming.kindByte() == 0) {
            return Model();
        }
        Model taken = modelOf(incoming.asString());
        incoming.setKindByte(0);
        return taken;
    }

    Model run(Model s) {
        const bool rescan = formatter.skipInserted != 1;
        // Placeholders that start inside inserted text nest; their insertions are bounded.
        std::size_t nestedEnd = 0;
        std::int64_t nestedBytes = 0;
        std::size_t pos = 1;
        while (pos < s.size()) {
            if (s[pos - 1] != u'%') {
                ++pos;
                continue;
            }
            const std::size_t mark = pos++;
            if (s[pos - 1] == u'%') {
                s.erase(mark - 1, 1);
                if (mark < nestedEnd) {
                    --nestedEnd;
                }
                continue;
            }
            std::int64_t n = 0;
            while (pos <= s.size() && s[pos - 1] >= u'0' && s[pos - 1] <= u'9') {
                n = std::min<std::int64_t>(n * 10 + (s[pos - 1] - u'0'), 1LL << 31);
                ++pos;
            }
            if (n <= 0 || n > formatter.argumentCount) {
                continue;
            }
            Model arg = argument(n);
            if (rescan) {
                if (mark < nestedEnd) {
                    nestedBytes += static_cast<std::int64_t>(2 * arg.size());
                    if (nestedBytes > TextFormatter::maxNestedInsertionBytes) {
                        break;
                    }
                    nestedEnd = nestedEnd + arg.size() - (pos - mark);
                }
                nestedEnd = std::max(nestedEnd, mark + arg.size());
            }
            s.erase(mark - 1, pos - mark);
            s.insert(mark - 1, arg);
            pos = rescan ? mark : mark + arg.size();
        }
        return s;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    DispatchHook = fireChain;

    std::vector<std::unique_ptr<Provider>> providers;
    for (int p = 0; p < 3; ++p) {
        providers.push_back(std::make_unique<Provider>());
        int count = in.ConsumeIntegralInRange<int>(0, 3);
        for (int v = 0; v < count; ++v) {
            providers.back()->values.push_back(pickValue(in));
        }
    }

    TextFormatter formatter;
    std::int32_t count = in.ConsumeIntegralInRange<int>(0, 15) == 0
                             ? in.ConsumeIntegralInRange<std::int32_t>(-5, 2000)
                             : in.ConsumeIntegralInRange<std::int32_t>(-1, 12);
    formatter.setArgumentCount(count);
    FUZZ_CHECK(formatter.argumentCount == std::max(count, 0));
    static const std::uint8_t modes[] = {1, 0, 2, 255};
    formatter.skipInserted = modes[in.ConsumeIntegralInRange<std::size_t>(0, 3)];

    // Links of our own, on the stack: newLink keeps every link for the program's life.
    std::vector<Link> links(16);
    std::vector<Provider*> sources(static_cast<std::size_t>(formatter.argumentCount), nullptr);
    for (std::int32_t n = 0; n < std::min(formatter.argumentCount, 16); ++n) {
        int choice = in.ConsumeIntegralInRange<int>(0, 3);
        if (choice < 3) {
            sources[n] = providers[choice].get();
            links[n] = Link{Provider::provide, 0, sources[n]};
            formatter.argumentSources[n] = &links[n];
        }
    }
    Sink sink;
    const Link sinkLink{Sink::take, 0, &sink};
    const bool connected = in.ConsumeIntegralInRange<int>(0, 7) != 0;
    formatter.onText = connected ? &sinkLink : nullptr;

    DataValue incoming = pickValue(in);
    Model pattern = in.ConsumeBool() ? fuzz::pickText(in, 64) : pickArgumentText(in);
    while (in.ConsumeBool() && pattern.size() < 200) {
        pattern += pickArgumentText(in);
    }
    formatter.pattern.assign(pattern.c_str());

    FormatModel model{formatter, sources, std::vector<std::size_t>(3, 0), {}, incoming};
    for (auto& p : providers) {
        model.providers.push_back(p.get());
    }
    const Model patternText = modelOf(formatter.pattern);
    const Model expected = formatter.argumentCount > 0 ? model.run(patternText) : patternText;

    DataValue value = incoming;
    const Link formatLink{TextFormatter::format, 0, &formatter};
    dispatch(&formatLink, &value);

    // The delivered text is a plain String, flag cleared, and it is the model's text.
    FUZZ_CHECK(value.kindByte() == static_cast<std::uint8_t>(ValueKind::String));
    FUZZ_CHECK(modelOf(value.string) == expected);
    FUZZ_CHECK(value.string.chars()[value.string.length()] == 0);
    if (connected) {
        FUZZ_CHECK(sink.calls == 1);
        FUZZ_CHECK(textEquals(sink.received.string, value.string));
    }
    // The pattern property is never changed by formatting.
    FUZZ_CHECK(modelOf(formatter.pattern) == patternText);

    return 0;
}
