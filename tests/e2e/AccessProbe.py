#!/usr/bin/python3
# Runs inside a fresh D-Bus session: starts the accessibility bus with assistive
# technology switched on, starts the program on the given X display, and reports what a
# screen reader would meet, one fact a line, for the test to check: the accessible tree,
# the log's text after "Ping" is pressed through AT-SPI, the text and value events on the
# way, the focus event when a click moves the focus into the count box, the focus event of
# each Tab from there round the tab order, and the arrows read and set through AtkValue
# while they have the focus. With --no-bus
# the accessibility bus is not started, and only what the program has loaded is told.
# With --silent-network the program runs in a network namespace whose loopback answers
# no echo, and the probe reads the tool while it waits 5 s for a reply of a run of 1.
# With --sway the program is on the sway that SWAYSOCK names, and the window is found,
# focused, clicked, typed into and closed through swaymsg and wtype instead of xdotool.
import json
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

program, count_box_x, count_box_y = sys.argv[1], sys.argv[2], sys.argv[3]
with_bus = "--no-bus" not in sys.argv[4:]
silent_network = "--silent-network" in sys.argv[4:]
on_sway = "--sway" in sys.argv[4:]


class XDisplay:
    """The window on an X display, driven by xdotool."""

    def find(self):
        found = subprocess.run(["xdotool", "search", "--name", "Tolvan"], capture_output=True,
                               text=True).stdout.split()
        return found[0] if found else None

    def focus(self, window):
        subprocess.run(["xdotool", "windowfocus", "--sync", window])

    def key(self, name):
        subprocess.run(["xdotool", "key", name])

    def click(self, window, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", window, x, y, "click", "1"])

    def close(self, window):
        subprocess.run(["xdotool", "windowclose", window])


class SwayDisplay:
    """The window on sway, found in its tree; the window is its client area's corner."""

    def find(self):
        tree = subprocess.run(["swaymsg", "-r", "-t", "get_tree"], capture_output=True,
                              text=True).stdout
        nodes = [json.loads(tree)] if tree else []
        while nodes:
            node = nodes.pop()
            if node.get("app_id") == "tolvan":
                outer, inner = node["rect"], node["window_rect"]
                return (outer["x"] + inner["x"], outer["y"] + inner["y"])
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def focus(self, window):
        subprocess.run(["swaymsg", "[app_id=tolvan] focus"], capture_output=True)

    def key(self, name):
        subprocess.run(["wtype", "-k", name])

    def click(self, window, x, y):
        at = "%d %d" % (window[0] + int(x), window[1] + int(y))
        subprocess.run(["swaymsg", "seat seat0 cursor set " + at + "; seat seat0 cursor press "
                        "button1; seat seat0 cursor release button1"], capture_output=True)

    def close(self, window):
        subprocess.run(["swaymsg", "[app_id=tolvan] kill"], capture_output=True)


display = SwayDisplay() if on_sway else XDisplay()


def say(kind, text):
    print(kind + " " + text.replace("\r", "\\r").replace("\n", "\\n"), flush=True)


def start_bus():
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    for _ in range(100):
        done = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                               "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                               "string:org.a11y.Status", "string:IsEnabled",
                               "variant:boolean:true"], capture_output=True)
        if done.returncode == 0:
            return launcher
        time.sleep(0.05)
    say("ERROR", "the accessibility bus did not start")
    sys.exit(1)


def tell_loaded(pid):
    """The libraries of assistive technology that the program has mapped."""
    with open("/proc/%d/maps" % pid) as maps:
        names = {line.split()[-1].rsplit("/", 1)[-1] for line in maps if ".so" in line}
    for name in sorted(names):
        if name.startswith(("libatk", "libglib", "libgobject", "libdbus", "tolvan-access")):
            say("LOADED", name)


