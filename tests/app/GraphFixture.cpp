// The shared in-process graph and the scripted fake stack; see GraphFixture.h.
#include "tests/app/GraphFixture.h"

#include "platform/controls/SystemControls.h"
#include "platform/entry/DisplayChoice.h"
#include "platform/sockets/StackHooks.h"
#include "platform/window/WindowServices.h"
#include "runtime/Dispatch.h"
#include "tests/net/FakeStack.h"
#include "ui/Instance.h"
#include "ui/StartHandlers.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

Application* graph = nullptr;

// State for scriptedControl, which is installed as a plain function pointer and so has to find its
// script through the global below.
struct Script {
    std::vector<std::uint32_t> times;
    int sent = 0;
    StackControlFunction fake = nullptr;
    std::unique_ptr<FakeStackScope> scope;
};
Script* script = nullptr;

DWORD scriptedControl(DWORD protocol, DWORD action, LPVOID request, DWORD* requestLength,
                      LPVOID reply, DWORD* replyLength) {
    const std::size_t at = static_cast<std::size_t>(script->sent);
    // The time is set before the call is passed on, so it applies to this very echo. With times
    // {3, 7}, echoes 0, 1 and 2 take 3, 7 and 7 ms; an empty list gives 0.
    script->scope->stack.roundTripTime =
        script->times.empty() ? 0 : script->times[std::min(at, script->times.size() - 1)];
    ++script->sent;
    return script->fake(protocol, action, request, requestLength, reply, replyLength);
}

// Each char becomes one UTF-16 unit, so this and narrow() suit ASCII text only.
std::u16string widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

std::vector<std::string> logOf(Application& app) {
    HWND memo = app.logMemo->window->handle;
    // The extra unit makes room for the terminator; the resize then cuts the buffer to the length
    // actually copied.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(memo)) + 1, u'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(memo, text.data(), static_cast<int>(text.size()))));
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find(u"\r\n", from);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        lines.push_back(narrow(text.substr(from, end - from)));
        from = end + 2;
    }
    return lines;
}

} // namespace

Application& sharedGraph() {
    // Built at the first call and never deleted, so the returned reference stays valid until the
    // process ends.
    if (graph == nullptr) {
        std::string error;
        if (!installDisplayBackend("headless", nullptr, error)) {
            std::abort();
        }
        registerSystemControls();
        setInstanceHandle(reinterpret_cast<HINSTANCE>(&sharedGraph));
        graph = new Application();
        // What the main form's run does before its message loop.
        DispatchHook = &fireChain;
        // Runs after DispatchHook is set, so that whatever the start handlers fire is delivered
        // through fireChain.
        startHandlers.runAll();
    }
    return *graph;
}

// One object at a time: a second would overwrite the global script while the first still needs it.
ScriptedEchoes::ScriptedEchoes(std::vector<std::uint32_t> times) {
    script = new Script;
    script->times = std::move(times);
    script->scope = std::make_unique<FakeStackScope>();
    // The hook is saved only once the scope exists, and replaced after that, so scriptedControl
    // forwards to what was in place with the fake stack active.
    script->fake = StackControlHook;
    StackControlHook = scriptedControl;
}

ScriptedEchoes::~ScriptedEchoes() {
    script->scope.reset();
    delete script;
    script = nullptr;
}

int ScriptedEchoes::echoesSent() const {
    return script->sent;
}

std::vector<std::string> runRequests(Application& app, const std::string& count) {
    SetWindowTextW(app.countEdit->window->handle, widen(count).c_str());
    SetWindowTextW(app.hostEdit->window->handle, u"127.0.0.1");
    // The event is fired directly, with no message loop, so the log is read as soon as the
    // handlers return.
    fireEmpty(app.pingButton->onClick);
    return logOf(app);
}
