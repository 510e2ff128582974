// Reads through a data splitter: passed on to the shared source, or no data without one.
#include "elements/DataSplitter.h"
#include "tests/elements/LinkRecorder.h"

namespace {

class DataSplitterTest : public LiveDispatch {};

TEST_F(DataSplitterTest, WithoutASourceAReadYieldsNoData) {
    DataSplitter splitter;
    DataValue v = integerValue(5);
    callThroughLoop(&splitter, DataSplitter::answerRead, &v);
    EXPECT_EQ(v.kindByte(), 0);
}

TEST_F(DataSplitterTest, ReadersUnderAnyIndexReachTheSameSource) {
    ValueProvider source(stringValue(u"12"));
    DataSplitter splitter;
    splitter.source = source.link();
    for (std::uint16_t reader : {0, 4}) {
        DataValue v;
        const Link* link = newLink(&splitter, DataSplitter::answerRead, reader);
        dispatch(link, &v);
        EXPECT_EQ(Seen::of(v), Seen::ofString(u"12")) << "reader " << reader;
    }
    EXPECT_EQ(source.requests, 2);
}

} // namespace
