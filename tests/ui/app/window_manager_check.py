#!/usr/bin/env python3
"""The program under a real stacking window manager (openbox on Xvfb), as a user meets it.

Checks, from the window manager's stacking list (_NET_CLIENT_LIST_STACKING) and the program's
widget report (LUMICRAFT_REPORT_WIDGETS):
  - the command panel and the custom tool panel lie above the main window at start, after a
    click on the main window and after every dialog;
  - the panel's first place leaves the status bar's readout panes in sight;
  - a representative set of dialogs (with and without a document, the file dialogs among them)
    each opens wholly on the screen and above the main window, with no two of its controls
    partly over each other, and the command panel has none either;
  - a dialog reopened at a stored corner of (0, 0) has its frame, title bar included, there,
    and one stored partly off the screen opens wholly on it;
  - a dialog owned by the frameless command panel and one owned by the main window, each
    opened and closed again and again, come back with their frames where they were closed;
  - the library's 名前を付けて保存 and 開く, each confirmed with a file again and again, come back
    where they were confirmed, also after a restart;
  - a cancelled scan leaves the command panel shown and above the main window;
  - the main window's frame, title bar included, lies wholly on the screen at start, with fresh
    settings, with the settings it saved and with a stored place partly off the screen, and a
    command panel stored partly off the screen comes back wholly on it.
Usage: window_manager_check.py LUMICRAFT [SANE_CONFIG_DIR]. Exits 77 (skipped) only when Xvfb,
openbox or the X tools are not installed.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

TOOLS = ["Xvfb", "openbox", "xprop", "xdotool", "xwininfo"]
SCREEN = (1280, 1024)
# The dialogs opened, each by the keys a user presses, with its window title.
DIALOGS = [
    (["ctrl+n"], "新規作成"),
    (["ctrl+k"], "環境設定"),
    (["alt+r", "b"], "ﾊﾞｯﾁ処理"),
    (["ctrl+o"], "開く"),  # the library's file dialog: its controls carry no ids
]
# Then with a new document open (新規作成 with its defaults).
DOCUMENT_DIALOGS = [
    (["ctrl+s"], "名前を付けて保存"),  # a file dialog too
    (["ctrl+p"], "印刷"),
]
NEW_DOCUMENT_TITLE = "新規作成"
# The library's file dialogs name none of their controls; only their frames are checked.
UNNAMED_CONTROLS = {"開く", "名前を付けて保存"}
# Pairs drawn over each other on purpose: the colour box's swatch A lies over a corner of
# swatch B, as the drawing colour over the background colour.
OVERLAPS_BY_DESIGN = {(2678, 2679)}
# Dialogs opened and closed this often must keep their frames where they were.
REOPENINGS = 4
# Owned by the command panel: the layer book's menu button, then 詳細設定 in its menu.
LAYER_MENU_BUTTON = 1006
LAYER_PROPERTIES_ITEM = 34117
LAYER_PROPERTIES_TITLE = "ﾚｲﾔの詳細設定"
PREFERENCES = (["ctrl+k"], "環境設定")  # owned by the main window
# 表示 > ﾋﾞｭｰｱｰ makes the main window frameless, 表示 > 標準 frames it again.
VIEW_MENU_KEY = "alt+v"
VIEWER_MODE_ITEM = 33202
NORMAL_MODE_ITEM = 33201
UNSET_POSITION = 0xFFFF
MAIN_WINDOW_BLOCK = 128  # the main window's frame rectangle {x, y, w, h, 0}
DOCK_LEFT_BUTTON = 1807  # the panel's caption button that docks it at the left edge
PANEL_BLOCK = 858  # the command panel's state {tool, x, y, height, docked, left, ...}
DIALOG_DATA_COUNT_AT = 0x20  # the entry count after the Env file header

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, flush=True)


# Generous: a loaded CI machine or a sanitizer build starts the program slowly.
def wait_for(what, probe, timeout=60.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    raise TimeoutError("timed out waiting for " + what)


class Display:
    """Xvfb on a display number of its own choosing, with openbox managing it (unless
    managed is false: then no window manager runs)."""

    def __init__(self, folder, managed=True):
        self.wm = None
        self.server = None
        # A server can report its number and still not take clients: while checks start and end
        # their servers side by side, one may take a number whose last server is still ending.
        # Such a server is replaced by a new one before anything is started on it. -noreset: by
        # default the server starts over each time its last client leaves, and a client that
        # connects meanwhile (the program after the probes here, openbox after the check) can
        # be turned away.
        self.errors = os.path.join(folder, "xvfb-errors.txt")
        for _ in range(5):
            if self.start_server():
                break
        else:
            raise RuntimeError("no Xvfb took clients; its last error output:\n" +
                               open(self.errors, errors="replace").read()[-2000:])
        if not managed:
            return
        rc = os.path.join(folder, "openbox-rc.xml")
        with open(rc, "w") as out:
            out.write('<?xml version="1.0"?><openbox_config '
                      'xmlns="http://openbox.org/3.4/rc"></openbox_config>\n')
        self.wm = subprocess.Popen(["openbox", "--sm-disable", "--config-file", rc],
                                   env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            wait_for("openbox", lambda: "window id" in self.x(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        except TimeoutError:
            self.close()
            raise

    def start_server(self):
        """Starts Xvfb; true once it reported its number and answers a client."""
        read_end, write_end = os.pipe()
        with open(self.errors, "wb") as errors:
            self.server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=errors)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        self.env = dict(os.environ, DISPLAY=":" + number)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["QT_QPA_PLATFORM"] = "xcb"
        if number and self.server.poll() is None and subprocess.run(
                ["xwininfo", "-root"], env=self.env, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL).returncode == 0:
            return True
        self.server.kill()
        self.server.wait()
        return False

    def server_state(self):
        """How the X server stands, for a failure's message."""
        if self.server.poll() is not None:
            return "Xvfb on %s ended with %s: %s" % (
                self.env["DISPLAY"], self.server.returncode,
                open(self.errors, errors="replace").read()[-2000:])
        return "Xvfb on %s is running" % self.env["DISPLAY"]

    def x(self, *command):
        done = subprocess.run(list(command), env=self.env, capture_output=True, text=True)
        return done.stdout

    def stacking(self):
        """Managed windows, bottom first."""
        line = self.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
        if "#" not in line:
            return []
        return [int(w.strip(), 16) for w in line.split("#", 1)[1].split(",") if w.strip()]

    def title(self, window):
        line = self.x("xprop", "-id", hex(window), "_NET_WM_NAME")
        if "=" not in line:
            return ""
        return line.split("=", 1)[1].strip().strip('"')

    def titled(self):
        return [(w, self.title(w)) for w in self.stacking()]

    def frame(self, window):
        """The window's frame rectangle (x, y, w, h), title bar included."""
        # The window manager sets the extents as it frames the window.
        wait_for("window %s framed" % hex(window), lambda: "=" in self.x(
            "xprop", "-id", hex(window), "_NET_FRAME_EXTENTS"))
        info = self.x("xwininfo", "-id", hex(window))
        values = {}
        for line in info.splitlines():
            if ":" in line:
                key, value = line.split(":", 1)
                values[key.strip()] = value.strip()
        x = int(values["Absolute upper-left X"])
        y = int(values["Absolute upper-left Y"])
        w = int(values["Width"])
        h = int(values["Height"])
        extents = self.x("xprop", "-id", hex(window), "_NET_FRAME_EXTENTS")
        left, right, top, bottom = (int(v) for v in extents.split("=", 1)[1].split(","))
        return (x - left, y - top, w + left + right, h + top + bottom)

    def keys(self, *keys):
        self.x("xdotool", "key", "--clearmodifiers", *keys)

    def close(self):
        for process in filter(None, (self.wm, self.server)):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


