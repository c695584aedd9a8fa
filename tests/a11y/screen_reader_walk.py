#!/usr/bin/python3
"""Reads Pennory as a screen reader does.

The real program runs on a private virtual display with a private D-Bus session and its own
accessibility bus. Through AT-SPI this script walks the setup, main, settings and password
screens and fails on any control that takes the keyboard but has no name. On the main screen it
checks that the month's days are cells named by their dates, that the focused cell follows the
arrow keys and the selection follows Enter, and that the entry list shows its cards.

Usage: screen_reader_walk.py PENNORY_PROGRAM

Every process it starts (Xvfb, the session bus, the accessibility bus and its registry, the
program) is ended when it stops, however it stops.
"""

import atexit
import datetime
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUDGET_SECONDS = 55
DEADLINE = time.monotonic() + BUDGET_SECONDS

_children = []
_screen_dump = None  # what is on the screen, told when a wait fails
_marker = None
_home = None


# --- Processes ---------------------------------------------------------------------------------


def start(args, env, **kwargs):
    """Starts a process in a process group of its own, so that it and its children can go."""
    process = subprocess.Popen(args, env=env, start_new_session=True, **kwargs)
    _children.append(process)
    return process


def marked_pids():
    """Processes started on our behalf that we did not start ourselves (bus activation)."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if _marker.encode() in f.read().split(b"\0"):
                    pids.append(int(entry))
        except OSError:
            pass
    return pids


def stop_everything():
    for process in reversed(_children):
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    for process in reversed(_children):
        try:
            process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
    _children.clear()
    if _marker:
        for pid in marked_pids():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
    if _home:
        shutil.rmtree(_home, ignore_errors=True)


def end_on_signal(signum, _frame):
    raise SystemExit(128 + signum)


def remaining():
    return DEADLINE - time.monotonic()


def wait_for(what, condition, seconds=15):
    """Polls a condition the program reports until it holds; fails the run when it never does."""
    limit = min(time.monotonic() + seconds, DEADLINE)
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= limit:
            if _screen_dump:
                print(_screen_dump())
            raise SystemExit(f"FAILED: timed out waiting for {what}")
        time.sleep(0.05)


def start_display(env):
    read_end, write_end = os.pipe()
    start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
          env, pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        raise SystemExit("FAILED: Xvfb gave no display number")
    return ":" + number


def start_session_bus(env):
    bus = start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env,
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise SystemExit("FAILED: the session bus gave no address")
    return address


def xdotool(env, *args):
    subprocess.run(["xdotool", *args], env=env, check=True, timeout=max(remaining(), 1),
                   stdout=subprocess.DEVNULL)


# --- Reading the tree --------------------------------------------------------------------------


def read_tree():
    import pyatspi  # the session bus must be known before the library starts

    return pyatspi


def showing(pyatspi, node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # a node that went while it was read
        return False


def walk(pyatspi, node):
    """The showing nodes under a node, depth first."""
    if node is None or not showing(pyatspi, node):
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(pyatspi, child)


def describe(node):
    return f"{node.getRoleName()} '{node.name}' [{node.description}]"


def find(pyatspi, root, role, name=None):
    try:
        for node in walk(pyatspi, root):
            if node.getRole() == role and (name is None or node.name == name):
                return node
    except Exception:  # the program did not answer in time (busy): not there yet
        pass
    return None


def unnamed_controls(pyatspi, root):
    """Everything that takes the keyboard but would be read out without a name."""
    found = []
    for node in walk(pyatspi, root):
        if node.getState().contains(pyatspi.STATE_FOCUSABLE) and not node.name.strip():
            found.append(describe(node))
    return found


def day_name(day):
    return f"{day:%A}, {day:%B} {day.day}, {day.year}"


class Reader:
    def __init__(self, pyatspi, pid, env):
        self.pyatspi = pyatspi
        self.pid = pid
        self.env = env
        self.failures = []

    def app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    app.clear_cache()
                    return app
            except Exception:
                continue
        return None

    def find(self, role, name=None):
        app = self.app()
        return find(self.pyatspi, app, role, name) if app else None

    def wait_find(self, what, role, name=None):
        return wait_for(what, lambda: self.find(role, name))

    def check(self, condition, message):
        if not condition:
            self.failures.append(message)

    def check_names(self, screen):
        unnamed = unnamed_controls(self.pyatspi, self.app())
        for control in unnamed:
            self.failures.append(f"{screen}: focusable control without a name: {control}")
        print(f"{screen}: every focusable control walked" + ("" if not unnamed else
                                                             f", {len(unnamed)} unnamed"))

    def press(self, role, name):
        node = self.wait_find(f"the button '{name}'", role, name)
        node.queryAction().doAction(0)

    def cells(self, table):
        return [c for c in walk(self.pyatspi, table) if c.getRole() == self.pyatspi.ROLE_TABLE_CELL]

    def cell_with(self, state):
        table = self.find(self.pyatspi.ROLE_TABLE, "Days")
        if table is None:
            return None
        for cell in self.cells(table):
            if cell.getState().contains(state):
                return cell.name
        return None


# --- The screens -------------------------------------------------------------------------------


def setup_screen(reader):
    p = reader.pyatspi
    reader.wait_find("the setup screen", p.ROLE_PUSH_BUTTON, "Complete Setup")
    reader.check_names("setup screen")
    for name in ("Password", "Confirm Password"):
        field = reader.find(p.ROLE_PASSWORD_TEXT, name)
        reader.check(field is not None, f"setup screen: no password field named '{name}'")
        if field is not None:
            field.queryEditableText().setTextContents("walked-by-a-reader")
    # The switches say what they are and whether they are on: the lock starts on, dark off.
    for name, on in (("App Lock", True), ("Dark Theme", False)):
        switch = reader.find(p.ROLE_CHECK_BOX, name)
        reader.check(switch is not None and switch.getState().contains(p.STATE_CHECKED) == on,
                     f"setup screen: the switch '{name}' does not say it is "
                     + ("on" if on else "off") + (f": {describe(switch)}" if switch else ""))
    slider = reader.find(p.ROLE_SLIDER, "Lock Timeout")
    reader.check(slider is not None and "minute" in slider.description,
                 "setup screen: the timeout slider does not say its value in words: "
                 + (describe(slider) if slider else "no slider named 'Lock Timeout'"))
    reader.press(p.ROLE_PUSH_BUTTON, "Complete Setup")


def password_screen(reader):
    """A new diary opens with its password, as every later start does."""
    p = reader.pyatspi
    # The setup derives the key from the password first, which takes a while on a busy machine.
    wait_for("the password screen", lambda: reader.find(p.ROLE_PUSH_BUTTON, "Unlock"), 30)
    reader.check_names("password screen")
    field = reader.find(p.ROLE_PASSWORD_TEXT, "Password")
    reader.check(field is not None, "password screen: no password field named 'Password'")
    field.queryEditableText().setTextContents("walked-by-a-reader")
    reader.press(p.ROLE_PUSH_BUTTON, "Unlock")


def calendar(reader):
    p = reader.pyatspi
    table = wait_for("the calendar's days", lambda: reader.find(p.ROLE_TABLE, "Days"), 30)
    today = datetime.date.today()
    names = {c.name for c in reader.cells(table)}
    first = today.replace(day=1)
    month = []
    day = first
    while day.month == first.month:
        month.append(day_name(day))
        day += datetime.timedelta(days=1)
    missing = [n for n in month if n not in names]
    reader.check(not missing, f"calendar: days not exposed as cells: {missing[:3]}")
    print(f"calendar: {len(month) - len(missing)} of {len(month)} days exposed by date")

    table.queryComponent().grabFocus()
    wait_for("the keyboard on today's cell", lambda: reader.cell_with(p.STATE_FOCUSED) == day_name(today))
    for key, step in (("Right", 1), ("Down", 7), ("Left", -1)):
        today += datetime.timedelta(days=step)
        xdotool(reader.env, "key", key)
        wait_for(f"the focused cell to follow {key} to {today}",
                 lambda: reader.cell_with(p.STATE_FOCUSED) == day_name(today))
    xdotool(reader.env, "key", "Return")
    wait_for(f"the selection to follow Enter to {today}",
             lambda: reader.cell_with(p.STATE_SELECTED) == day_name(today))
    print("calendar: the focused cell followed the arrow keys and the selection followed Enter")
    return today


def entry_list(reader, day):
    p = reader.pyatspi
    title = "Walked"
    # Typed, as the title takes only what a person types.
    reader.wait_find("the title field", p.ROLE_TEXT, "Title").queryComponent().grabFocus()
    wait_for("the title field to take the keyboard", lambda: reader.find(p.ROLE_TEXT, "Title")
             .getState().contains(p.STATE_FOCUSED))
    xdotool(reader.env, "type", title)
    body = reader.wait_find("the entry's text", p.ROLE_TEXT, "Entry text")
    body.queryEditableText().insertText(0, "A line to find", len("A line to find"))
    reader.press(p.ROLE_PUSH_BUTTON, "Save entry")
    reader.press(p.ROLE_PUSH_BUTTON, "Search entries")
    items = wait_for("the entry list's cards",
                     lambda: [n for n in walk(p, reader.find(p.ROLE_LIST, "Entries"))
                              if n.getRole() in (p.ROLE_LIST_ITEM, p.ROLE_TABLE_CELL)])
    card = items[0].name
    date = f"{day.month}/{day.day}/{day.year}"
    reader.check(date in card and title in card and "A line to find" in card,
                 f"entry list: the card does not say its title and preview: '{card}'")
    print(f"entry list: {len(items)} card(s), the first read as '{card}'")
    reader.check_names("main screen, searching")
    reader.press(p.ROLE_PUSH_BUTTON, "Close search")


def main():
    global _marker, _home
    program = os.path.abspath(sys.argv[1])
    atexit.register(stop_everything)
    signal.signal(signal.SIGTERM, end_on_signal)
    signal.signal(signal.SIGINT, end_on_signal)

    _home = tempfile.mkdtemp(prefix="pennory-a11y-")
    _marker = f"PENNORY_A11Y_RUN={_home}"
    run = os.path.join(_home, "run")
    os.mkdir(run, 0o700)
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "AT_SPI_BUS_ADDRESS",
                        "DBUS_SESSION_BUS_ADDRESS", "QT_SCALE_FACTOR")}
    env.update({
        "PENNORY_A11Y_RUN": _home,
        "HOME": _home,
        "XDG_CONFIG_HOME": os.path.join(_home, ".config"),
        "XDG_DATA_HOME": os.path.join(_home, ".local", "share"),
        "XDG_RUNTIME_DIR": run,
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
        "NO_AT_BRIDGE": "0",
    })
    env["DISPLAY"] = start_display(env)
    env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(env)
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"], env,
          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "HOME",
                                           "XDG_RUNTIME_DIR")})

    program_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       QT_ACCESSIBILITY="1")
    app = start([program], program_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pyatspi = read_tree()
    reader = Reader(pyatspi, app.pid, env)
    global _screen_dump
    _screen_dump = lambda: "showing: " + "; ".join(
        describe(n) for n in walk(pyatspi, reader.app()) if n.name)
    wait_for("the program on the accessibility bus", reader.app)
    window = wait_for("the program's window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--pid", str(app.pid)], env=env,
        capture_output=True, text=True).stdout.split())
    xdotool(env, "windowfocus", "--sync", window[0])

    setup_screen(reader)
    password_screen(reader)
    day = calendar(reader)
    reader.check_names("main screen")
    entry_list(reader, day)

    reader.press(pyatspi.ROLE_PUSH_BUTTON, "Settings")
    reader.wait_find("the settings screen", pyatspi.ROLE_PUSH_BUTTON, "Back")
    reader.check_names("settings screen")
    reader.press(pyatspi.ROLE_PUSH_BUTTON, "Back")

    if app.poll() is not None:
        reader.failures.append(f"the program ended early with code {app.returncode}")
    for failure in reader.failures:
        print("FAILED: " + failure)
    return 1 if reader.failures else 0


if __name__ == "__main__":
    sys.exit(main())
