// The headless display: steps run one per call of waitForInput, which the window
// manager makes only when it is idle, so every step sees the result of the one before
// fully painted. A wait step holds the script back on the monotonic clock while timers
// keep firing. The script file parser is in HeadlessScript.cpp.
#include "platform/display/headless/HeadlessDisplay.h"

#include "platform/display/headless/HeadlessPicture.h"

#include "platform/window/WindowInput.h"
#include "platform/window/WindowServices.h"

#include <thread>

namespace {

// Checked at delivery, because a window named when the step was queued may be gone by the time the
// step runs.
bool isLiveTop(HWND top) {
    return IsWindow(top) && GetParent(top) == nullptr;
}

} // namespace

HWND HeadlessDisplay::mainWindow() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND h, LPARAM out) {
            *reinterpret_cast<HWND*>(out) = h;
            // FALSE ends the enumeration at the first window; going on would overwrite found with
            // later ones.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void HeadlessDisplay::addStep(const HeadlessStep& step) {
    steps.push_back(step);
}

namespace {

HeadlessStep pointerStep(HeadlessStep::Kind kind, int x, int y, HWND top, int button) {
    HeadlessStep s;
    s.kind = kind;
    s.top = top;
    s.x = x;
    s.y = y;
    s.button = button;
    return s;
}

} // namespace

void HeadlessDisplay::press(int x, int y, HWND top, int button) {
    addStep(pointerStep(HeadlessStep::Kind::Press, x, y, top, button));
}

void HeadlessDisplay::release(int x, int y, HWND top, int button) {
    addStep(pointerStep(HeadlessStep::Kind::Release, x, y, top, button));
}

// Queues two steps, so the window manager gets to be idle between the press and the release.
void HeadlessDisplay::click(int x, int y, HWND top, int button) {
    press(x, y, top, button);
    release(x, y, top, button);
}

// The button is only a filler here: deliver does not read it for a move.
void HeadlessDisplay::move(int x, int y, HWND top) {
    addStep(pointerStep(HeadlessStep::Kind::Move, x, y, top, 1));
}

void HeadlessDisplay::type(const std::u16string& text, HWND top) {
    HeadlessStep s;
    s.kind = HeadlessStep::Kind::Text;
    s.top = top;
    s.text = text;
    addStep(s);
}

void HeadlessDisplay::key(UINT virtualKey, HWND top) {
    HeadlessStep s;
    s.kind = HeadlessStep::Kind::Key;
    s.top = top;
    s.key = virtualKey;
    addStep(s);
}

// key appends its step at the back, so changing the kind of the last element is enough, as long as
// nothing is queued in between.
void HeadlessDisplay::keyDown(UINT virtualKey, HWND top) {
    key(virtualKey, top);
    steps.back().kind = HeadlessStep::Kind::KeyDown;
}

void HeadlessDisplay::keyUp(UINT virtualKey, HWND top) {
    key(virtualKey, top);
    steps.back().kind = HeadlessStep::Kind::KeyUp;
}

void HeadlessDisplay::close(HWND top) {
    HeadlessStep s;
    s.kind = HeadlessStep::Kind::Close;
    s.top = top;
    addStep(s);
}

// A negative time counts as zero, and such a step is over at the first call that reaches it.
void HeadlessDisplay::wait(int ms) {
    HeadlessStep s;
    s.kind = HeadlessStep::Kind::Wait;
    s.waitMs = ms < 0 ? 0 : ms;
    addStep(s);
}

void HeadlessDisplay::snapshot(const std::string& path, HWND top) {
    HeadlessStep s;
    s.kind = HeadlessStep::Kind::Snapshot;
    s.top = top;
    s.path = path;
    addStep(s);
}

bool HeadlessDisplay::savePng(HWND top, const std::string& path) {
    cairo_surface_t* image = backingImage(top != nullptr ? top : mainWindow());
    if (image == nullptr) {
        return false;
    }
    cairo_surface_flush(image);
    return cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// A lookup with find adds no entry, so a window that is unknown or already destroyed gives 0.
int HeadlessDisplay::presentCount(HWND top) const {
    auto it = presents.find(top);
    return it == presents.end() ? 0 : it->second;
}

// Only the count starts here; the picture is made at the first present that finds a backing image.
void HeadlessDisplay::topLevelCreated(HWND top) {
    presents[top] = 0;
}

// Erasing the picture also destroys its cairo surface, so a pointer obtained from shownImage must
// not be used after this.
void HeadlessDisplay::topLevelDestroyed(HWND top) {
    presents.erase(top);
    shown.erase(top);
}

// The count and the picture are updated before onPresent runs, so the callback can already compare
// the new state. A present without a backing image is still counted and reported.
void HeadlessDisplay::present(HWND top, const PresentedFrame& frame) {
    ++presents[top];
    cairo_surface_t* image = backingImage(top);
    if (image != nullptr) {
        Picture& picture = shown[top];
        // A change of size discards the old picture. What the frame does not cover then stays
        // black, and showsCurrentImage returns false if the image has other colours there.
        if (!picture || !sameSize(picture.get(), image)) {
            // A new picture starts as a screen does: black, until something is shown.
            picture.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                     cairo_image_surface_get_width(image),
                                                     cairo_image_surface_get_height(image)));
        }
        showFrame(picture.get(), image, frame);
    }
    if (onPresent) {
        onPresent(top, frame);
    }
}

