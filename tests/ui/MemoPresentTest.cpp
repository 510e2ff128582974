// What reaches the display when the log gains a line: the rows already there move with
// a scroll copy and the display receives little more than the new row, far from the
// whole window, yet its picture afterwards is the window's image pixel for pixel.
#include "UiFixture.h"

#include "ui/MemoElement.h"

namespace {

long long area(const RECT& r) {
    return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

// At scale 1 and at an interface scale of 2, where the display gets device pixels.
class MemoPresentTest : public UiTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        setInterfaceScale(GetParam());
        makeForm();
        memo = makeLogMemo();
        memo->init();
        deliver();
    }
    void add(const char16_t* line) {
        DataValue value = makeString(line);
        MemoElement::add(memo, &value, 0);
    }
    MemoElement* memo = nullptr;
};

TEST_P(MemoPresentTest, LineIsAScrollAndARow) {
    HWND main = GetParent(memo->window->handle);
    for (const char16_t* line : {u" 127.0.0.1: size=32 time=0", u" 127.0.0.1: size=32 time=1",
                                 u" 127.0.0.1: size=32 time=0"}) {
        add(line);
    }
    pump();
    ASSERT_TRUE(display->showsCurrentImage(main));

    std::vector<PresentedFrame> frames;
    display->onPresent = [&](HWND top, const PresentedFrame& frame) {
        if (top == main) {
            frames.push_back(frame);
        }
    };
    add(u" 127.0.0.1: size=32 time=2");
    pump();
    display->onPresent = nullptr;

    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(display->showsCurrentImage(main)) << "what changed was not all presented";
    RECT client{};
    GetClientRect(main, &client);
    long long sent = 0;
    bool scrolledDown = false;
    for (const PresentedFrame& f : frames) {
        for (const ScrollCopy& c : f.copies) {
            scrolledDown = scrolledDown || (c.dx == 0 && c.dy > 0);
        }
        for (const RECT& r : f.rects) {
            sent += area(r);
        }
    }
    EXPECT_TRUE(scrolledDown);
    // The new row is 212 x 13 pixels and the scroll bar's thumb moves: a tenth of the
    // window at most, where the whole log alone is more than half of it.
    const long long scale = GetParam();
    EXPECT_LT(sent, area(client) * scale * scale / 10) << "pixels sent";
    EXPECT_GT(sent, 0);
}

INSTANTIATE_TEST_SUITE_P(Scale, MemoPresentTest, ::testing::Values(1, 2));

} // namespace
