// weston is told its socket name, so no search is needed; its desktop shell is kept
// without a panel and with a plain background, so a window's picture is all the
// window's own. Nested, its X window is placed at the X screen's corner (there is no
// window manager on the Xvfb), so the output's (x, y) is the root's (x, y).
#include "tests/platform/display/WestonServer.h"

namespace {

constexpr int startTimeoutMs = 10000;
const std::string westonSocket = "tolvan-weston";

} // namespace

WestonServer::WestonServer(Backend backend) {
    const std::string config = writeFile("weston.ini", "[core]\nidle-time=0\n"
                                                       "[shell]\npanel-position=none\n"
                                                       "background-color=0xff203040\n"
                                                       "locking=false\n");
    std::vector<std::string> argv{"weston",       "--config=" + config,
                                  "--use-pixman", "--socket=" + westonSocket,
                                  "--width=800",  "--height=600"};
    std::vector<std::string> environment;
    if (backend == Backend::NestedInX) {
        xServer_ = std::make_unique<XvfbServer>();
        if (!xServer_->running()) {
            fail("the Xvfb for weston did not start");
            return;
        }
        argv.push_back("--backend=x11-backend.so");
        environment.push_back("DISPLAY=" + xServer_->display());
    } else {
        argv.push_back("--backend=headless-backend.so");
    }
    start(argv, environment, westonSocket, startTimeoutMs);
}

WestonServer::~WestonServer() {
    stop();
}

bool WestonServer::xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::string ignored;
    return !xDisplay().empty() && runProgram(argv, {"DISPLAY=" + xDisplay()}, 10000, ignored) == 0;
}

bool WestonServer::clickAt(int x, int y, int button) const {
    return xdotool({"mousemove", std::to_string(x), std::to_string(y)}) &&
           xdotool({"click", std::to_string(button)});
}