int HeadlessDisplay::blockingBegan() {
    if (onBlockingWait) {
        onBlockingWait();
    }
    return -1;
}

// The map keeps ownership: the pointer is good until the window is destroyed or a present of
// another size replaces the picture.
cairo_surface_t* HeadlessDisplay::shownImage(HWND top) const {
    auto it = shown.find(top);
    return it == shown.end() ? nullptr : it->second.get();
}

bool HeadlessDisplay::showsCurrentImage(HWND top) const {
    cairo_surface_t* picture = shownImage(top);
    cairo_surface_t* image = backingImage(top);
    return picture != nullptr && image != nullptr && samePixels(picture, image);
}

// Returns true once the step's time is up. The deadline is set at the first call and kept across
// the following ones, so short timeouts do not stretch the wait: a 100 ms step called with a
// timeout of 30 sleeps about 30 ms three times, returning false, then sleeps the last 10 and
// returns true.
bool HeadlessDisplay::waitStep(HeadlessStep& step, int timeoutMs) {
    auto now = std::chrono::steady_clock::now();
    if (!waiting) {
        waiting = true;
        waitUntil = now + std::chrono::milliseconds(step.waitMs);
    }
    if (now >= waitUntil) {
        waiting = false;
        return true;
    }
    auto left = waitUntil - now;
    // A negative timeout sets no limit, so the sleep lasts to the deadline; a timeout of 0 does
    // not hold the caller up.
    if (timeoutMs >= 0) {
        left = std::min<std::chrono::steady_clock::duration>(left,
                                                             std::chrono::milliseconds(timeoutMs));
    }
    std::this_thread::sleep_for(left);
    // Looks at the clock again so that a wait that ran out during the sleep ends in this call.
    // Clearing waiting makes the next wait step set its own deadline.
    if (std::chrono::steady_clock::now() >= waitUntil) {
        waiting = false;
        return true;
    }
    return false;
}

void HeadlessDisplay::waitForInput(int timeoutMs) {
    if (steps.empty()) {
        // Nothing will come: a wait ends the loop, the way a closed display would; a poll
        // just returns.
        if (timeoutMs != 0) {
            inputEnded();
        }
        return;
    }
    HeadlessStep& step = steps.front();
    if (step.kind == HeadlessStep::Kind::Wait) {
        // An unfinished wait stays at the front and holds back all steps behind it.
        if (waitStep(step, timeoutMs)) {
            steps.pop_front();
        }
        return;
    }
    // Copied because pop_front destroys the front element, and removed before delivery so that a
    // nested waitForInput would go on with the next step instead of repeating this one.
    HeadlessStep current = step;
    steps.pop_front();
    deliver(current);
}

bool HeadlessDisplay::inputWaiting() {
    return !steps.empty() && steps.front().kind != HeadlessStep::Kind::Wait;
}

void HeadlessDisplay::deliver(const HeadlessStep& step) {
    HWND top = step.top != nullptr ? step.top : mainWindow();
    // Comes before the check for a live window, so a snapshot without a window to save counts as a
    // failure instead of being skipped.
    if (step.kind == HeadlessStep::Kind::Snapshot) {
        if (!savePng(top, step.path)) {
            ++failedSnapshots;
        }
        return;
    }
    // Input for a window that no longer exists is dropped without an error, and the script goes
    // on.
    if (!isLiveTop(top)) {
        return;
    }
    switch (step.kind) {
    case HeadlessStep::Kind::Press:
    case HeadlessStep::Kind::Release:
        // The pointer is brought to the position first, so a press or release needs no move step
        // before it.
        inputMouseMove(top, step.x, step.y, 0);
        inputMouseButton(top, step.x, step.y, step.button, step.kind == HeadlessStep::Kind::Press);
        break;
    case HeadlessStep::Kind::Move:
        inputMouseMove(top, step.x, step.y, 0);
        break;
    case HeadlessStep::Kind::Text:
        // One call for each UTF-16 unit: a character outside the basic plane arrives as two
        // surrogates.
        for (char16_t c : step.text) {
            inputChar(top, c);
        }
        break;
    case HeadlessStep::Kind::Key:
        inputKey(top, step.key, true);
        inputKey(top, step.key, false);
        break;
    case HeadlessStep::Kind::KeyDown:
    case HeadlessStep::Kind::KeyUp:
        inputKey(top, step.key, step.kind == HeadlessStep::Kind::KeyDown);
        break;
    case HeadlessStep::Kind::Close:
        inputCloseRequest(top);
        break;
    default:
        break;
    }
}

bool HeadlessDisplay::setPrimaryText(const std::u16string& text) {
    primary = text;
    // Tells a selection set to empty text from one that was never set; in the latter case
    // getPrimaryText leaves its argument untouched.
    hasPrimary = true;
    return true;
}

bool HeadlessDisplay::getPrimaryText(std::u16string& text) {
    if (hasPrimary) {
        text = primary;
    }
    return hasPrimary;
}
