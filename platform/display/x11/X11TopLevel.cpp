// The window has no background of its own (the backing image covers it), keeps its
// content on resize, and asks for the close button's WM_DELETE_WINDOW rather than being
// destroyed by the desktop. The title goes out as UTF-8 and in the legacy encoding:
// STRING when Latin-1 holds it, written here; else COMPOUND_TEXT, which only Xlib's
// locale layer writes, so the locale is prepared for it then.
#include "platform/display/x11/X11TopLevel.h"

#include "platform/display/DesktopText.h"
#include "platform/display/x11/X11Locale.h"
#include "platform/window/DisplayBackend.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>

namespace {

constexpr long inputEvents = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                             ButtonReleaseMask | PointerMotionMask | FocusChangeMask |
                             StructureNotifyMask;

unsigned dimension(int value) {
    return static_cast<unsigned>(std::clamp(value, 1, 32767));
}

XIC createInputContext(XIM inputMethod, Window window) {
    if (inputMethod == nullptr) {
        return nullptr;
    }
    return XCreateIC(inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                     XNClientWindow, window, XNFocusWindow, window, nullptr);
}

// The title as STRING's Latin-1 bytes, up to a NUL as a C string ends; false when a
// character lies beyond U+00FF.
bool latin1Of(const std::u16string& title, std::string& bytes) {
    for (char16_t c : title) {
        if (c == u'\0') {
            break;
        }
        if (c > 0xFF) {
            return false;
        }
        bytes += static_cast<char>(c);
    }
    return true;
}

} // namespace

X11TopLevel::X11TopLevel(Display* display, const X11Atoms& atoms, const TopLevelLook& look)
    : display_(display), atoms_(atoms) {
    createWindow(look);
    shown_ = look;
    shown_.title.clear();
    shown_.icon.clear();
    shown_.visible = false;
    applyTitle(look.title);
    applyIcon(look.icon);
    applyMotifHints(look);
    applyVisibility(look.visible);
}

X11TopLevel::~X11TopLevel() {
    if (inputContext_ != nullptr) {
        XDestroyIC(inputContext_);
    }
    if (!gone_) {
        XDestroyWindow(display_, window_);
    }
    XFlush(display_);
}

XIC X11TopLevel::inputContext(XIM inputMethod, bool focused) {
    // Without an input method yet, the context is made once one is open.
    if (inputContextTried_ || inputMethod == nullptr) {
        return inputContext_;
    }
    inputContextTried_ = true;
    inputContext_ = createInputContext(inputMethod, window_);
    if (inputContext_ != nullptr) {
        // The input method may need events (for compose sequences) beyond our own.
        long filtered = 0;
        XGetICValues(inputContext_, XNFilterEvents, &filtered, nullptr);
        XSelectInput(display_, window_, inputEvents | filtered);
        if (focused) { // the focus came before the input method was opened
            XSetICFocus(inputContext_);
        }
    }
    return inputContext_;
}

void X11TopLevel::createWindow(const TopLevelLook& look) {
    const int screen = DefaultScreen(display_);
    XSetWindowAttributes attributes{};
    attributes.event_mask = inputEvents;
    attributes.bit_gravity = NorthWestGravity;
    window_ = XCreateWindow(display_, RootWindow(display_, screen), look.x, look.y,
                            dimension(look.width * interfaceScale()),
                            dimension(look.height * interfaceScale()), 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWEventMask | CWBitGravity, &attributes);
    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = True;
    wmHints.initial_state = NormalState;
    char className[] = "Tolvan";
    char instanceName[] = "tolvan";
    XClassHint classHint{instanceName, className};
    XSetWMProperties(display_, window_, nullptr, nullptr, nullptr, 0, nullptr, &wmHints,
                     &classHint);
    applySizeHints(look);
    Atom protocols[] = {atoms_.wmDeleteWindow, atoms_.netWmPing};
    XSetWMProtocols(display_, window_, protocols, 2);
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display_, window_, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

void X11TopLevel::apply(const TopLevelLook& look) {
    if (look.title != shown_.title) {
        applyTitle(look.title);
    }
    if (look.icon != shown_.icon) {
        applyIcon(look.icon);
    }
    const bool sized = look.width != shown_.width || look.height != shown_.height;
    if (sized || look.sizeable != shown_.sizeable) {
        applySizeHints(look);
    }
    if (sized) {
        XResizeWindow(display_, window_, dimension(look.width * interfaceScale()),
                      dimension(look.height * interfaceScale()));
    }
    if (look.x != shown_.x || look.y != shown_.y) {
        XMoveWindow(display_, window_, look.x, look.y);
    }
    if (look.captioned != shown_.captioned || look.sizeable != shown_.sizeable) {
        applyMotifHints(look);
    }
    if (look.visible != shown_.visible) {
        applyVisibility(look.visible);
    }
    shown_ = look;
    XFlush(display_);
}

bool X11TopLevel::noteMoved(int x, int y) {
    if (x == shown_.x && y == shown_.y) {
        return false;
    }
    // Remembered as shown, so the window manager's echo of it does not move us again.
    shown_.x = x;
    shown_.y = y;
    return true;
}

void X11TopLevel::applyTitle(const std::u16string& title) {
    const std::string utf8 = utf8FromUtf16(title);
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.c_str());
    const int length = static_cast<int>(utf8.size());
    XChangeProperty(display_, window_, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                    bytes, length);
    XChangeProperty(display_, window_, atoms_.netWmIconName, atoms_.utf8String, 8, PropModeReplace,
                    bytes, length);
    applyLegacyTitle(title, utf8);
    shown_.title = title;
}

