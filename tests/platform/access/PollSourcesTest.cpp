// Poll sources beside a wait: a source made of a pipe stands in for the bridge's main
// context. Its work is done when its descriptor stirs, beside the caller's own descriptor
// and beside the door's in a blocking wait, and never otherwise.
#include "platform/core/PollSources.h"
#include "tests/platform/core/RecordingDoor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Pipe {
    Pipe() { EXPECT_EQ(pipe(ends), 0); }
    ~Pipe() {
        close(ends[0]);
        close(ends[1]);
    }
    void stir() { ASSERT_EQ(write(ends[1], "x", 1), 1); }
    void drain() {
        char c;
        ASSERT_EQ(read(ends[0], &c, 1), 1);
    }
    int ends[2];
};

class PipeSource : public PollSource {
  public:
    int descriptor() const override { return pipe.ends[0]; }
    void prepare() override { ++prepared; }
    void dispatch() override {
        pipe.drain();
        ++dispatched;
    }
    Pipe pipe;
    int prepared = 0;
    int dispatched = 0;
};

class PollSources : public ::testing::Test {
  protected:
    void TearDown() override { removePollSource(&source); }
    PipeSource source;
    Pipe own;
};

TEST_F(PollSources, BesideThePollersOwnDescriptor) {
    pollfd mine{own.ends[0], POLLIN, 0};
    bool ran = true;
    // Nothing registered: the poll is the caller's alone.
    source.pipe.stir();
    EXPECT_EQ(pollWithSources(&mine, 1, 0, ran), 0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(source.dispatched, 0);

    addPollSource(&source);
    addPollSource(&source); // once is enough
    EXPECT_EQ(pollWithSources(&mine, 1, 1000, ran), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(source.prepared, 1);
    EXPECT_EQ(source.dispatched, 1);

    // The caller's descriptor is told as poll tells it; a quiet source does nothing.
    own.stir();
    EXPECT_EQ(pollWithSources(&mine, 1, 1000, ran), 1);
    EXPECT_FALSE(ran);
    EXPECT_NE(mine.revents & POLLIN, 0);
    EXPECT_EQ(source.dispatched, 1);

    removePollSource(&source);
    source.pipe.stir();
    EXPECT_EQ(pollWithSources(&mine, 1, 0, ran), 1);
    EXPECT_FALSE(ran);
}

TEST_F(PollSources, ServedBesideTheDoorsInABlockingWait) {
    RecordingHandler door;
    WakeSignal doorSignal;
    door.handedOut = {doorSignal.fd};
    door.drainedWhenServed = &doorSignal;
    setBlockingWaitHandler(&door);
    addPollSource(&source);
    {
        BlockingWait wait;
        pollfd mine{own.ends[0], POLLIN, 0};
        const timespec second{1, 0};
        wait.poll(&mine, 1, &second); // the door's first round serves what came before
        const int servedBefore = door.served;

        source.pipe.stir();
        EXPECT_EQ(wait.poll(&mine, 1, &second), 0) << "the source is no descriptor of the waiter";
        EXPECT_EQ(source.dispatched, 1);
        EXPECT_EQ(door.served, servedBefore) << "the door is served only when its own stirs";

        doorSignal.raise();
        EXPECT_EQ(wait.poll(&mine, 1, &second), 0);
        EXPECT_EQ(door.served, servedBefore + 1);
        EXPECT_EQ(source.dispatched, 1);

        own.stir();
        EXPECT_EQ(wait.poll(&mine, 1, &second), 1);
        EXPECT_NE(mine.revents & POLLIN, 0);
        EXPECT_EQ(source.dispatched, 1);
        EXPECT_GE(source.prepared, 4) << "made ready before every poll of the wait";
    }
    removePollSource(&source);
    setBlockingWaitHandler(nullptr);
}

} // namespace
