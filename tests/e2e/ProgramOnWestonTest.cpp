// The built program under weston, which offers no server-side decorations: the program
// draws its own caption and close button round a client area that shows what the
// headless display shows, a click on the close button ends it with code
// 0, and a drag of the caption moves the window. weston pings a client when a click
// activates it: during an echo wait the program answers (WAYLAND_DEBUG shows the pong on
// its standard error while the wait is still running).
#include "tests/e2e/ProgramOnWeston.h"
#include "tests/app/ControlSpots.h"

#include <chrono>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::set<unsigned long> coloursIn(const std::vector<unsigned long>& pixels, int left, int top,
                                  int right, int bottom) {
    std::set<unsigned long> colours;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            colours.insert(pixels[static_cast<std::size_t>(y * 800 + x)]);
        }
    }
    return colours;
}

TEST_F(ProgramOnWeston, CaptionShownCloseButtonEnds) {
    const int border = (window_.width - 220) / 2;
    const int captionTop = window_.y + border, captionBottom = clientTop();
    ASSERT_GT(captionBottom - captionTop, 10) << "no caption above the client area";
    const std::vector<unsigned long> pixels = output();
    savePicture(pixels, window_, std::string(TOLVAN_ARTEFACT_DIR) + "/tolvan-weston-frame.png");
    const int right = window_.x + window_.width - border;
    const int closeSize = captionBottom - captionTop;
    // The title's letters on the caption's colour, left of the close button; the
    // button's cross on its face.
    EXPECT_GE(
        coloursIn(pixels, window_.x + border, captionTop, right - closeSize - 2, captionBottom)
            .size(),
        2u);
    EXPECT_GE(coloursIn(pixels, right - closeSize, captionTop, right, captionBottom).size(), 2u);
    // Inside the frame, the client area just where the frame leaves it: the headless
    // display's first picture, pixel for pixel.
    const std::string client = (folder_ / "client.png").string();
    savePicture(pixels, {clientLeft(), clientTop(), 220, 128}, client);
    const std::string reference = (folder_ / "headless.png").string();
    ASSERT_TRUE(headlessPicture((folder_ / "tolvan").string(), "", reference));
    EXPECT_EQ(differingPixels(client, reference), 0);

    // The window made active first, by a click into the log, as a person's window is.
    clickAt(clientLeft() + spot::logX, clientTop() + spot::logY);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Ending ending = endAfter(
        *program_, [&] { clickAt(right - closeSize / 2, (captionTop + captionBottom) / 2); });
    EXPECT_EQ(ending.code, 0) << errors();
    EXPECT_LT(ending.ms, 2000);
}

TEST_F(ProgramOnWeston, DraggingTheCaptionMovesTheWindow) {
    const LayoutBox before = window_;
    const int x = before.x + before.width / 3;
    const int y = (before.y + clientTop()) / 2;
    // Away from the output's edges, whichever way the window has room.
    const int dx = before.x > 400 ? -80 : 80, dy = before.y > 300 ? -50 : 50;
    xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    xdotool({"mousedown", "1"});
    // Held as a person holds it: the program asks weston to move the window on the press,
    // and weston starts the move only while the button is down, from where the pointer
    // is then.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int step = 1; step <= 4; ++step) {
        xdotool(
            {"mousemove", std::to_string(x + dx * step / 4), std::to_string(y + dy * step / 4)});
    }
    xdotool({"mouseup", "1"});
    LayoutBox after;
    EXPECT_TRUE(eventually(
        [&] {
            after = windowBox();
            return after.x == before.x + dx && after.y == before.y + dy;
        },
        3000))
        << "from " << before.x << "," << before.y << " to " << after.x << "," << after.y;
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
}

class PingedOnWeston : public BlockedOnWeston {
  protected:
    std::vector<std::string> extraEnvironment() override { return {"WAYLAND_DEBUG=1"}; }
};

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

TEST_F(PingedOnWeston, PingAnsweredInEchoWait) {
    clickAt(clientLeft() + spot::hostX, clientTop() + spot::hostY);
    xdotool({"type", "--delay", "20", "127.0.0.1"});
    clickAt(clientLeft() + spot::pingX, clientTop() + spot::pingY); // waits 5 s for nothing
    const auto clicked = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_GT(count(errors(), "xdg_wm_base@"), 0u) << "no protocol log (WAYLAND_DEBUG)";
    const std::size_t pongs = count(errors(), ".pong(");
    // Another window's click and this one's again: weston pings at each activation.
    clickAt(20, 20);
    clickAt(clientLeft() + spot::logX, clientTop() + spot::logY);
    EXPECT_TRUE(eventually([&] { return count(errors(), ".pong(") > pongs; }, 1500))
        << "no pong after the click";
    EXPECT_LT(Clock::now() - clicked, std::chrono::milliseconds(4000))
        << "the steps took too long to fall inside the wait";
    EXPECT_FALSE(std::filesystem::exists(savedLogPath())) << "the wait was over already";
}

} // namespace
