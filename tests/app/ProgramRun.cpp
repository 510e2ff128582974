// Runs the program in a forked child and reads its report back through a pipe; see
// ProgramRun.h.
#include "tests/app/ProgramRun.h"

#include "platform/controls/CommonControls.h"
#include "platform/controls/SystemControls.h"
#include "platform/core/CoreServices.h"
#include "platform/entry/WinMain.h"
#include "platform/shell/Shell.h"
#include "platform/window/WindowServices.h"
#include "runtime/Dispatch.h"
#include "ui/FormElement.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The first call measures the text, terminator included, and the second converts it. The result is
// cut at the first NUL; if measuring gives 0, the one zero byte in the buffer makes it an empty
// string.
std::string toUtf8(const std::u16string& text) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), bytes, nullptr, nullptr);
    out.resize(out.find('\0'));
    return out;
}

// The buffer holds one unit more than the text because GetWindowTextW also writes a terminator,
// which the last resize drops.
std::u16string windowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

struct FoundChildren {
    HWND memo = nullptr;
    HWND progress = nullptr;
    HWND countBox = nullptr;
    HWND hostBox = nullptr;
    HWND button = nullptr;
    HWND arrows = nullptr;
};

// The memo's style word is replaced after creation, so the three edit boxes are told
// apart by where they stand: the log above, the count box left of the host box.
BOOL collectChild(HWND child, LPARAM context) {
    auto* found = reinterpret_cast<FoundChildren*>(context);
    char16_t name[64] = {};
    GetClassNameW(child, name, 64);
    std::u16string className(name);
    RECT box{};
    GetWindowRect(child, &box);
    if (className == u"EDIT") {
        // Sizes are in pixels: an edit box taller than 40 is the log, and of the others one
        // narrower than 40 is the count box. A layout change that crosses these limits would make
        // the report read the wrong box.
        if (box.bottom - box.top > 40) {
            found->memo = child;
        } else if (box.right - box.left < 40) {
            found->countBox = child;
        } else {
            found->hostBox = child;
        }
    } else if (className == u"msctls_progress32") {
        found->progress = child;
    } else if (className == u"BUTTON") {
        found->button = child;
    } else if (className == u"msctls_updown32") {
        found->arrows = child;
    }
    // TRUE keeps the enumeration going; FALSE would stop it at this child and leave the later
    // handles null.
    return TRUE;
}

// Empty lines inside the text are kept, but a line break at the very end adds no empty line:
// "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> splitLines(const std::u16string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u"\r\n", start);
        if (end == std::u16string::npos) {
            lines.push_back(toUtf8(text.substr(start)));
            break;
        }
        lines.push_back(toUtf8(text.substr(start, end - start)));
        start = end + 2;
    }
    return lines;
}

// True if the main window or a visible descendant still has an area waiting to be painted.
// GetUpdateRect is called with FALSE, so asking does not erase the background or otherwise disturb
// the state being observed.
bool anyInvalid(HWND main) {
    std::vector<HWND> windows{main};
    EnumChildWindows(
        main,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND w : windows) {
        RECT r{};
        if (IsWindowVisible(w) && GetUpdateRect(w, &r, FALSE)) {
            return true;
        }
    }
    return false;
}

// Called each time the program is about to block. It writes log lines, progress position, image
// shown and anything invalid, so "wait=2,2,1,0" means two lines, position 2, the image on display
// and nothing left to paint. parseWait reads the same four numbers in the same order. Before the
// main window exists it writes nothing.
void describeWait(std::ostream& out, const HeadlessDisplay& display) {
    HWND main = FindWindowW(u"kvWindow", nullptr);
    FoundChildren found;
    if (main == nullptr) {
        return;
    }
    EnumChildWindows(main, collectChild, reinterpret_cast<LPARAM>(&found));
    int lines = found.memo ? static_cast<int>(splitLines(windowText(found.memo)).size()) : 0;
    int position =
        found.progress ? static_cast<int>(SendMessageW(found.progress, PBM_GETPOS, 0, 0)) : 0;
    out << "wait=" << lines << "," << position << "," << (display.showsCurrentImage(main) ? 1 : 0)
        << "," << (anyInvalid(main) ? 1 : 0) << "\n";
}

// The main window's procedure under the one that notes the log when a close is asked.
WNDPROC formProcedure = nullptr;
std::vector<std::string> logAtClose;
// Set at the first WM_CLOSE, so a later one cannot replace the saved log. It also tells a close
// with an empty log from no close at all.
bool closeAsked = false;

std::vector<std::string> currentLog(HWND main) {
    FoundChildren found;
    EnumChildWindows(main, collectChild, reinterpret_cast<LPARAM>(&found));
    return found.memo ? splitLines(windowText(found.memo)) : std::vector<std::string>{};
}

// The log is read before the message is passed on, because the form's own handling may destroy the
// memo. Every message, WM_CLOSE included, still reaches the original procedure.
LRESULT noteLogOnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE && !closeAsked) {
        closeAsked = true;
        logAtClose = currentLog(window);
    }
    return CallWindowProcW(formProcedure, window, message, wParam, lParam);
}

