// CreateWindowExW and DestroyWindow: the records come and go in WindowLifetime; here are
// the messages around them. Creation sends WM_NCCREATE and WM_CREATE (returning -1 from
// WM_CREATE fails it), then WM_SIZE and WM_MOVE. Destruction sends WM_DESTROY to the
// window and then down its subtree, then WM_NCDESTROY from the leaves up.
#include "platform/gdi/RectMath.h"
#include "platform/window/calls/WindowClasses.h"
#include "platform/window/calls/WindowLifetime.h"
#include "platform/window/input/FocusControl.h"
#include "platform/window/painting/Painting.h"
#include "platform/window/table/WindowGeometry.h"
#include "platform/window/table/WindowSystem.h"

#include "platform/core/CoreServices.h"

#include <algorithm>

namespace {

constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

// CW_USEDEFAULT in x replaces y too, and in width it replaces height too. A top-level window with
// both defaulted gets {0, 26, 240, 320}, since 26 + 294 = 320; a child gets an empty rectangle at
// its parent's origin.
RECT placement(bool child, int x, int y, int width, int height) {
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : lifetime::defaultLeft;
        y = child ? 0 : lifetime::defaultTop;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : lifetime::defaultWidth;
        height = child ? 0 : lifetime::defaultHeight;
    }
    if (height == CW_USEDEFAULT) {
        height = 0;
    }
    // Negative sizes become zero, so right is not left of left and bottom is not above top.
    width = std::max(width, 0);
    height = std::max(height, 0);
    return RECT{x, y, x + width, y + height};
}

// Fills a fresh record and links it into the tree before any message is sent, so handlers can
// already find it. For WS_CHILD the parent must exist: its record is used here without a check,
// because CreateWindowExW has made one.
WindowRecord* makeRecord(const WindowClass* cls, DWORD exStyle, DWORD style, HWND parent,
                         HMENU menu, HINSTANCE instance, const RECT& rect) {
    WindowRecord* w = windowSystem().allocate();
    if (w == nullptr) {
        return nullptr;
    }
    w->windowClass = cls;
    w->proc = cls->info.lpfnWndProc;
    w->style = style;
    w->exStyle = exStyle;
    // The frame keeps its own copy of the styles. SetWindowPos refreshes it on a resize or
    // SWP_FRAMECHANGED.
    w->frameStyle = style;
    w->frameExStyle = exStyle;
    w->instance = instance;
    w->rect = rect;
    w->extra.assign(static_cast<std::size_t>(cls->info.cbWndExtra), 0);
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child the menu argument carries its control id, not a menu.
        w->id = reinterpret_cast<LONG_PTR>(menu);
        // A new child goes to the end of the list. ChildWindowFromPoint searches from the front,
        // so older siblings win where they overlap.
        findWindow(parent)->children.push_back(w->handle);
    } else {
        windowSystem().addTopLevel(w->handle);
        painting::syncImage(windowSystem(), w->handle);
    }
    return w;
}

// The record is looked up again between the two messages because the WM_SIZE handler may destroy
// the window or move it. WM_MOVE carries the client origin in the parent's coordinates, not the
// outer corner.
void announceGeometry(HWND h) {
    WindowRecord* w = findWindow(h);
    if (w == nullptr) {
        return;
    }
    SIZE s = geometry::clientSize(*w);
    SendMessageW(h, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)));
    w = findWindow(h);
    if (w == nullptr) {
        return;
    }
    RECT c = geometry::clientInWindow(*w);
    SendMessageW(h, WM_MOVE, 0,
                 MAKELPARAM(static_cast<WORD>(w->rect.left + c.left),
                            static_cast<WORD>(w->rect.top + c.top)));
}

// Parents hear WM_DESTROY before their children. For A holding B holding C the order is A, B, C,
// and finishUp then sends WM_NCDESTROY to C, B, A.
void sendDestroyDown(HWND h) {
    SendMessageW(h, WM_DESTROY, 0, 0);
    WindowRecord* w = findWindow(h);
    if (w == nullptr) {
        return;
    }
    // Walks a copy, because a handler may restack the children and so reorder the live list.
    for (HWND child : std::vector<HWND>(w->children)) {
        if (findWindow(child) != nullptr) {
            sendDestroyDown(child);
        }
    }
}

