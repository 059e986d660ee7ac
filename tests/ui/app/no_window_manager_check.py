#!/usr/bin/env python3
"""The program on an X server that no window manager runs (Xvfb alone), as a user meets it.

Without a window manager nothing activates a window for the program: whatever raises the main
window must put the tool windows back over it itself. Checked from the server's stacking order
(xwininfo -root -children, top first) and the program's widget report (LUMICRAFT_REPORT_WIDGETS):
  - the command panel lies above the main window at start;
  - a TWAIN読み込み that fails because there is no scanner (a source manager without any SANE
    backend) leaves the command panel above the main window, while its message shows and after
    it was closed with Return;
  - keys reach the program after that message box closed, after a dialog, a filter dialog and
    the library's 名前を付けて保存 closed (Ctrl+N opens 新規作成, Alt+L opens the Filter menu,
    Ctrl+S opens 名前を付けて保存), with no click in between: the closing window gives the
    focus back.
Usage: no_window_manager_check.py LUMICRAFT. Exits 77 (skipped) only when Xvfb or the X tools
are not installed, or the program was built without its source manager.
"""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The X server, the waits and the failure list of the window manager check, without its openbox.
from window_manager_check import Display, fail, failures, wait_for  # noqa: E402

TOOLS = ["Xvfb", "xdotool", "xwininfo"]
MAIN, PANEL = "Lumicraft", "CmdPanel"
TWAIN_ACQUIRE = 33007
TWAIN_TITLE = "TWAIN読み込み"
NEW_TITLE = "新規作成"
SAVE_AS_TITLE = "名前を付けて保存"
FILTER_AGAIN = 33401  # the Filter menu's first item: the menu is open
LAYER_ROW = 1811  # a control of the layer book's row: a document is open
# ｶﾞｳｽ... in the Filter menu's ぼかし, each opened by its mnemonic g: a filter dialog.
GAUSS = 33413


def stacking(display):
    """(window, name) of the root's children that are the program's windows, top first (Qt's
    helper windows carry no class). Without a window manager they are the root's children."""
    found = []
    for line in display.x("xwininfo", "-root", "-children").splitlines():
        parts = line.split(None, 1)
        if len(parts) == 2 and parts[0].startswith("0x") and parts[1].startswith('"'):
            name, rest = parts[1][1:].split('"', 1)
            if rest.startswith(': ("'):
                found.append((int(parts[0], 16), name))
    return found


def names(display):
    return [name for _, name in stacking(display)]


def panel_above_main(display):
    order = names(display)
    if MAIN not in order or PANEL not in order:
        return None
    return order if order.index(PANEL) < order.index(MAIN) else None


def check_panel_above(display, when):
    # The program restacks as it handles its events: a moment to settle, never a pass by time.
    try:
        wait_for("the command panel above the main window", lambda: panel_above_main(display),
                 timeout=5)
        print("checked %s: %s" % (when, names(display)), flush=True)
    except TimeoutError:
        fail("%s: the command panel lies below the main window (top first: %s)"
             % (when, names(display)))


def control_shown(report, control):
    try:
        with open(report) as lines:
            return any(line.split()[:1] == [str(control)] for line in lines)
    except FileNotFoundError:
        return False


def menu_item(report, command):
    try:
        with open(report) as lines:
            for line in lines:
                parts = line.split()
                if len(parts) == 6 and parts[0] == "MENU" and parts[1] == str(command):
                    return tuple(int(v) for v in parts[2:])
    except FileNotFoundError:
        pass
    return None


def window_named(display, title):
    return next((w for w, name in stacking(display) if name == title), None)


def new_window(display, known):
    return next((w for w, name in stacking(display) if name not in known), None)