// WM_NAME in STRING or COMPOUND_TEXT, for desktops that do not read _NET_WM_NAME.
void X11TopLevel::applyLegacyTitle(const std::u16string& title, const std::string& utf8) {
    std::string latin1;
    if (latin1Of(title, latin1)) {
        XTextProperty legacy{};
        legacy.value = reinterpret_cast<unsigned char*>(latin1.data());
        legacy.encoding = XA_STRING;
        legacy.format = 8;
        legacy.nitems = latin1.size();
        XSetWMName(display_, window_, &legacy);
        XSetWMIconName(display_, window_, &legacy);
        return;
    }
    prepareX11Locale();
    char* list[] = {const_cast<char*>(utf8.c_str())};
    XTextProperty legacy{};
    if (Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &legacy) >= Success) {
        XSetWMName(display_, window_, &legacy);
        XSetWMIconName(display_, window_, &legacy);
        XFree(legacy.value);
    }
}

void X11TopLevel::applyIcon(const std::vector<unsigned long>& icon) {
    if (icon.empty()) {
        XDeleteProperty(display_, window_, atoms_.netWmIcon);
    } else {
        // Format 32 properties are handed to Xlib as an array of long, whatever its width.
        XChangeProperty(display_, window_, atoms_.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(icon.data()),
                        static_cast<int>(icon.size()));
    }
    shown_.icon = icon;
}

void X11TopLevel::applySizeHints(const TopLevelLook& look) {
    XSizeHints hints{};
    hints.flags = PPosition | PSize | PWinGravity;
    hints.x = look.x;
    hints.y = look.y;
    hints.width = static_cast<int>(dimension(look.width * interfaceScale()));
    hints.height = static_cast<int>(dimension(look.height * interfaceScale()));
    hints.win_gravity = NorthWestGravity;
    if (!look.sizeable) {
        // A fixed frame: the desktop offers no resizing when the least and most agree.
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = hints.width;
        hints.min_height = hints.max_height = hints.height;
    }
    XSetWMNormalHints(display_, window_, &hints);
}

void X11TopLevel::applyMotifHints(const TopLevelLook& look) {
    if (look.captioned && look.sizeable) {
        XDeleteProperty(display_, window_, atoms_.motifWmHints);
        return;
    }
    // The hints every desktop reads for this: flags (which fields are given), functions,
    // decorations, input mode, status. A fixed window may be moved, minimised and
    // closed, but neither resized nor maximised, and its frame shows no button or
    // handle for either; a window without a caption has no frame at all. The desktop
    // draws its _NET_WM_ALLOWED_ACTIONS from these and the size hints: that property is
    // the desktop's to write, not ours.
    enum : unsigned long { givesFunctions = 1, givesDecorations = 2 };
    enum : unsigned long { functionMove = 4, functionMinimise = 8, functionClose = 32 };
    enum : unsigned long { decorBorder = 2, decorTitle = 8, decorMenu = 16, decorMinimise = 32 };
    unsigned long hints[5] = {givesDecorations, 0, 0, 0, 0};
    if (look.captioned) {
        hints[2] = decorBorder | decorTitle | decorMenu | decorMinimise;
    }
    if (!look.sizeable) {
        hints[0] |= givesFunctions;
        hints[1] = functionMove | functionMinimise | functionClose;
    }
    XChangeProperty(display_, window_, atoms_.motifWmHints, atoms_.motifWmHints, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

void X11TopLevel::applyVisibility(bool visible) {
    if (visible) {
        XMapWindow(display_, window_);
    } else {
        // Withdrawing (not just unmapping) tells the desktop to forget the frame too.
        XWithdrawWindow(display_, window_, DefaultScreen(display_));
    }
    shown_.visible = visible;
}