class Program:
    def __init__(self, display, program, folder, extra_env):
        self.display = display
        self.report = os.path.join(folder, "widgets.txt")
        self.documents_report = os.path.join(folder, "documents.txt")
        # A runtime folder of its own: another running copy of the program (a user's, or a
        # test's) keeps its single-instance lock elsewhere.
        runtime = os.path.join(folder, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(display.env, LUMICRAFT_ENV=os.path.join(folder, "Env"),
                   XDG_CONFIG_HOME=os.path.join(folder, "config"),
                   LUMICRAFT_REPORT_WIDGETS=self.report, HOME=folder,
                   LUMICRAFT_REPORT_DOCUMENTS=self.documents_report,
                   XDG_RUNTIME_DIR=runtime)
        env.update(extra_env)
        # Its error output is kept, so a failed check can say how the program ended.
        self.errors = os.path.join(folder, "program-errors-%d.txt" % len(os.listdir(folder)))
        with open(self.errors, "wb") as errors:
            self.process = subprocess.Popen([program, "-nosplash"], env=env, cwd=folder,
                                            stdout=subprocess.DEVNULL, stderr=errors)
        self.main = wait_for("the main window", lambda: self.window("Lumicraft"))
        self.panel = wait_for("the command panel", lambda: self.window("CmdPanel"))
        wait_for("the widget report", lambda: self.controls().get(830))

    def window(self, title):
        for window, name in self.display.titled():
            if name == title:
                return window
        return None

    def controls(self):
        """Control id -> (x, y, w, h) from the widget report, menus aside."""
        return self.reported(lambda parts: parts)

    def menu_items(self):
        """Command id -> (x, y, w, h) of the items of the open menus."""
        return self.reported(lambda parts: parts[1:] if parts[0] == "MENU" else [])

    def documents(self):
        """The open documents' paths, in opening order."""
        try:
            with open(self.documents_report) as report:
                return report.read().splitlines()
        except FileNotFoundError:
            return []

    def reported(self, fields):
        found = {}
        try:
            with open(self.report) as report:
                for line in report:
                    parts = fields(line.split())
                    if len(parts) == 5 and parts[0].isdigit():
                        found[int(parts[0])] = tuple(int(v) for v in parts[1:])
        except FileNotFoundError:
            pass
        return found

    def state(self):
        """How the program stands, for a failure's message: running, or how it ended and the
        end of its error output."""
        code = self.process.poll()
        if code is None:
            return "the program is running"
        with open(self.errors, "rb") as errors:
            tail = errors.read()[-3000:].decode("utf-8", "replace")
        return "the program ended with status %d; its last errors:\n%s" % (code, tail)

    def quit(self):
        self.display.x("xdotool", "windowactivate", "--sync", hex(self.main))
        self.display.keys("alt+F4")
        try:
            self.process.wait(15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            fail("the program did not end on Alt+F4")


def on_screen(rect):
    x, y, w, h = rect
    return x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1]


def inside(outer, inner):
    return (inner[0] >= outer[0] and inner[1] >= outer[1] and
            inner[0] + inner[2] <= outer[0] + outer[2] and
            inner[1] + inner[3] <= outer[1] + outer[3])


def partly_over(a, b):
    """Two rectangles that share area while neither holds the other."""
    x = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    y = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return x > 0 and y > 0 and not inside(a, b) and not inside(b, a)


def check_no_overlaps(where, area, controls):
    shown = sorted((cid, r) for cid, r in controls.items() if r[2] > 0 and r[3] > 0 and
                   inside(area, r))
    for i, (first, a) in enumerate(shown):
        for second, b in shown[i + 1:]:
            if partly_over(a, b) and (first, second) not in OVERLAPS_BY_DESIGN:
                fail("%s: controls %d %s and %d %s overlap" % (where, first, a, second, b))


def check_above(display, program, when, windows=("CmdPanel", "CustomButton")):
    def settled():
        order = [name for _, name in display.titled()]
        ok = "Lumicraft" in order and all(
            name in order and order.index(name) > order.index("Lumicraft") for name in windows)
        return order if ok else None
    # The window manager restacks as it handles the program's requests: give it a moment (longer
    # on a loaded machine, where the program's windows come late).
    try:
        wait_for("the stacking to settle", settled, timeout=15)
    except TimeoutError:
        pass
    order = [name for _, name in display.titled()]
    if "Lumicraft" not in order:
        fail(when + ": no main window in the stacking list " + str(order))
        return
    for name in windows:
        if name not in order:
            fail("%s: %s is not managed (stacking %s)" % (when, name, order))
        elif order.index(name) < order.index("Lumicraft"):
            fail("%s: %s lies below the main window (stacking %s)" % (when, name, order))


def click(display, rect):
    display.x("xdotool", "mousemove", str(rect[0] + rect[2] // 2), str(rect[1] + rect[3] // 2),
              "click", "1")


def new_window(display, before, title, timeout=30):
    try:
        return wait_for(title, lambda: next((w for w in display.stacking()
                                             if w not in before and display.title(w) == title),
                                            None), timeout=timeout)
    except TimeoutError as error:
        # Which windows came instead, if any: a click that reached another item, a message.
        came = [name for w, name in display.titled() if w not in before]
        raise TimeoutError("%s; new windows: %s" % (error, came)) from None


def open_dialog(display, program, keys, title):
    # The keys go to the main window, as a user's would.
    display.x("xdotool", "windowactivate", "--sync", hex(program.main))
    before = set(display.stacking())
    for key in keys:
        display.keys(key)
        time.sleep(0.2)
    return new_window(display, before, title)


def open_layer_properties(display, program):
    """詳細設定 from the layer book's menu in the command panel, by the mouse."""
    before = set(display.stacking())
    button = wait_for("the layer book's menu button",
                      lambda: program.controls().get(LAYER_MENU_BUTTON), timeout=10)
    click(display, button)
    item = wait_for("詳細設定 in the layer book's menu",
                    lambda: program.menu_items().get(LAYER_PROPERTIES_ITEM), timeout=10)
    click(display, item)
    return new_window(display, before, LAYER_PROPERTIES_TITLE)


def choose_menu_item(display, program, menu_key, item):
    display.x("xdotool", "windowactivate", "--sync", hex(program.main))
    display.keys(menu_key)
    click(display, wait_for("menu item %d" % item, lambda: program.menu_items().get(item),
                            timeout=10))
    wait_for("the menu to close", lambda: not program.menu_items(), timeout=10)


def check_reopened(display, title, opener):
    """Opened and closed REOPENINGS times, the dialog's frame stays where it was closed."""
    frames = []
    for _ in range(REOPENINGS):
        window = opener()
        frames.append(display.frame(window))
        close_dialog(display, window, title)
    if len(set(frames)) != 1:
        fail("%s does not come back where it was closed: frames %s" % (title, frames))
    print("checked %s reopened: frame %s" % (title, frames[-1]), flush=True)


def confirm_file_dialog(display, program, item, title, path):
    """The library's file dialog of a File menu item, confirmed with `path` typed as a user
    would: its frame when it opened."""
    before = set(display.stacking())
    choose_menu_item(display, program, "alt+f", item)
    try:
        window = new_window(display, before, title, timeout=15)
    except TimeoutError as error:
        # A click while the image library pumps messages after the last file (its window
        # disabled meanwhile) is lost, as it would be for a user: the user clicks again.
        print("clicking %s again after: %s" % (title, error), flush=True)
        choose_menu_item(display, program, "alt+f", item)
        window = new_window(display, before, title)
    frame = display.frame(window)
    display.x("xdotool", "windowactivate", "--sync", hex(window))
    display.keys("ctrl+a")
    display.x("xdotool", "type", "--delay", "5", path)
    display.keys("Return")
    try:
        wait_for("%s to close" % title, lambda: window not in display.stacking(), timeout=10)
    except TimeoutError:
        fail("%s was not confirmed with %s" % (title, path))
        display.x("xdotool", "windowactivate", "--sync", hex(window))
        display.keys("Escape")
    return frame


SAVE_AS = (57604, "名前を付けて保存")
OPEN = (57601, "開く")


def check_confirmed(display, program, folder, order, run, frames_before=None):
    """名前を付けて保存 and 開く, in the given order, confirmed again and again keep their
    frames where they were confirmed; frames_before (title -> frame) are those of an earlier
    run of the program. Saves write new files (named after the run); opens take the files the
    first run saved."""
    frames = {}
    for item, title in order:
        seen = []
        for n in range(REOPENINGS):
            saving = item == SAVE_AS[0]
            path = os.path.join(folder, "saved%d-%d.png" % (run if saving else 0, n))
            seen.append(confirm_file_dialog(display, program, item, title, path))
            # As a user would, the next command waits for the file to be written or opened.
            if saving:
                wait_for("%s written" % path, lambda: os.path.exists(path), timeout=15)
            else:
                wait_for("%s opened" % path, lambda: path in program.documents(), timeout=15)
        if frames_before and title in frames_before:
            seen.insert(0, frames_before[title])
        if len(set(seen)) != 1:
            fail("%s confirmed does not come back where it was: frames %s" % (title, seen))
        frames[title] = seen[-1]
        print("checked %s confirmed: frame %s" % (title, seen[-1]), flush=True)
    return frames


def close_dialog(display, window, title):
    display.x("xdotool", "windowactivate", "--sync", hex(window))
    display.keys("Escape")
    try:
        wait_for("%s to close" % title, lambda: window not in display.stacking(), timeout=5)
    except TimeoutError:
        fail("Esc did not close " + title)


def settled_controls(program, quiet=0.75, timeout=15.0):
    # The main window may still be laying out its bars (late under the sanitizers): take the
    # report once it has stayed the same for a moment, so no bar button counts as the dialog's.
    last, since = program.controls(), time.monotonic()
    end = since + timeout
    while time.monotonic() < end:
        time.sleep(0.25)
        now = program.controls()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            break
    return last


def check_dialog(display, program, keys, title):
    before = settled_controls(program)
    window = open_dialog(display, program, keys, title)
    frame = display.frame(window)
    # The dialog's controls are those the report gained with it.
    def gained():
        return {cid: r for cid, r in program.controls().items() if before.get(cid) != r}
    own = {}
    if title not in UNNAMED_CONTROLS:
        try:
            own = wait_for("the controls of " + title, gained, timeout=10)
        except TimeoutError:
            pass
    order = display.stacking()
    if window not in order:
        # The window first seen is gone (a file dialog may show a helper window of the same
        # title first): the dialog is the managed window that has the title now.
        try:
            window = wait_for(title, lambda: next((w for w in display.stacking()
                                                   if w != program.main
                                                   and display.title(w) == title), None),
                              timeout=10)
        except TimeoutError:
            fail("%s: no managed window stays open" % title)
            return frame
        frame = display.frame(window)
        order = display.stacking()
    if not on_screen(frame):
        fail("%s opens partly off the screen: frame %s" % (title, frame))
    if order.index(window) < order.index(program.main):
        fail("%s opens below the main window" % title)
    if not own and title not in UNNAMED_CONTROLS:
        fail("%s: no control of the dialog in the widget report" % title)
    check_no_overlaps(title, frame, own)
    close_dialog(display, window, title)
    check_above(display, program, "after " + title)
    print("checked %s: frame %s, %d controls" % (title, frame, len(own)), flush=True)
    return frame


def set_stored_positions(env_folder, place):
    """Rewrites every stored dialog corner in Env/DialogPos.dat with place(x, y)."""
    path = os.path.join(env_folder, "DialogPos.dat")
    data = bytearray(open(path, "rb").read())
    count = struct.unpack_from("<i", data, DIALOG_DATA_COUNT_AT)[0]
    at = DIALOG_DATA_COUNT_AT + 4
    for _ in range(count):
        _, x, y, length = struct.unpack_from("<iiii", data, at)
        if x != UNSET_POSITION:
            struct.pack_into("<ii", data, at + 4, *place(x, y))
        at += 16 + length
    open(path, "wb").write(data)


def set_stored_block(env_folder, block_id, at, values):
    """Writes the 32-bit values into block block_id of Env/DialogPos.dat from byte at."""
    path = os.path.join(env_folder, "DialogPos.dat")
    data = bytearray(open(path, "rb").read())
    count = struct.unpack_from("<i", data, DIALOG_DATA_COUNT_AT)[0]
    offset = DIALOG_DATA_COUNT_AT + 4
    for _ in range(count):
        found, _, _, length = struct.unpack_from("<iiii", data, offset)
        if found == block_id:
            struct.pack_into("<%di" % len(values), data, offset + 16 + at, *values)
            open(path, "wb").write(data)
            return
        offset += 16 + length
    fail("no block %d stored in DialogPos.dat" % block_id)


def check_main_frame(display, program, when):
    # The program sizes its client once the window manager has told it the frame's extents:
    # give that a moment before the frame must lie on the screen.
    try:
        wait_for("the main window's frame on the screen",
                 lambda: on_screen(display.frame(program.main)), timeout=30)
    except TimeoutError:
        pass
    frame = display.frame(program.main)
    if not on_screen(frame):
        fail("the main window's frame lies partly off the screen %s: %s" % (when, frame))
    print("checked the main window %s: frame %s" % (when, frame), flush=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 1
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("skipped: not installed: " + " ".join(missing))
        return 77
    program = os.path.abspath(sys.argv[1])
    sane = sys.argv[2] if len(sys.argv) > 2 else ""
    # A wait that runs out (a window the server never framed on a loaded machine) is retried
    # once on a fresh server; a failed check is never retried.
    for attempt in (1, 2):
        with tempfile.TemporaryDirectory(prefix="lumicraft-wm-") as folder:
            shutil.copytree(os.path.join(os.path.dirname(program), "Env"),
                            os.path.join(folder, "Env"))
            try:
                display = Display(folder)
            except TimeoutError as timeout:
                # A window manager that never came up on a loaded machine: a fresh server once.
                if attempt == 2:
                    raise
                print("retrying once after: %s" % timeout, flush=True)
                continue
            try:
                run(display, program, folder, sane)
                break
            except TimeoutError as timeout:
                if attempt == 2 or failures:
                    raise
                print("retrying once after: %s" % timeout, flush=True)
            finally:
                display.close()
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("all window manager checks passed")
    return 0


def run(display, program_path, folder, sane):
    extra = {}
    modules = os.path.join(os.path.dirname(program_path), "..", "imgcore", "core")
    scanning = sane and os.path.exists(os.path.join(modules, "twain_32.so"))
    if scanning:
        extra = {"IMGCORE_TWAIN_DIR": os.path.abspath(modules), "SANE_CONFIG_DIR": sane,
                 "IMGCORE_TWAIN_SANE": "mode=Color,test-picture=Color pattern"}
    program = Program(display, program_path, folder, extra)
    try:
        wait_for("the custom tool panel", lambda: program.window("CustomButton"), timeout=15)
    except TimeoutError:
        pass
    check_above(display, program, "at start")
    check_main_frame(display, program, "at the first start")

    controls = program.controls()
    panel = display.frame(program.panel)
    for pane in (382, 383):
        r = controls.get(pane)
        if r and partly_over(panel, r) or (r and inside(panel, r)):
            fail("the command panel %s covers status pane %d %s" % (panel, pane, r))
    if not on_screen(panel):
        fail("the command panel lies partly off the screen: %s" % (panel,))
    check_no_overlaps("the command panel", panel, controls)

    # A click on the main window raises it; the panels stay above it.
    main = display.frame(program.main)
    display.x("xdotool", "mousemove", str(main[0] + 200), str(main[1] + 300), "click", "1")
    time.sleep(0.3)
    check_above(display, program, "after a click on the main window")

    for keys, title in DIALOGS:
        check_dialog(display, program, keys, title)

    display.keys("ctrl+n")
    new_document = wait_for(NEW_DOCUMENT_TITLE, lambda: program.window(NEW_DOCUMENT_TITLE))
    display.x("xdotool", "windowactivate", "--sync", hex(new_document))
    display.keys("Return")
    wait_for("the new document", lambda: program.window(NEW_DOCUMENT_TITLE) is None)
    for keys, title in DOCUMENT_DIALOGS:
        check_dialog(display, program, keys, title)
    check_reopened(display, LAYER_PROPERTIES_TITLE,
                   lambda: open_layer_properties(display, program))
    check_reopened(display, PREFERENCES[1], lambda: open_dialog(display, program, *PREFERENCES))
    # The viewer leaves no framed window to take the frame from: the dialogs framed before tell.
    choose_menu_item(display, program, VIEW_MENU_KEY, VIEWER_MODE_ITEM)
    check_reopened(display, PREFERENCES[1] + " in the viewer",
                   lambda: open_dialog(display, program, *PREFERENCES))
    choose_menu_item(display, program, VIEW_MENU_KEY, NORMAL_MODE_ITEM)
    confirmed = check_confirmed(display, program, folder, (SAVE_AS, OPEN), 0)

    if scanning:
        scan_check(display, program)

    program.quit()

    # Stored at the screen's corner: the frame, title bar included, comes back there.
    env = os.path.join(folder, "Env")
    set_stored_positions(env, lambda x, y: (0, 0))
    program = Program(display, program_path, folder, extra)
    check_main_frame(display, program, "with the settings it saved")
    # The library's file dialogs come back where they were confirmed before the restart.
    check_confirmed(display, program, folder, (OPEN, SAVE_AS), 1, confirmed)
    frame = check_dialog(display, program, *DIALOGS[0])
    if frame[:2] != (0, 0):
        fail("%s stored at (0, 0) opens with its frame at %s" % (NEW_DOCUMENT_TITLE, frame[:2]))
    program.quit()

    # Stored partly past the right edge: it opens wholly on the screen (checked in the run).
    set_stored_positions(env, lambda x, y: (SCREEN[0] - 20, 100))
    program = Program(display, program_path, folder, extra)
    check_main_frame(display, program, "at a later start")
    check_dialog(display, program, *DIALOGS[0])
    program.quit()

    # The main window stored partly above and left of the screen, the command panel partly
    # past its right edge: both come back wholly on it.
    set_stored_block(env, MAIN_WINDOW_BLOCK, 0, (-40, -30, 900, 700))
    set_stored_block(env, PANEL_BLOCK, 4, (SCREEN[0] - 180, 40))
    program = Program(display, program_path, folder, extra)
    check_main_frame(display, program, "stored partly off the screen")
    panel = display.frame(program.panel)
    if not on_screen(panel):
        fail("the command panel stored partly off the screen opens at %s" % (panel,))
    check_docked_panel(display, program)
    program.quit()


def check_docked_panel(display, program):
    """Docked at the left edge, the panel slides away until 3 pixels remain, whatever share of
    a window the window manager keeps on the screen, and comes back under the pointer."""
    button = wait_for("the dock button", lambda: program.controls().get(DOCK_LEFT_BUTTON))
    click(display, button)
    display.x("xdotool", "mousemove", str(SCREEN[0] // 2), str(SCREEN[1] // 2))

    def shown():
        x, _, w, _ = display.frame(program.panel)
        return max(0, min(x + w, SCREEN[0]) - max(x, 0))

    try:
        wait_for("the docked panel to slide away", lambda: shown() <= 3, timeout=10)
    except TimeoutError:
        fail("the docked panel keeps %d pixels on the screen, not 3" % shown())
        return
    _, y, _, h = display.frame(program.panel)
    display.x("xdotool", "mousemove", "1", str(y + h // 2))
    try:
        wait_for("the docked panel to come back", lambda: shown() == 240, timeout=10)
    except TimeoutError:
        fail("the docked panel does not come back under the pointer (%d pixels)" % shown())


def scan_check(display, program):
    """TWAIN acquisition cancelled in the source's dialog."""
    before = set(display.stacking())
    display.x("xdotool", "windowactivate", "--sync", hex(program.main))
    display.keys("alt+f")
    try:
        item = wait_for("the File menu", lambda: program.menu_items().get(33007), timeout=20)
    except TimeoutError:
        display.keys("Escape")
        fail("no TWAIN acquisition item in the File menu (%s)" % program.state())
        return
    click(display, item)
    try:
        window = wait_for("the scanner dialog", lambda: next(
            (w for w in display.stacking() if w not in before and w != program.main), None),
            timeout=10)
    except TimeoutError:
        fail("TWAIN acquisition opened no window")
        return
    time.sleep(0.3)
    frame = display.frame(window)
    if not on_screen(frame):
        fail("the scanner dialog opens partly off the screen: frame %s" % (frame,))
    close_dialog(display, window, "the scanner dialog")
    check_above(display, program, "after a cancelled scan", windows=("CmdPanel",))
    if 830 not in program.controls():
        fail("the command panel's tool box is not shown after a cancelled scan")
    print("checked the scanner dialog: frame %s" % (frame,), flush=True)


if __name__ == "__main__":
    sys.exit(main())
