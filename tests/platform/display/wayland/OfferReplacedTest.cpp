// The channel's reading of another program's offer, the protocol's requests played by a
// fake: the compositor replaces the offer while we read it (as at a keyboard enter) and
// answers the old one with nothing. The display is a connection to a socket nobody
// serves, so no event comes from it but those the fake hands in.
#include "platform/display/wayland/selection/SelectionChannel.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

namespace {

wl_proxy* offerNamed(int n) {
    return reinterpret_cast<wl_proxy*>(static_cast<std::uintptr_t>(0x1000 + n));
}

class FakeChannel : public SelectionChannel {
  public:
    using SelectionChannel::SelectionChannel;
    ~FakeChannel() override {
        releaseAll();
        for (std::thread& owner : owners) {
            owner.join();
        }
    }

    void announce(wl_proxy* offer, const char* type) {
        offerIntroduced(offer);
        offerTyped(offer, type);
        selectionOffered(offer);
    }

    // What each offer answers with (nothing unless told), and the offer the compositor
    // announces in place of the one being read.
    std::map<wl_proxy*, std::string> answers;
    wl_proxy* replacement = nullptr;
    std::vector<wl_proxy*> received;
    std::vector<wl_proxy*> destroyed;

  private:
    wl_proxy* createSource() override { return nullptr; }
    void offerType(wl_proxy*, const char*) override {}
    void setSelection(wl_proxy*, uint32_t) override {}
    void destroySource(wl_proxy*) override {}
    void receive(wl_proxy* offer, const char*, int fd) override {
        received.push_back(offer);
        // The owner answers a little later, from a thread of its own, as another program.
        const int end = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        auto done = std::make_shared<std::atomic<bool>>(false);
        answered[offer] = done;
        owners.emplace_back([done, end, bytes = answers[offer]] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_EQ(write(end, bytes.data(), bytes.size()), ssize_t(bytes.size()));
            *done = true;
            close(end);
        });
        if (replacement != nullptr) {
            wl_proxy* next = replacement;
            replacement = nullptr;
            announce(next, "text/plain;charset=utf-8");
        }
    }
    void destroyOffer(wl_proxy* offer) override {
        destroyed.push_back(offer);
        auto asked = answered.find(offer);
        EXPECT_TRUE(asked == answered.end() || *asked->second) << "destroyed while being read";
    }

    std::map<wl_proxy*, std::shared_ptr<std::atomic<bool>>> answered;
    std::vector<std::thread> owners;
};

class OfferReplaced : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
        display = wl_display_connect_to_fd(sockets[0]);
        ASSERT_NE(display, nullptr);
        queue = wl_display_create_queue(display);
        channel = std::make_unique<FakeChannel>(display, queue, transfers);
    }
    void TearDown() override {
        channel.reset();
        wl_event_queue_destroy(queue);
        wl_display_disconnect(display);
        close(sockets[1]);
    }
    int sockets[2] = {-1, -1};
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    OutgoingTransfers transfers;
    std::unique_ptr<FakeChannel> channel;
};

TEST_F(OfferReplaced, OldAnsweringNothingReadsTheNewer) {
    wl_proxy* old = offerNamed(1);
    wl_proxy* newer = offerNamed(2);
    channel->announce(old, "text/plain;charset=utf-8");
    channel->answers[newer] = "10.9.8.7";
    channel->replacement = newer;
    std::u16string text;
    ASSERT_TRUE(channel->get(text));
    EXPECT_EQ(text, u"10.9.8.7");
    EXPECT_EQ(channel->received, (std::vector<wl_proxy*>{old, newer}));
    EXPECT_EQ(channel->destroyed, std::vector<wl_proxy*>{old});
    // The newer one stays the selection: the next read asks it alone.
    channel->received.clear();
    ASSERT_TRUE(channel->get(text));
    EXPECT_EQ(text, u"10.9.8.7");
    EXPECT_EQ(channel->received, std::vector<wl_proxy*>{newer});
}

TEST_F(OfferReplaced, AnsweredOldOfferKeepsItsText) {
    wl_proxy* old = offerNamed(1);
    channel->announce(old, "text/plain;charset=utf-8");
    channel->answers[old] = "one\ntwo";
    channel->replacement = offerNamed(2);
    std::u16string text;
    ASSERT_TRUE(channel->get(text));
    EXPECT_EQ(text, u"one\ntwo"); // as it came: line ends are the caller's
    EXPECT_EQ(channel->received, std::vector<wl_proxy*>{old});
}

TEST_F(OfferReplaced, EmptyAnswerNotReplacedIsEmpty) {
    channel->announce(offerNamed(1), "UTF8_STRING");
    std::u16string text = u"before";
    ASSERT_TRUE(channel->get(text));
    EXPECT_EQ(text, u"");
    EXPECT_EQ(channel->received.size(), 1u);
}

} // namespace