void finishUp(HWND h) {
    WindowRecord* w = findWindow(h);
    if (w == nullptr) {
        return;
    }
    // The copy is essential: each finished child is erased from this very list by
    // lifetime::discard.
    for (HWND child : std::vector<HWND>(w->children)) {
        finishUp(child);
    }
    // The record must outlive this message, so it is discarded only afterwards.
    SendMessageW(h, WM_NCDESTROY, 0, 0);
    lifetime::discard(h);
}

// Marks the whole subtree before any handler runs. From then on DestroyWindow on a marked window
// returns at once, CreateWindowExW refuses it as a parent, and focus::activate ignores it. No
// message is sent here, so the live list can be walked.
void markDestroying(HWND h) {
    WindowRecord* w = findWindow(h);
    if (w == nullptr) {
        return;
    }
    w->destroying = true;
    for (HWND child : w->children) {
        markDestroying(child);
    }
}

} // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    const WindowClass* cls = findWindowClass(className);
    if (cls == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    WindowRecord* parentRecord = findWindow(parent);
    // Only WS_CHILD needs a living parent. Without that style the parent argument is not stored,
    // and the window becomes top-level.
    if (child && (parentRecord == nullptr || parentRecord->destroying)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    RECT rect = placement(child, x, y, width, height);
    WindowRecord* w = makeRecord(cls, exStyle, style, parent, menu, instance, rect);
    if (w == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HWND h = w->handle;
    // The fields are filled by position: height comes before width and top before left. Handlers
    // see the placement after defaults were resolved.
    CREATESTRUCTW cs{param,
                     instance,
                     menu,
                     child ? parent : nullptr,
                     static_cast<int>(rectHeight(rect)),
                     static_cast<int>(rectWidth(rect)),
                     static_cast<int>(rect.top),
                     static_cast<int>(rect.left),
                     static_cast<LONG>(style),
                     windowName,
                     className,
                     exStyle};
    // Refusing WM_NCCREATE ends with WM_NCDESTROY alone, while failing WM_CREATE below goes
    // through DestroyWindow and so sends WM_DESTROY as well.
    if (SendMessageW(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
        if (findWindow(h) != nullptr) {
            finishUp(h);
        }
        return nullptr;
    }
    // A handler may destroy the window and still return success, so the handle is checked after
    // each message and the old record pointer is not reused.
    if (findWindow(h) == nullptr) {
        return nullptr;
    }
    if (SendMessageW(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (findWindow(h) == nullptr) {
        return nullptr;
    }
    announceGeometry(h);
    w = findWindow(h);
    if (w == nullptr) {
        return nullptr;
    }
    if (!child) {
        windowSystem().backend().topLevelCreated(h);
    }
    // Reads the record's style rather than the argument, since a handler may have changed it
    // during creation.
    if (w->style & WS_VISIBLE) {
        SendMessageW(h, WM_SHOWWINDOW, TRUE, 0);
        painting::invalidateWhole(windowSystem(), h);
        if (!child && findWindow(h) != nullptr) {
            focus::activate(windowSystem(), h, WA_ACTIVE);
        }
    }
    return findWindow(h) != nullptr ? h : nullptr;
}

BOOL DestroyWindow(HWND window) {
    WindowRecord* w = findWindow(window);
    if (w == nullptr) {
        return FALSE;
    }
    if (w->destroying) {
        return TRUE;
    }
    HWND parent = w->parent;
    // The parent and the covered area are taken now, because finishUp frees the record and both
    // are needed for the repaint at the end.
    RECT covered = geometry::visibleInImage(windowSystem(), window, true);
    // Must come before leaveSubtree, whose capture, focus and activation messages could lead a
    // handler to call DestroyWindow again.
    markDestroying(window);
    focus::leaveSubtree(windowSystem(), window);
    if (findWindow(window) == nullptr) {
        return TRUE;
    }
    sendDestroyDown(window);
    finishUp(window);
    if (findWindow(parent) != nullptr) {
        painting::invalidateFrom(windowSystem(), parent, covered, true);
    }
    return TRUE;
}
