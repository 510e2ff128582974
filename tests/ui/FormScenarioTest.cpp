// One whole form with every visual element, driven through its real message loop by
// scripted input on the headless display: a click on the button, typing in the host
// box, a spin of the up-down arrows and a tap on the log. The elements are linked as in
// the tool, and the test checks what they fired and what it did to the others.
#include "UiFixture.h"

#include "platform/controls/CommonControls.h"
#include "ui/ButtonElement.h"
#include "ui/EditElement.h"
#include "ui/MemoElement.h"
#include "ui/ProgressElement.h"
#include "ui/UpDownElement.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Ends the process when the loop has not returned in time, so a hang fails the test.
class Watchdog {
  public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread([this, limit] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!stopped.wait_for(lock, limit, [this] { return done; })) {
                  std::fprintf(stderr, "watchdog: the message loop did not return\n");
                  std::_Exit(3);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        stopped.notify_one();
        thread.join();
    }

  private:
    std::mutex mutex;
    std::condition_variable stopped;
    bool done = false;
    std::thread thread;
};

POINT centre(const VisualElement& element) {
    return {element.left + element.width / 2, element.top + element.height / 2};
}

class FormScenarioTest : public UiTest {
  protected:
    void TearDown() override {
        std::error_code ignored;
        fs::remove(logPath, ignored);
        UiTest::TearDown();
    }
    template <class Element>
    Element* place(int left, int top, int width, int height) {
        auto* element = keep<Element>(form->window);
        element->left = left;
        element->top = top;
        element->width = width;
        element->height = height;
        element->visible = 1;
        return element;
    }
    fs::path logPath;
};

TEST_F(FormScenarioTest, ScriptReachesEveryElement) {
    Recorder events;
    makeForm(4);
    form->onStart = events.link(0);

    MemoElement* memo = makeLogMemo();
    std::string name = "UiScenario-" + std::to_string(getpid()) + ".txt";
    logPath = fs::canonical("/proc/self/exe").parent_path() / name;
    memo->fileName.assign(std::u16string(name.begin(), name.end()).c_str());

    auto progress = place<ProgressElement>(1, 117, 218, 8);
    progress->maximum = 4;
    auto button = place<ButtonElement>(178, 96, 35, 20);
    button->caption.assign(u"Ping");
    button->clickData = makeString(u"pressed");
    auto host = place<EditElement>(39, 96, 140, 20);
    host->border = 1;
    auto count = place<EditElement>(5, 96, 20, 20);
    count->initialText.assign(u"4");
    count->border = 1;
    auto arrows = place<UpDownElement>(24, 96, 12, 20);
    arrows->minimum = 1;
    arrows->maximum = 99;
    arrows->increment = 1;
    arrows->vertical = 1;

    count->init();
    arrows->init();
    host->init();
    button->init();
    memo->init();
    progress->init();
    DataValue four = makeInteger(4);
    UpDownElement::setPosition(arrows, &four, 0);

    // Linked as in the tool, with the recorder listening at the ends.
    button->onClick = newLink(memo, &MemoElement::add, 0);
    memo->onFocus = newLink(memo, &MemoElement::save, 5);
    memo->onFocusLost = events.link(5);
    host->onChange = events.link(2);
    button->onMouseDown = events.link(3);
    button->onMouseUp = events.link(4);
    host->onMouseDown = events.link(6);
    host->onKeyDown = events.link(7);
    host->onKeyUp = events.link(8);
    arrows->onChange = newLink(count, &EditElement::setText, 0);
    count->onChange = newLink(progress, &ProgressElement::setMaximum, 1);

    POINT ping = centre(*button);
    display->click(ping.x, ping.y);
    POINT hostBox = centre(*host);
    display->click(hostBox.x, hostBox.y);
    display->type(u"lo");
    display->key(VK_LEFT);
    display->click(hostBox.x, hostBox.y, nullptr, 2);
    display->click(arrows->left + arrows->width / 2, arrows->top + 3);
    POINT log = centre(*memo);
    display->click(log.x, log.y);
    display->click(hostBox.x, hostBox.y);
    // No close step: the loop returns when the script has run out, and the windows stay
    // for the checks below.
    {
        Watchdog watchdog(std::chrono::seconds(30));
        form->run();
    }

    EXPECT_EQ(display->pendingSteps(), 0u);
    ASSERT_FALSE(events.fired.empty());
    EXPECT_EQ(events.fired[0].index, 0) << "onStart comes first";
    EXPECT_EQ(events.at(0).size(), 1u);

    std::vector<std::u16string> lines;
    for (std::int32_t i = 0; i < memo->textList->count(); ++i) {
        lines.push_back(text(memo->textList->getLine(i)));
    }
    EXPECT_EQ(lines, std::vector<std::u16string>{u"pressed"}) << "the click added the line";

    // The press and the release on the button, left button, at the point inside it.
    ASSERT_EQ(events.at(3).size(), 1u);
    EXPECT_EQ(events.at(3)[0].integer, 1);
    ASSERT_EQ(events.at(4).size(), 1u);
    EXPECT_EQ(events.at(4)[0].integer, 1);
    EXPECT_EQ(button->mouseX, ping.x - button->left);
    EXPECT_EQ(button->mouseY, ping.y - button->top);
    // Presses on the host box: left, right, and the last left one.
    auto hostPresses = events.at(6);
    ASSERT_EQ(hostPresses.size(), 3u);
    EXPECT_EQ(hostPresses[0].integer, 1);
    EXPECT_EQ(hostPresses[1].integer, 2);
    EXPECT_EQ(hostPresses[2].integer, 1);
    ASSERT_EQ(events.at(7).size(), 1u);
    EXPECT_EQ(events.at(7)[0].integer, int(VK_LEFT));
    ASSERT_EQ(events.at(8).size(), 1u);
    EXPECT_EQ(events.at(8)[0].integer, int(VK_LEFT));

    auto typed = events.at(2);
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0].text, u"l");
    EXPECT_EQ(typed[1].text, u"lo");

    EXPECT_EQ(text(count->window->getText()), u"5") << "the spin reached the count box";
    PBRANGE range{};
    SendMessageW(progress->window->handle, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iHigh, 5) << "and the count box's change reached the bar";

    std::ifstream in(logPath, std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(saved, "pressed\n") << "the tap on the log saved it";
    EXPECT_EQ(events.at(5).size(), 1u) << "the log lost the focus to the host box";
}

} // namespace
