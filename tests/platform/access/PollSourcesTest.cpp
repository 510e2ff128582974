// Poll sources beside a wait: a source made of a pipe stands in for the bridge's main
// context. Its work is done when its descriptor stirs, beside the caller's own descriptor
// and through the one descriptor a blocking wait hands out, and never otherwise.
#include "platform/core/PollSources.h"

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

TEST_F(PollSources, ThroughTheOneDescriptorOfABlockingWait) {
    // Without sources the door's own descriptor is handed out unchanged.
    EXPECT_EQ(joinWaitDescriptor(own.ends[0]), own.ends[0]);
    leaveJoinedWait();

    addPollSource(&source);
    const int joined = joinWaitDescriptor(own.ends[0]);
    ASSERT_GE(joined, 0);
    EXPECT_NE(joined, own.ends[0]);
    EXPECT_EQ(source.prepared, 1);
    pollfd waiting{joined, POLLIN, 0};
    EXPECT_EQ(poll(&waiting, 1, 0), 0) << "nothing has stirred yet";

    int ownServices = 0;
    source.pipe.stir();
    ASSERT_EQ(poll(&waiting, 1, 1000), 1);
    serviceJoinedWait([&] { ++ownServices; });
    EXPECT_EQ(ownServices, 0) << "the door's service runs only for its own descriptor";
    EXPECT_EQ(source.dispatched, 1);
    EXPECT_EQ(source.prepared, 2) << "ready for the next round of the wait";

    own.stir();
    ASSERT_EQ(poll(&waiting, 1, 1000), 1);
    serviceJoinedWait([&] { ++ownServices; });
    EXPECT_EQ(ownServices, 1);
    EXPECT_EQ(source.dispatched, 1);
    leaveJoinedWait();
    EXPECT_EQ(fcntl(joined, F_GETFD), -1) << "the joined descriptor is closed at the end";
}

} // namespace