// Once the main window shows its first frame, its closing is watched.
void watchClosing(HWND top) {
    // This runs at every present, so the procedure must be replaced only once. A second
    // replacement would store noteLogOnClose as its own predecessor, and each message would then
    // call it without end.
    if (formProcedure != nullptr || top != FindWindowW(u"kvWindow", nullptr)) {
        return;
    }
    formProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongW(top, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&noteLogOnClose)));
}

// After the run: is the last frame the image, and does a full repaint without pacing
// (every window, frames included) change nothing that was shown?
void describeLastFrame(std::ostream& out, HeadlessDisplay& display) {
    HWND main = FindWindowW(u"kvWindow", nullptr);
    if (main == nullptr) {
        return;
    }
    // The frame count and the first comparison are taken before the forced repaint below, which
    // could change both.
    out << "presents=" << display.presentCount(main) << "\n";
    out << "lastIsImage=" << (display.showsCurrentImage(main) ? 1 : 0) << "\n";
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    // WinMain has returned and no message loop is running, so UpdateWindow is needed to have the
    // paint handled at once.
    UpdateWindow(main);
    out << "unpacedMatches=" << (display.showsCurrentImage(main) ? 1 : 0) << "\n";
}

// The control that holds the focus, by its role.
std::string focusRole(HWND main, const FoundChildren& found) {
    HWND focus = GetFocus();
    const std::pair<HWND, const char*> roles[] = {
        {found.memo, "log"},     {found.countBox, "count"}, {found.arrows, "arrows"},
        {found.hostBox, "host"}, {found.button, "ping"},    {found.progress, "progress"},
        {main, "window"}};
    for (const auto& [window, role] : roles) {
        // A control that was not found has a null handle, so without the null check a missing
        // focus would match the first missing control instead of giving "none".
        if (focus != nullptr && focus == window) {
            return role;
        }
    }
    return focus == nullptr ? "none" : "other";
}

// Runs in the child: the program, then a look at what its windows show.
std::string runAndDescribe(const std::function<void(HeadlessDisplay&)>& script) {
    registerSystemControls();
    auto display = std::make_unique<HeadlessDisplay>();
    // Ownership of the display passes to setDisplayBackend below. This reference lets the
    // callbacks and the checks after the run still reach it.
    HeadlessDisplay& shown = *display;
    std::ostringstream out;
    // The callbacks are set before the program starts, so no wait or present goes unseen. This one
    // holds references to locals, which is sound because WinMain runs and returns within this
    // function.
    display->onBlockingWait = [&] { describeWait(out, shown); };
    display->onPresent = [](HWND top, const PresentedFrame&) { watchClosing(top); };
    // The script runs before WinMain, when no window exists yet, so its clicks and keys are input
    // prepared for the run. Changes it makes to the environment or to global hooks are confined to
    // the child.
    script(*display);
    setDisplayBackend(std::move(display));
    static char16_t commandLine[] = u"";
    int exitCode = WinMain(reinterpret_cast<HINSTANCE>(&runAndDescribe), nullptr, commandLine, 5);
    describeLastFrame(out, shown);

    out << "exit=" << exitCode << "\n";
    if (closeAsked) {
        out << "closeAsked=1\n";
        for (const std::string& line : logAtClose) {
            out << "logAtClose=" << line << "\n";
        }
    }
    out << "inert=" << (DispatchHook == noDispatch ? 1 : 0) << "\n";
    // The windows are looked up afresh after the run. What is not found is left out of the report,
    // and the matching fields of ProgramReport keep their defaults.
    HWND main = FindWindowW(u"kvWindow", nullptr);
    FoundChildren found;
    if (main != nullptr) {
        EnumChildWindows(main, collectChild, reinterpret_cast<LPARAM>(&found));
    }
    out << "focus=" << focusRole(main, found) << "\n";
    if (found.memo != nullptr) {
        for (const std::string& line : splitLines(windowText(found.memo))) {
            out << "log=" << line << "\n";
        }
    }
    if (found.progress != nullptr) {
        PBRANGE range{};
        SendMessageW(found.progress, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
        out << "position=" << SendMessageW(found.progress, PBM_GETPOS, 0, 0) << "\n";
        out << "maximum=" << range.iHigh << "\n";
    }
    if (found.countBox != nullptr && found.hostBox != nullptr) {
        out << "count=" << toUtf8(windowText(found.countBox)) << "\n";
        out << "host=" << toUtf8(windowText(found.hostBox)) << "\n";
    }
    ShellState shell = shellState();
    out << "sipCalls=" << shell.sipPreferenceCalls << "\n";
    out << "sipUp=" << (shell.sipUp ? 1 : 0) << "\n";
    out << "sipButton=" << (shell.window(mainWindow).sipButtonShown ? 1 : 0) << "\n";
    out << "fullScreenCalls=" << shell.fullScreenCalls << "\n";
    out << "fullScreenFlags=" << shell.lastFullScreenFlags << "\n";
    out << "fullScreenMain=" << (shell.lastFullScreenWindow == mainWindow ? 1 : 0) << "\n";
    // Written last, so a report that was cut short leaves finished false in the parent.
    out << "done=1\n";
    return out.str();
}

WaitPicture parseWait(const std::string& value) {
    WaitPicture w;
    // The starting values describe a bad picture, so a line that cannot be parsed fails a test
    // rather than passing it.
    int shows = 0, invalid = 1;
    std::sscanf(value.c_str(), "%d,%d,%d,%d", &w.logLines, &w.progressPosition, &shows, &invalid);
    w.showsImage = shows == 1;
    w.anythingInvalid = invalid == 1;
    return w;
}

void parseReport(const std::string& text, ProgramReport& report) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        // The keys must match those written by runAndDescribe, describeWait and describeLastFrame;
        // an unknown key is ignored. "log", "logAtClose" and "wait" may repeat and are collected
        // in order, while for the others the last value wins.
        if (key == "exit") {
            report.exitCode = std::stoi(value);
        } else if (key == "inert") {
            report.deliveryInertAfterwards = value == "1";
        } else if (key == "log") {
            report.logLines.push_back(value);
        } else if (key == "closeAsked") {
            report.closeAsked = true;
        } else if (key == "logAtClose") {
            report.logAtClose.push_back(value);
        } else if (key == "position") {
            report.progressPosition = std::stoi(value);
        } else if (key == "maximum") {
            report.progressMaximum = std::stoi(value);
        } else if (key == "count") {
            report.countText = value;
        } else if (key == "host") {
            report.hostText = value;
        } else if (key == "focus") {
            report.focus = value;
        } else if (key == "sipCalls") {
            report.sipPreferenceCalls = std::stoi(value);
        } else if (key == "sipUp") {
            report.sipUp = value == "1";
        } else if (key == "sipButton") {
            report.sipButtonShown = value == "1";
        } else if (key == "fullScreenCalls") {
            report.fullScreenCalls = std::stoi(value);
        } else if (key == "fullScreenFlags") {
            report.fullScreenFlags = static_cast<unsigned>(std::stoul(value));
        } else if (key == "fullScreenMain") {
            report.fullScreenOnMainWindow = value == "1";
        } else if (key == "presents") {
            report.presents = std::stoi(value);
        } else if (key == "lastIsImage") {
            report.lastFrameIsImage = value == "1";
        } else if (key == "unpacedMatches") {
            report.unpacedRepaintMatches = value == "1";
        } else if (key == "wait") {
            report.waits.push_back(parseWait(value));
        } else if (key == "done") {
            report.finished = true;
        }
    }
}