def wait_for_window(timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = display.find()
        if found:
            return found
        time.sleep(0.05)
    return None


def find_application(timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "Tolvan" and app.childCount > 0:
                return app
        time.sleep(0.05)
    return None


def tree(accessible, depth=0):
    states = sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates())
    say("TREE", "  " * depth + "%s | %s | %s" % (accessible.getRoleName(), accessible.name,
                                                  ",".join(states)))
    for child in accessible:
        tree(child, depth + 1)


def child_named(frame, role, name):
    for child in frame:
        if child.getRoleName() == role and child.name == name:
            return child
    return None


def run_loop_until(condition, timeout):
    loop = GLib.MainLoop()
    deadline = time.monotonic() + timeout

    def look():
        if condition() or time.monotonic() > deadline:
            loop.quit()
            return False
        return True

    GLib.timeout_add(20, look)
    loop.run()
    return condition()


def tab_round(frame, window, events):
    """Tab from the count box round the tab order: the first focus event after each press,
    and at the arrows their states and value, then a value set through AT-SPI."""
    display.focus(window)
    count = child_named(frame, "entry", "Count").queryText()
    # A Tab always moves the focus on, so a focus event for the stop it left is a late one
    # from before the press (the window's focus coming back, on a busy machine), not its.
    current = ("entry", "Count")
    for _ in range(5):
        start = len(events)

        def focus_event():
            return next((e for e in events[start:]
                         if e[0] == "focus:" and (e[1], e[2]) != current), None)

        display.key("Tab")
        run_loop_until(lambda: focus_event() is not None, 5)
        event = focus_event()
        say("TAB", "none" if event is None else "%s | %s" % (event[1], event[2]))
        if event is not None:
            current = (event[1], event[2])
        if event is not None and event[1] == "spin button":
            spin = child_named(frame, "spin button", event[2])
            states = sorted(pyatspi.stateToString(s) for s in spin.getState().getStates())
            value = spin.queryValue()
            say("SPIN", "%s | %g %g %g %g" % (",".join(states), value.minimumValue,
                                              value.currentValue, value.maximumValue,
                                              value.minimumIncrement))
            value.currentValue = 7
            run_loop_until(lambda: count.getText(0, -1) == "7", 5)
            say("SPINSET", "%s %g" % (count.getText(0, -1), value.currentValue))


def close(tool, window, errors):
    """The window closed as the desktop closes it: the program ends on its own."""
    display.close(window)
    try:
        say("EXIT", str(tool.wait(10)))
    except subprocess.TimeoutExpired:
        # Where it waits, for whoever reads the failure.
        tasks = "/proc/%d/task" % tool.pid
        where = [open("%s/%s/wchan" % (tasks, t)).read() for t in os.listdir(tasks)]
        say("ERROR", "the program did not end when its window was closed; waits in " +
            ", ".join(where))
    errors.seek(0)
    for line in errors.read().splitlines():
        say("STDERR", line)


def read_while_waiting(frame):
    """A run of 1 to a loopback that answers nothing: while the program waits for the echo,
    the tool is read; the reads' time and what they saw are told."""
    count = child_named(frame, "entry", "Count")
    host = child_named(frame, "entry", "Host")
    log = child_named(frame, "text", "Log").queryText()
    count.queryEditableText().setTextContents("1")
    host.queryEditableText().setTextContents("127.0.0.1")
    run_loop_until(lambda: host.queryText().getText(0, -1) == "127.0.0.1" and
                   count.queryText().getText(0, -1) == "1", 5)
    started = time.monotonic()
    child_named(frame, "push button", "Ping").queryAction().doAction(0)
    time.sleep(0.5)  # the request is out, the program waits for its reply
    asked = time.monotonic()
    name, text = frame.name, log.getText(0, -1)
    say("DURING", "%d ms | %s | %s" % ((time.monotonic() - asked) * 1000, name, text))
    run_loop_until(lambda: log.getText(0, -1) != "", 10)
    say("AFTER", "%d ms | %s" % ((time.monotonic() - started) * 1000, log.getText(0, -1)))


def main():
    launcher = start_bus() if with_bus else None
    errors = tempfile.TemporaryFile(mode="w+")
    command = [program]
    if silent_network:
        command = ["unshare", "-n", "sh", "-c", "ip link set lo up && echo 1 > "
                   "/proc/sys/net/ipv4/icmp_echo_ignore_all && exec \"$0\"", program]
    tool = subprocess.Popen(command, stderr=errors)
    try:
        window = wait_for_window(10)
        if window is None:
            say("ERROR", "the program's window did not appear")
            return
        tell_loaded(tool.pid)
        if not with_bus:
            return
        app = find_application(10)
        if app is None:
            errors.seek(0)
            say("ERROR", "the program did not appear on the accessibility bus: " + errors.read())
            return
        frame = app[0]
        if silent_network:
            read_while_waiting(frame)
            close(tool, window, errors)
            return
        tree(app)
        log = child_named(frame, "text", "Log")
        host = child_named(frame, "entry", "Host")
        ping = child_named(frame, "push button", "Ping")
        events = []

        def heard(event):
            source = event.source
            data = event.any_data
            if event.type.endswith("accessible-value"):
                data = source.queryValue().currentValue  # the event itself carries none
            events.append((event.type, source.getRoleName(), source.name, event.detail1, data))

        pyatspi.Registry.registerEventListener(
            heard, "object:text-changed:insert", "object:text-changed:delete",
            "object:property-change:accessible-value", "object:state-changed:focused",
            "focus:")

        host.queryEditableText().setTextContents("127.0.0.1")
        if not run_loop_until(lambda: host.queryText().getText(0, -1) == "127.0.0.1", 5):
            say("ERROR", "the host box did not take the text")
        box = ping.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        say("EXTENTS", "%d %d %d %d" % (box.x, box.y, box.width, box.height))
        action = ping.queryAction()
        say("ACTION", "%d %s" % (action.nActions, action.getName(0)))
        action.doAction(0)
        text = log.queryText()
        run_loop_until(lambda: "Packs:" in text.getText(0, -1) or "code#" in text.getText(0, -1),
                       20)
        say("LOG", text.getText(0, -1))
        line = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
        say("FIRSTLINE", line[0])
        value = child_named(frame, "progress bar", "").queryValue()
        say("VALUE", "%g %g %g" % (value.minimumValue, value.currentValue, value.maximumValue))

        display.click(window, count_box_x, count_box_y)
        run_loop_until(lambda: any(e[0] == "focus:" and e[1] == "entry" and e[2] == "Count"
                                   for e in events), 5)
        tab_round(frame, window, events)
        for kind, role, name, detail1, data in events:
            say("EVENT", "%s | %s | %s | %s | %s" % (kind, role, name, detail1, data))
        close(tool, window, errors)
    finally:
        if tool.poll() is None:
            tool.terminate()
            tool.wait(10)
        if launcher is not None:
            launcher.terminate()
            launcher.wait(10)


main()