def input_focus(display):
    """The window that holds the X server's input focus (xdotool cannot tell the root)."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    server = x11.XOpenDisplay(display.env["DISPLAY"].encode())
    if not server:
        return None
    window, revert = ctypes.c_ulong(), ctypes.c_int()
    x11.XGetInputFocus(ctypes.c_void_p(server), ctypes.byref(window), ctypes.byref(revert))
    x11.XCloseDisplay(ctypes.c_void_p(server))
    return window.value


def focus_back(display, main, when):
    """Whether the main window has the input focus again (a user's next key goes there)."""
    try:
        wait_for("the focus back on the main window", lambda: input_focus(display) == main,
                 timeout=10)
        return True
    except TimeoutError:
        fail("%s: the input focus rests on %s, not on the main window, until a click"
             % (when, hex(input_focus(display) or 0)))
        return False


def keys_open(display, keys, what, probe, when):
    """Presses the keys (no click before them) and waits for what they open; false when nothing
    came: the keys went nowhere."""
    for key in keys:
        display.x("xdotool", "key", key)
    try:
        return wait_for(what, probe, timeout=10)
    except TimeoutError:
        fail("%s: %s did not reach the program (nothing opened %s)" % (when, "+".join(keys), what))
        return None


def close_with(display, window, title, key="Escape"):
    # The window takes the keys once it has the focus it asked for.
    try:
        wait_for(title + " to take the focus", lambda: input_focus(display) == window, timeout=10)
    except TimeoutError:
        fail("%s never took the input focus" % title)
    display.x("xdotool", "key", key)
    try:
        wait_for(title + " to close", lambda: title not in names(display), timeout=10)
    except TimeoutError:
        fail("%s did not close %s" % (key, title))
        display.x("xdotool", "windowunmap", hex(window))


def check_keys(display, report, main):
    """Keys reach the program after a message box, a dialog and a filter dialog closed."""
    when = "after the failed scan's message was closed"
    if not focus_back(display, main, when):
        return
    box = keys_open(display, ["ctrl+n"], NEW_TITLE, lambda: window_named(display, NEW_TITLE), when)
    if not box:
        return
    print("checked keys %s" % when, flush=True)
    # Return makes the new document: the filters need one.
    close_with(display, box, NEW_TITLE, "Return")
    wait_for("the new document", lambda: control_shown(report, LAYER_ROW), timeout=20)
    when = "after 新規作成 closed"
    if not focus_back(display, main, when):
        return
    known = set(names(display))
    if not keys_open(display, ["alt+l"], "the Filter menu",
                     lambda: menu_item(report, FILTER_AGAIN), when):
        return
    display.x("xdotool", "key", "g")
    wait_for("the ぼかし menu", lambda: menu_item(report, GAUSS), timeout=10)
    display.x("xdotool", "key", "g")
    dialog = wait_for("a filter dialog", lambda: new_window(display, known), timeout=20)
    print("checked keys %s" % when, flush=True)
    title = next(name for w, name in stacking(display) if w == dialog)
    close_with(display, dialog, title)
    when = "after the filter dialog %s closed" % title
    if not focus_back(display, main, when):
        return
    if keys_open(display, ["alt+l"], "the Filter menu",
                 lambda: menu_item(report, FILTER_AGAIN), when):
        print("checked keys %s" % when, flush=True)
        display.x("xdotool", "key", "Escape")
        # The menu's report goes with it; Esc once more leaves the menu bar.
        wait_for("the Filter menu to close", lambda: not menu_item(report, FILTER_AGAIN))
        display.x("xdotool", "key", "Escape")
    saving = keys_open(display, ["ctrl+s"], SAVE_AS_TITLE,
                       lambda: window_named(display, SAVE_AS_TITLE), when + " and its menu")
    if not saving:
        return
    close_with(display, saving, SAVE_AS_TITLE)
    when = "after the library's %s closed" % SAVE_AS_TITLE
    if not focus_back(display, main, when):
        return
    box = keys_open(display, ["ctrl+n"], NEW_TITLE, lambda: window_named(display, NEW_TITLE), when)
    if box:
        print("checked keys %s" % when, flush=True)
        close_with(display, box, NEW_TITLE)


class ProgramEnded(TimeoutError):
    pass


def running(process):
    """True while the program runs; a program that ended ends the wait at once."""
    if process.poll() is not None:
        raise ProgramEnded("the program ended")
    return True


def tail_of(path, limit=4000):
    with open(path, "rb") as text:
        return text.read()[-limit:].decode("utf-8", "replace")


def run(display, program, folder, modules):
    sane = os.path.join(folder, "sane")
    os.makedirs(sane)
    # A source manager whose SANE knows no backend: there is no scanner.
    open(os.path.join(sane, "dll.conf"), "w").close()
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700)
    report = os.path.join(folder, "widgets.txt")
    env = dict(display.env, LUMICRAFT_ENV=os.path.join(folder, "Env"),
               XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_RUNTIME_DIR=runtime,
               HOME=folder, TMPDIR=folder, LUMICRAFT_REPORT_WIDGETS=report,
               IMGCORE_TWAIN_DIR=modules, SANE_CONFIG_DIR=sane)
    # Its error output is kept, so a failed wait can say how the program ended.
    errors_path = os.path.join(folder, "program-errors.txt")
    with open(errors_path, "wb") as errors:
        process = subprocess.Popen([program, "-nosplash"], env=env, cwd=folder,
                                   stdout=subprocess.DEVNULL, stderr=errors)
    try:
        main = wait_for("the main window", lambda: running(process) and next(
            (w for w, name in stacking(display) if name == MAIN), None))
        # The tool box in the report: the windows are up and take input.
        wait_for("the widget report", lambda: control_shown(report, 830))
        check_panel_above(display, "at start")

        display.x("xdotool", "windowfocus", "--sync", hex(main))
        display.x("xdotool", "key", "alt+f")
        item = wait_for("the File menu", lambda: menu_item(report, TWAIN_ACQUIRE), timeout=10)
        display.x("xdotool", "mousemove", str(item[0] + item[2] // 2),
                  str(item[1] + item[3] // 2), "click", "1")
        box = wait_for("the failure's message", lambda: next(
            (w for w, name in stacking(display) if name == TWAIN_TITLE), None), timeout=20)
        check_panel_above(display, "while the failed scan's message shows")
        display.x("xdotool", "windowfocus", "--sync", hex(box))
        display.x("xdotool", "key", "Return")
        wait_for("the message to close",
                 lambda: TWAIN_TITLE not in names(display), timeout=10)
        check_panel_above(display, "after the failed scan's message was closed")
        check_keys(display, report, main)
    except TimeoutError as error:
        fail("%s; %s; the program %s; its error output:\n%s" % (
            error, display.server_state(), "is running" if process.poll() is None else
            "ended with %s" % process.returncode, tail_of(errors_path)))
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 1
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("skipped: not installed: " + " ".join(missing))
        return 77
    program = os.path.abspath(sys.argv[1])
    modules = os.path.abspath(os.path.join(os.path.dirname(program), "..", "imgcore", "core"))
    if not os.path.exists(os.path.join(modules, "twain_32.so")):
        print("skipped: the TWAIN source manager is not built")
        return 77
    with tempfile.TemporaryDirectory(prefix="lumicraft-nowm-") as folder:
        shutil.copytree(os.path.join(os.path.dirname(program), "Env"),
                        os.path.join(folder, "Env"))
        display = Display(folder, managed=False)
        try:
            run(display, program, folder, modules)
        finally:
            display.close()
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("all checks without a window manager passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
