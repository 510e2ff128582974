// sway names its IPC socket after its own pid, so the folder is searched for it. The
// window's place is read from the tree: its container's rectangle ("rect", which holds
// the title bar and borders) plus the client area's offset in it ("window_rect").
#include "tests/platform/display/SwayServer.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

// Starts sway from a config written into the runtime folder, then brings up what a test needs in a
// fixed order: the IPC socket, a pointer, a keyboard. The first step that fails records its reason
// and the later ones are skipped. From then on the methods act by running swaymsg or wtype as
// short client processes, whose environment carries the socket path found at the start. Window
// places come from searching the text of sway's tree, without a JSON parser.
constexpr int startTimeoutMs = 10000;

// Reads {"x":N,"y":N,"width":N,"height":N} that starts at text[at] (whitespace removed).
bool readBox(const std::string& text, std::size_t at, LayoutBox& box) {
    // The npos test comes first because the offset is added to a pointer. The pattern fixes the
    // order of the keys, and a match that stops early can leave the box partly filled, so it
    // counts only when the result is true.
    return at != std::string::npos &&
           std::sscanf(text.c_str() + at, "{\"x\":%d,\"y\":%d,\"width\":%d,\"height\":%d}", &box.x,
                       &box.y, &box.width, &box.height) == 4;
}

// Blanks inside quoted strings go too, so an app id looked up in this text must not contain any.
std::string withoutSpaces(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\t') {
            result += c;
        }
    }
    return result;
}

} // namespace

