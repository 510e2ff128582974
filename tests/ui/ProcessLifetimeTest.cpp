// What lives for the process joins the registry when it is made: a form's window
// wrapper and its hooks, a control's wrapper, its eight event hooks, and the memo's text
// list. The leak-checking pass of CI relies on it.
#include "tests/ui/UiFixture.h"

#include "ui/ButtonElement.h"
#include "ui/MemoElement.h"
#include "ui/MemoWindow.h"
#include "ui/ProcessLifetime.h"

namespace {

class ProcessLifetimeTest : public UiTest {};

TEST_F(ProcessLifetimeTest, PartsJoinTheRegistry) {
    FormElement* main = makeForm();
    EXPECT_TRUE(keptForProcess(main->window));

    auto* button = keep<ButtonElement>(main->window);
    button->init();
    ControlWindow* wrapper = button->window;
    for (const WindowHook* hook :
         {wrapper->commandHook, wrapper->mouseDownHook, wrapper->mouseUpHook,
          wrapper->mouseMoveHook, wrapper->keyDownHook, wrapper->keyUpHook, wrapper->focusHook,
          wrapper->focusLostHook, wrapper->doubleClickHook}) {
        ASSERT_NE(hook, nullptr);
        EXPECT_TRUE(keptForProcess(hook));
    }
    EXPECT_TRUE(keptForProcess(wrapper));

    auto* memo = keep<MemoElement>(main->window);
    EXPECT_TRUE(keptForProcess(static_cast<MemoWindow*>(memo->window)->lines));
}

TEST_F(ProcessLifetimeTest, TheRegistryOnlyGrowsAndIgnoresNull) {
    const std::size_t before = processLifetimeCount();
    static int object = 0;
    keepForProcess(nullptr);
    EXPECT_EQ(processLifetimeCount(), before);
    keepForProcess(&object);
    EXPECT_EQ(processLifetimeCount(), before + 1);
    EXPECT_TRUE(keptForProcess(&object));
}

} // namespace
