#!/usr/bin/env python3
"""The command panel and the custom tool panel under a real window manager (openbox on Xvfb),
as a user meets them with the pointer.

Checked from the X server's window geometry and the program's widget report
(LUMICRAFT_REPORT_WIDGETS):
  - quick clicks (no hold) on empty spots of the command panel's boxes (the brush grid's empty
    cells, the book box's empty rows, the gaps between the option box's controls) leave the
    panel where it was while the pointer then goes elsewhere: only its caption band, pressed
    and dragged, moves it;
  - the custom tool panel of a first start lies above the top of the main window's documents
    area (the tool bar's buttons are its last row), over no document.
Usage: panel_pointer_check.py LUMICRAFT. Exits 77 (skipped) only when Xvfb, openbox or the X
tools are not installed.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))
# The X server with openbox, the waits and the failure list of the window manager check.
from window_manager_check import Display, fail, failures, wait_for  # noqa: E402
from no_window_manager_check import input_focus  # noqa: E402

TOOLS = ["Xvfb", "openbox", "xdotool", "xwininfo"]
MAIN, PANEL, CUSTOM = "Lumicraft", "CmdPanel", "CustomButton"
TOOL_BOX, OPTION_BOX, PEN_BOX, BOOK_BOX = 830, 833, 832, 834
# The main tool bar's buttons: 新規作成, 開く, 上書き保存.
TOOL_BAR_BUTTONS = (57600, 57601, 57603)
NEW_TITLE = "新規作成"
TOOL_BAR_MARGIN = 6
# How long a panel that took the pointer is given to show it by moving.
FOLLOW_WATCH = 1.0


def read_report(report):
    """Control id -> (x, y, w, h) of the visible controls."""
    found = {}
    try:
        with open(report) as lines:
            for line in lines:
                parts = line.split()
                if len(parts) == 5 and parts[0].isdigit():
                    found[int(parts[0])] = tuple(int(v) for v in parts[1:])
    except FileNotFoundError:
        pass
    return found


def viewable(display, window):
    return "IsViewable" in display.x("xwininfo", "-id", str(window))


def window_of(display, title):
    """The program's first window of that title that is on the screen (openbox has framed it,
    so it is looked for in the whole tree)."""
    for line in display.x("xwininfo", "-root", "-tree").splitlines():
        parts = line.split(None, 1)
        if len(parts) == 2 and parts[0].startswith("0x") and \
                parts[1].startswith('"%s": ("lumicraft"' % title) and \
                viewable(display, int(parts[0], 16)):
            return int(parts[0], 16)
    return None


def geometry(display, window):
    """(x, y, w, h) of the window on the screen, its frame left out."""
    info = display.x("xwininfo", "-id", str(window))
    values = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def stays(display, window, where):
    """Whether the window stays at `where` while the pointer wanders for a moment."""
    end = time.monotonic() + FOLLOW_WATCH
    step = 0
    while time.monotonic() < end:
        step += 1
        display.x("xdotool", "mousemove", str(300 + 40 * (step % 5)), str(400 + 30 * (step % 3)))
        if geometry(display, window)[:2] != where:
            return False
    return True


def check_quick_clicks(display, report):
    panel = window_of(display, PANEL)
    controls = read_report(report)
    start = geometry(display, panel)[:2]
    spots = []
    # Spots inside the boxes where no control of theirs lies, relative to each box.
    for box, dx, dy in ((PEN_BOX, 182, 66), (PEN_BOX, 225, 50), (BOOK_BOX, 120, 200),
                        (BOOK_BOX, 60, 300), (OPTION_BOX, 236, 60), (TOOL_BOX, 2, 72)):
        if box in controls:
            x, y, w, h = controls[box]
            if dx < w and dy < h:
                spots.append((box, x + dx, y + dy))
    if not spots:
        fail("no box of the command panel in the widget report")
        return
    for box, x, y in spots:
        display.x("xdotool", "mousemove", str(x), str(y), "click", "1")
        if not stays(display, panel, start):
            fail("a click at %d, %d (box %d) left the command panel following the pointer"
                 % (x, y, box))
            # Put it back for the next spot.
            display.x("xdotool", "click", "1")
            display.x("xdotool", "windowmove", str(panel), str(start[0]), str(start[1]))
        else:
            print("checked a click at %d, %d (box %d)" % (x, y, box), flush=True)

    # The caption band, pressed and dragged, still moves it.
    display.x("xdotool", "mousemove", str(start[0] + 60), str(start[1] + 8), "mousedown", "1")
    for step in range(1, 9):
        display.x("xdotool", "mousemove", str(start[0] + 60 - 10 * step),
                  str(start[1] + 8 + 5 * step))
    display.x("xdotool", "mouseup", "1")
    try:
        wait_for("the caption drag to move the panel",
                 lambda: geometry(display, panel)[:2] != start, timeout=5)
        print("checked a drag of the caption band", flush=True)
    except TimeoutError:
        fail("a drag of the caption band did not move the command panel")


def check_custom_panel(display, report):
    custom = wait_for("the custom tool panel", lambda: window_of(display, CUSTOM), timeout=15)
    controls = wait_for("the tool bar's buttons in the report",
                        lambda: (lambda c: c if all(b in c for b in TOOL_BAR_BUTTONS) else None)(
                            read_report(report)), timeout=15)
    # The documents area begins below the tool bar, whose edge lies a few pixels under its row
    # of buttons.
    row_bottom = max(controls[b][1] + controls[b][3] for b in TOOL_BAR_BUTTONS)
    documents_top = row_bottom + TOOL_BAR_MARGIN

    def placed():
        x, y, w, h = geometry(display, custom)
        return (x, y, w, h) if y + h <= documents_top else None

    try:
        where = wait_for("the custom tool panel above the documents area", placed, timeout=10)
        print("checked the custom tool panel at %s, the documents below %d"
              % (where, documents_top), flush=True)
    except TimeoutError:
        fail("the custom tool panel at %s reaches into the documents area (below %d)"
             % (geometry(display, custom), documents_top))


def run(display, program, folder):
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700)
    report = os.path.join(folder, "widgets.txt")
    env = dict(display.env, LUMICRAFT_ENV=os.path.join(folder, "Env"),
               XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_RUNTIME_DIR=runtime,
               HOME=folder, TMPDIR=folder, LUMICRAFT_REPORT_WIDGETS=report)
    process = subprocess.Popen([program, "-nosplash"], env=env, cwd=folder,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        main = wait_for("the main window", lambda: window_of(display, MAIN))
        wait_for("the widget report", lambda: TOOL_BOX in read_report(report))
        # A document, as 新規作成 makes it with its defaults.
        display.x("xdotool", "windowactivate", "--sync", str(main))
        display.x("xdotool", "key", "ctrl+n")
        dialog = wait_for("the new-document dialog", lambda: window_of(display, NEW_TITLE),
                          timeout=20)
        # Return goes to the dialog once it holds the focus.
        wait_for("the new-document dialog to take the focus",
                 lambda: input_focus(display) == dialog, timeout=20)
        display.x("xdotool", "key", "Return")
        wait_for("the new-document dialog to close",
                 lambda: not window_of(display, NEW_TITLE), timeout=20)
        check_custom_panel(display, report)
        check_quick_clicks(display, report)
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
    with tempfile.TemporaryDirectory(prefix="lumicraft-panels-") as folder:
        shutil.copytree(os.path.join(os.path.dirname(program), "Env"),
                        os.path.join(folder, "Env"))
        display = Display(folder)
        try:
            run(display, program, folder)
        finally:
            display.close()
    if failures:
        print("%d failures" % len(failures))
        return 1
    print("all pointer checks of the panels passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
