// The data relay: the call's own data is thrown away and the fetched value is fired.
#include "elements/DataRelay.h"
#include "tests/elements/LinkRecorder.h"

namespace {

// Runs a new relay for each row and checks that onData fires once, with the linked source's answer
// if there is one, otherwise the default, otherwise no data.
class DataRelayTest : public LiveDispatch {};

TEST_F(DataRelayTest, RelaysSourceElseDefault) {
    struct Case {
        const char* what;
        bool connected;
        DataValue deflt;
        Seen fired;
    };
    const Case cases[] = {
        {"source wins over a default", true, integerValue(1), Seen::ofString(u"from source")},
        {"default without a source", false, integerValue(1), Seen::ofInteger(1)},
        {"neither", false, DataValue(), Seen::none()},
    };
    for (const Case& c : cases) {
        ValueProvider source(stringValue(u"from source"));
        LinkRecorder onData;
        DataRelay relay;
        relay.defaultValue = c.deflt;
        relay.source = c.connected ? source.link() : nullptr;
        relay.onData = onData.link();
        // No row expects 77, so an incoming value that leaked through to onData would show up.
        DataValue v = integerValue(77);
        callThroughLoop(&relay, DataRelay::relay, &v);
        EXPECT_EQ(onData.seen, std::vector<Seen>{c.fired}) << c.what;
        // The caller's value ends as no data in every row, even when text or an integer was fired.
        EXPECT_EQ(v.kindByte(), 0) << c.what;
    }
}

} // namespace
