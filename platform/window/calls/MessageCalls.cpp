// Sending, posting and the loop. GetMessageW takes, in this order: posted messages,
// input (cooked now), the quit request, expired timers, and WM_PAINT for the first
// window in painter's order that needs it; only then does it present what was drawn
// and wait for the display. A display with no more input ends the loop through its
// input (inputEnded), as any quit request does. Dispatching a key or a character lets
// the dialog-style keys (DialogKeys.h) go first.
#include "platform/window/MessageObserver.h"
#include "platform/window/input/DialogKeys.h"
#include "platform/window/input/InputRouter.h"
#include "platform/window/input/KeyTranslation.h"
#include "platform/window/painting/FramePresenting.h"
#include "platform/window/painting/Painting.h"
#include "platform/window/table/WindowSystem.h"

namespace {

// Deep enough for any sane chain of sends; a handler that sends to itself without end
// gets 0 back instead of overflowing the stack.
constexpr int maximumSendDepth = 400;
// Shared by SendMessageW and CallWindowProcW, so a message that a subclass procedure passes on to
// the previous one takes two levels. If every send did so, the limit would be reached at 200
// nested sends.
int sendDepth = 0;

// Quit is kept apart from Message because GetMessageW returns FALSE for it while PeekMessageW
// returns TRUE.
enum class Fetch { Message, Quit, Nothing };

// Messages that are already waiting go first. Raw events are then cooked one at a time, stopping
// at the first message that fits, so later events are cooked only after the program has acted on
// earlier ones. Cooking happens even when remove is false.
bool takeQueued(MSG& out, const MessageFilter& filter, bool remove) {
    MessageQueue& q = windowSystem().queue();
    if (q.takePosted(out, filter, remove) || q.takeReady(out, filter, remove)) {
        return true;
    }
    // An event may cook into nothing the filter wants, so the loop goes on until something fits or
    // the input runs out.
    while (q.hasInput()) {
        RawInput raw;
        q.popInput(raw);
        input::cook(windowSystem(), raw);
        if (q.takePosted(out, filter, remove) || q.takeReady(out, filter, remove)) {
            return true;
        }
    }
    return false;
}

// The filter is not consulted: a quit request reaches a loop that asks for one window or a narrow
// range of messages. If it is not removed, the next call reports it again.
bool takeQuit(MSG& out, bool remove) {
    MessageQueue& q = windowSystem().queue();
    if (!q.quitRequested()) {
        return false;
    }
    out = windowSystem().stamped(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitRequestCode()), 0);
    if (remove) {
        q.dropQuit();
    }
    return true;
}

// There is no remove flag because nothing is taken from a queue. The message is made from the
// window's need to paint and comes again until that need is met.
bool takePaint(MSG& out, const MessageFilter& filter) {
    if (!filter.wants(WM_PAINT)) {
        return false;
    }
    HWND h = painting::nextToPaint(windowSystem(), filter.window);
    if (h == nullptr) {
        return false;
    }
    out = windowSystem().stamped(h, WM_PAINT, 0, 0);
    return true;
}

Fetch fetch(MSG& out, const MessageFilter& filter, bool remove, bool wait) {
    WindowSystem& ws = windowSystem();
    // A caller that does not wait gets one more round: the display is polled once with a zero
    // timeout, and what it delivers is looked at before Nothing is returned.
    bool polled = false;
    for (;;) {
        if (takeQueued(out, filter, remove)) {
            return Fetch::Message;
        }
        if (takeQuit(out, remove)) {
            return Fetch::Quit;
        }
        if (ws.timers().takeDue(TimerList::Clock::now(), out, filter, remove)) {
            return Fetch::Message;
        }
        if (takePaint(out, filter)) {
            return Fetch::Message;
        }
        presenting::loopIdle(windowSystem());
        if (!wait) {
            if (polled) {
                return Fetch::Nothing;
            }
            polled = true;
            ws.backend().waitForInput(0);
            continue;
        }
        // Sleeps no longer than until the next timer is due. Whatever ends the wait, the loop
        // starts again from the top, so the order of the sources holds after every wake.
        ws.backend().waitForInput(ws.timers().msUntilNext(TimerList::Clock::now()));
    }
}

} // namespace

// Calls the procedure directly and returns its answer. An unknown window, a missing procedure and
// too deep a nesting all give 0, which the caller cannot tell from a real answer of 0.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr || w->proc == nullptr || sendDepth >= maximumSendDepth) {
        return 0;
    }
    // Taken out of the record first, and w is not used after the call, since the procedure may
    // destroy its own window. The observer below gets only the handle for the same reason.
    WNDPROC proc = w->proc;
    ++sendDepth;
    LRESULT result = proc(window, message, wParam, lParam);
    --sendDepth;
    noteMessageHandled(window, message, wParam, lParam, result);
    return result;
}

