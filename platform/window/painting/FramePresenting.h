// When drawing reaches the screen. Drawing only marks damage on its top-level window;
// each window presents what changed at most once a frame interval while the program is
// busy, and everything at once when the loop goes idle or the thread is about to block
// (the platform's "about to block" door, platform/core/BlockingWait.h). A window's first
// frame waits for the loop or a block, so the first picture is the finished window.
#pragma once

#include "platform/window/state/WindowRecord.h"

#include <chrono>

class WindowSystem;

namespace presenting {

constexpr std::chrono::milliseconds frameInterval{8};

void noteDrawn(WindowSystem& windows, HWND top, const RECT& imageRect);
// The pixels of source (inside clip, image coordinates) moved by (dx, dy).
void noteScrolled(WindowSystem& windows, HWND top, const RECT& source, const RECT& clip, int dx,
                  int dy);
// Drops what awaits presenting (the image was made again) and marks all of it changed.
void restart(WindowRecord& top);
// The loop goes idle or the thread is about to block: every window shows what changed.
void presentAll(WindowSystem& windows);
// The loop goes idle: presents all, and the first time that a window has been shown and
// no input waits, prepares the windows' fonts for drawing (prepareFontsForDrawing), so
// that the first frame does not wait for them and the first input finds them ready;
// input that comes meanwhile stops it between two faces until the loop is idle again.
void loopIdle(WindowSystem& windows);
// The program is busy: windows shown before whose last present lies a frame interval
// back show what changed.
void presentDue(WindowSystem& windows);
// Whether a frame of window's top-level is due: it was presented before, a frame
// interval ago or longer. Content that changes outside the loop paints then, and
// otherwise waits for the loop, the next due frame or the next block.
bool frameDue(WindowSystem& windows, HWND window);
// The same question in the one table, for the controls (defined with the paint calls).
bool frameDue(HWND window);
// Paints every window that needs it, then presents everything (the thread is about to
// stop answering).
void paintAndPresentAll(WindowSystem& windows);
// Registers the window manager at the about-to-block door (once per process).
void openBlockingDoor(WindowSystem& windows);

} // namespace presenting
