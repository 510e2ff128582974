// The memory cell: stores of any kind, resets, reads, and the copy that onChange gets.
#include "elements/MemoryCell.h"
#include "tests/elements/LinkRecorder.h"

namespace {

// Drives a memory cell through the firing loop and checks two views of it: what a later read
// returns and what its onChange link received. The cell's methods work on the value passed in, so
// each test keeps that value in a local and compares it, the cell and the recorder separately.
class MemoryCellTest : public LiveDispatch {};

DataValue readCell(MemoryCell& cell) {
    // Starts with text so that a read which left the value untouched would show up as a string
    // instead of passing.
    DataValue v = stringValue(u"stale");
    callThroughLoop(&cell, MemoryCell::read, &v);
    return v;
}

TEST_F(MemoryCellTest, StoreKeepsAndAnnounces) {
    LinkRecorder changes;
    MemoryCell cell;
    cell.onChange = changes.link();

    DataValue v = realValue(2.5f);
    callThroughLoop(&cell, MemoryCell::store, &v);
    EXPECT_EQ(Seen::of(v), Seen::ofReal(2.5f));
    EXPECT_EQ(Seen::of(readCell(cell)), Seen::ofReal(2.5f));

    DataValue nothing;
    callThroughLoop(&cell, MemoryCell::store, &nothing);
    EXPECT_EQ(readCell(cell).kindByte(), 0) << "storing no data makes the cell hold none";

    EXPECT_EQ(changes.seen, (std::vector<Seen>{Seen::ofReal(2.5f), Seen::none()}));
    EXPECT_NE(changes.seen[0].at, &v) << "onChange gets a copy";
}

TEST_F(MemoryCellTest, ResetAlwaysAnnounces) {
    LinkRecorder changes;
    MemoryCell cell;
    cell.setDefault(integerValue(0));
    cell.onChange = changes.link();
    EXPECT_TRUE(changes.seen.empty()) << "setDefault fires nothing";
    EXPECT_EQ(Seen::of(readCell(cell)), Seen::ofInteger(0));

    // The 9 must appear nowhere: both the announcement and the next read give the default 0.
    DataValue ignored = integerValue(9);
    callThroughLoop(&cell, MemoryCell::reset, &ignored);
    EXPECT_EQ(changes.seen, (std::vector<Seen>{Seen::ofInteger(0)}));
    EXPECT_EQ(Seen::of(readCell(cell)), Seen::ofInteger(0));
}

TEST_F(MemoryCellTest, CopyChangesMissTheCell) {
    LinkRecorder vandal;
    // Rewrites the value onChange was handed, while the cell must still read 3.
    vandal.action = [](DataValue* v) { setString(v, u"overwritten"); };
    MemoryCell cell;
    cell.onChange = vandal.link();
    DataValue v = integerValue(3);
    callThroughLoop(&cell, MemoryCell::store, &v);
    EXPECT_EQ(Seen::of(readCell(cell)), Seen::ofInteger(3));
}

} // namespace