// Unlike SendMessageW it does not report to the observer, so a message handed down a chain of
// subclass procedures is noted once, by the send that started it. A null window is allowed, a
// stale one is not.
LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (proc == nullptr || (window != nullptr && findWindow(window) == nullptr) ||
        sendDepth >= maximumSendDepth) {
        return 0;
    }
    ++sendDepth;
    LRESULT result = proc(window, message, wParam, lParam);
    --sendDepth;
    return result;
}

// A null window is accepted and queues a message that belongs to no window. The stamp is the time
// and pointer of the latest input, not the moment of posting.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && findWindow(window) == nullptr) {
        return FALSE;
    }
    WindowSystem& ws = windowSystem();
    return ws.queue().post(ws.stamped(window, message, wParam, lParam)) ? TRUE : FALSE;
}

// Returns -1 for bad arguments, 0 for WM_QUIT and 1 otherwise. Since -1 counts as true, a loop
// that tests only for nonzero does not end on an error.
BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    if (message == nullptr || (window != nullptr && findWindow(window) == nullptr)) {
        return -1;
    }
    Fetch f = fetch(*message, MessageFilter{window, filterMin, filterMax}, true, true);
    return f == Fetch::Quit ? FALSE : TRUE;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (message == nullptr || (window != nullptr && findWindow(window) == nullptr)) {
        return FALSE;
    }
    // Without PM_REMOVE the message stays where it is and the next call finds it again.
    Fetch f = fetch(*message, MessageFilter{window, filterMin, filterMax},
                    (removeFlags & PM_REMOVE) != 0, false);
    return f == Fetch::Nothing ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr || message->message != WM_KEYDOWN ||
        (message->lParam & input::noTranslationFlag)) {
        return FALSE;
    }
    const InputState& in = windowSystem().input();
    // Bit 0x80 of a key's state means it is down and bit 1 that it is toggled. Shift and Control
    // count while held, Caps Lock while switched on.
    char16_t ch =
        characterForKey(static_cast<UINT>(message->wParam), (in.key(VK_SHIFT) & 0x80) != 0,
                        (in.key(VK_CONTROL) & 0x80) != 0, (in.key(VK_CAPITAL) & 1) != 0);
    if (ch == 0) {
        return FALSE;
    }
    // Posted messages are taken before input, so the character arrives before any later key is
    // cooked, and typed text keeps its order.
    return PostMessageW(message->hwnd, WM_CHAR, ch, message->lParam);
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message == nullptr) {
        return 0;
    }
    // A timer with a callback carries it in lParam. It is called in place of the window procedure,
    // unless its window has been destroyed since the message was fetched.
    if (message->message == WM_TIMER && message->lParam != 0) {
        if (message->hwnd != nullptr && findWindow(message->hwnd) == nullptr) {
            return 0;
        }
        auto proc = reinterpret_cast<TIMERPROC>(message->lParam);
        proc(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    // The range takes in WM_KEYDOWN, WM_KEYUP and WM_CHAR. What the dialog keys handle never
    // reaches the window procedure.
    if (message->message >= WM_KEYDOWN && message->message <= WM_CHAR &&
        dialogkeys::handled(windowSystem(), *message)) {
        return 0;
    }
    if (message->message != WM_PAINT) {
        return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
    }
    WindowRecord* w = findWindow(message->hwnd);
    if (w == nullptr) {
        return 0;
    }
    // Compared after the send: a count of 7 both before and after means that BeginPaint was not
    // called. The record is looked up again in between because the procedure may have destroyed
    // the window.
    unsigned begun = w->beginPaintCount;
    LRESULT result = SendMessageW(message->hwnd, WM_PAINT, message->wParam, message->lParam);
    w = findWindow(message->hwnd);
    // A procedure that never begins painting would get WM_PAINT for ever.
    if (w != nullptr && w->beginPaintCount == begun) {
        w->invalid = false;
    }
    return result;
}

void PostQuitMessage(int exitCode) {
    windowSystem().queue().requestQuit(exitCode);
}

// Packs x into the low word and y into the high word, each cut to 16 bits. An x of -5 becomes
// 0xFFFB, so callers must read it back as a signed value.
DWORD GetMessagePos() {
    POINT p = windowSystem().input().pointer();
    return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

LONG GetMessageTime() {
    return static_cast<LONG>(windowSystem().input().time());
}

short GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 0xFF) {
        return 0;
    }
    unsigned char k = windowSystem().input().key(static_cast<UINT>(virtualKey));
    // A stored 0x81, down and toggled, becomes 0x8001. As a short that is negative, so callers can
    // test for a held key with a comparison below zero.
    return static_cast<short>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// Answers from the same state as GetKeyState, so a key event still waiting in the raw input queue
// does not show yet.
short GetAsyncKeyState(int virtualKey) {
    return GetKeyState(virtualKey);
}

// A return of 0 means that no timer was set, as for a stale window. A null window is allowed.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (window != nullptr && findWindow(window) == nullptr) {
        return 0;
    }
    return windowSystem().timers().set(window, id, elapseMs, proc);
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    return windowSystem().timers().kill(window, id) ? TRUE : FALSE;
}