SwayServer::SwayServer(int scale, int refreshHz) {
    // The scale divides the layout: at scale 2 the 800x600 mode gives a layout of 400x300, and the
    // pointer commands take layout coordinates. With focus_follows_mouse off, moving the pointer
    // does not move the keyboard focus.
    const std::string config = writeFile(
        "sway.config", "xwayland disable\n"
                       "output HEADLESS-1 mode 800x600@" +
                           std::to_string(refreshHz) + "Hz scale " + std::to_string(scale) +
                           "\n"
                           "for_window [app_id=\".*\"] floating enable\n"
                           "focus_follows_mouse no\n");
    // start() has already recorded the reason when it returns false, so nothing is added here.
    if (!start({"sway", "-c", config},
               {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"},
               "wayland-1", startTimeoutMs)) {
        return;
    }
    // The order matters: the later steps need the IPC socket in their environment, and
    // holdKeyboard waits for a seat that has both devices, so the pointer must be there before it.
    if (!waitForIpc(startTimeoutMs)) {
        fail("sway opened no IPC socket that answers");
    } else if (!holdPointer(startTimeoutMs)) {
        fail("the seat got no pointer: " + readFile(runtimeFolder() + "/pointer.err"));
    } else if (!holdKeyboard(startTimeoutMs)) {
        fail("the seat got no keyboard from wtype");
    }
}

SwayServer::~SwayServer() {
    keyboard_.reset(); // before the server, so they never see their compositor vanish
    pointer_.reset();
}

// Being virtual, this also serves the base class's runClient, which is how swaymsg learns which
// socket to use. The value is of use once waitForIpc has found the socket.
std::vector<std::string> SwayServer::clientEnvironment() const {
    std::vector<std::string> environment = UnprivilegedCompositor::clientEnvironment();
    environment.push_back("SWAYSOCK=" + ipcSocket_);
    return environment;
}

bool SwayServer::waitForIpc(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        // With the error code, a folder that cannot be opened gives an empty loop instead of an
        // exception, and the next round tries again.
        for (const auto& entry : std::filesystem::directory_iterator(runtimeFolder(), error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("sway-ipc.", 0) == 0) {
                ipcSocket_ = entry.path().string();
            }
        }
        std::string output;
        // The socket file can exist before sway answers on it, so readiness means a successful
        // reply that already lists the output.
        if (!ipcSocket_.empty() && runClient({"swaymsg", "-t", "get_outputs"}, output) == 0 &&
            output.find("HEADLESS-1") != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool SwayServer::holdPointer(int timeoutMs) {
    const std::string ready = runtimeFolder() + "/pointer.out";
    pointer_ = std::make_unique<ChildProcess>(std::vector<std::string>{TOLVAN_SEAT_POINTER_PATH},
                                              clientEnvironment(), ready,
                                              runtimeFolder() + "/pointer.err");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The whole output must be the finished line. The helper prints it after a round trip that
    // follows the creation of its device, so sway has handled the request by then.
    while (readFile(ready) != "ready\n") {
        // A helper that has ended can never become ready, so the wait stops at once instead of
        // running to the deadline.
        if (pointer_->ended() || std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The wtype started here sleeps for 1000000 ms, about 16 minutes, and its keyboard lasts as long
// as the process does. It is kept in a member so that it outlives this call.
bool SwayServer::holdKeyboard(int timeoutMs) {
    // Keys sent before a client has bound its wl_keyboard are lost to it, which is what a
    // keyboard that comes and goes with each wtype would do to the first keys typed.
    keyboard_ = std::make_unique<ChildProcess>(std::vector<std::string>{"wtype", "-s", "1000000"},
                                               clientEnvironment(), "", "");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string seats;
    // The capabilities are a bit mask in which 1 is a pointer and 2 a keyboard, so 3 means the
    // seat has both.
    while (runClient({"swaymsg", "-r", "-t", "get_seats"}, seats) != 0 ||
           withoutSpaces(seats).find("\"capabilities\":3") == std::string::npos) {
        if (keyboard_->ended() || std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Joined commands each have their own result in the reply, so one failure among them makes the
// whole call false.
bool SwayServer::command(const std::string& text) const {
    std::string output;
    return runClient({"swaymsg", text}, output) == 0 &&
           output.find("\"success\": false") == std::string::npos;
}

// The exit status is not passed on: after a failed call the text holds no matching app id, and
// contentBox returns false.
std::string SwayServer::tree() const {
    std::string output;
    runClient({"swaymsg", "-r", "-t", "get_tree"}, output);
    return output;
}

bool SwayServer::contentBox(const std::string& appId, LayoutBox& box) const {
    // A view's node holds no nodes of its own, so the last rectangles before its app id
    // are its own.
    const std::string text = withoutSpaces(tree());
    const std::size_t app = text.find("\"app_id\":\"" + appId + "\"");
    if (app == std::string::npos) {
        return false;
    }
    const std::string head = text.substr(0, app);
    // The opening quote in the pattern keeps this search from matching inside "window_rect". The
    // patterns are 7 and 14 characters long, which are the offsets added below to reach the
    // opening brace.
    const std::size_t outer = head.rfind("\"rect\":");
    const std::size_t inner = head.rfind("\"window_rect\":");
    LayoutBox container, client;
    if (outer == std::string::npos || inner == std::string::npos ||
        !readBox(head, outer + 7, container) || !readBox(head, inner + 14, client)) {
        return false;
    }
    // The inner rectangle is relative to the container: a container at (100, 80) with a client
    // rectangle at (2, 25) of 300x200 gives (102, 105) and 300x200. An empty client area counts as
    // not found.
    box = {container.x + client.x, container.y + client.y, client.width, client.height};
    return box.width > 0 && box.height > 0;
}

bool SwayServer::settledContentBox(const std::string& appId, LayoutBox& box, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    LayoutBox last{-1, -1, 0, 0};
    for (int agreeing = 0; agreeing < 3;) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        const bool found = contentBox(appId, box);
        // Positions A, B, B, B count 1, 1, 2, 3, and a look that finds no window sets the count
        // back to 0. The size is not compared.
        agreeing = found && box.x == last.x && box.y == last.y ? agreeing + 1 : (found ? 1 : 0);
        last = box;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool SwayServer::moveTo(int x, int y) const {
    return command("seat seat0 cursor set " + std::to_string(x) + " " + std::to_string(y));
}

bool SwayServer::press(int button) const {
    return command("seat seat0 cursor press button" + std::to_string(button));
}

bool SwayServer::release(int button) const {
    return command("seat seat0 cursor release button" + std::to_string(button));
}

bool SwayServer::clickAt(int x, int y, int button) const {
    const std::string name = " button" + std::to_string(button);
    // All three steps travel in one swaymsg call, so the button goes down and up at the place just
    // set without a new process between them.
    return command("seat seat0 cursor set " + std::to_string(x) + " " + std::to_string(y) +
                   "; seat seat0 cursor press" + name + "; seat seat0 cursor release" + name);
}

// Returns once wtype has ended or ten seconds have passed. The sleeping wtype keeps the seat's
// keyboard in place when this one goes.
bool SwayServer::wtype(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{"wtype"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::string ignored;
    return runClient(argv, ignored, 10000) == 0;
}