// Reads until end of file or an error. On a pipe the end comes only when every copy of the write
// end has been closed.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

} // namespace

// The child runs the program and sends its whole report in one piece at the end, so a child that
// dies early sends nothing and finished stays false. The same default report comes back when the
// file or the pipe cannot be made.
ProgramReport runProgram(const std::function<void(HeadlessDisplay&)>& script, int watchdogSeconds) {
    int reportPipe[2];
    ProgramReport report;
    // Standard error goes to a file, so a long report there can never fill a pipe that
    // nobody reads yet.
    char errorPath[] = "/tmp/tolvan-run-stderr-XXXXXX";
    int errorFile = mkstemp(errorPath);
    if (errorFile < 0 || pipe(reportPipe) != 0) {
        return report;
    }
    // Output still buffered at the fork would be copied into the child and could be written twice.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(reportPipe[0]);
        dup2(errorFile, STDERR_FILENO);
        // A program that hangs is ended by SIGALRM. That closes its end of the pipe and releases
        // the parent from readAll.
        alarm(static_cast<unsigned>(watchdogSeconds));
        std::string text = runAndDescribe(script);
        ssize_t written = write(reportPipe[1], text.data(), text.size());
        // _exit skips the exit handlers and static destructors that the child inherited from the
        // test process.
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    // The parent must give up its own copy of the write end, or readAll would never see the end of
    // the pipe.
    close(reportPipe[1]);
    // Reading comes before waitpid: a report larger than the pipe's buffer would block the child
    // in write while the parent waited for it to exit.
    std::string text = readAll(reportPipe[0]);
    close(reportPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Parent and child share one file offset, which the child's writing has moved to the end, so
    // it is set back before reading.
    lseek(errorFile, 0, SEEK_SET);
    report.childErrors = readAll(errorFile);
    close(errorFile);
    unlink(errorPath);
    parseReport(text, report);
    return report;
}

// The folder keeps its final slash, so a file name can be appended directly: "/a/b/prog" gives
// "/a/b/". If the link cannot be read, rfind returns npos, adding 1 wraps to 0, and the result is
// empty.
std::string programFolderPath() {
    char path[4096] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink adds no terminator, so the length comes from its return value.
    std::string full(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return full.substr(0, full.rfind('/') + 1);
}
