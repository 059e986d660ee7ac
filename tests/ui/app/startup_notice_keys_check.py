#!/usr/bin/env python3
"""The message that names damaged Env files as the program starts, under a stacking window
manager (openbox on Xvfb): Return, Esc and Space each end it, pressed wherever the window
manager put the focus, with no click and no window activated by hand first.
Usage: startup_notice_keys_check.py LUMICRAFT. Exits 77 (skipped) only when Xvfb, openbox or
the X tools are not installed.
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_manager_check as wm  # noqa: E402

DAMAGED = b"\xff" * 64  # no sample file reads it
KEYS = ["Return", "Escape", "space"]


def notice(display):
    """The message box over the main window, or None."""
    for window in display.stacking():
        kind = display.x("xprop", "-id", hex(window), "_NET_WM_WINDOW_TYPE")
        if display.title(window) == "Lumicraft" and "_NET_WM_WINDOW_TYPE_DIALOG" in kind:
            return window
    return None


def check_key(display, program_path, folder, key):
    with open(os.path.join(folder, "Env", "ColorSample.dat"), "wb") as out:
        out.write(DAMAGED)
    program = wm.Program(display, program_path, folder, {})
    box = wm.wait_for("the damaged-file message", lambda: notice(display))
    # A press that comes before the message holds the keyboard may be lost, so the key is
    # pressed again while the message stays; the message must end within the time given.
    end = time.monotonic() + 20
    while box in display.stacking() and time.monotonic() < end:
        display.keys(key)
        time.sleep(0.25)
    if box in display.stacking():
        active = display.x("xprop", "-root", "_NET_ACTIVE_WINDOW").strip()
        wm.fail("%s did not end the damaged-file message (%s)" % (key, active))
        program.process.kill()
        program.process.wait()
        return
    print("%s ended the damaged-file message" % key, flush=True)
    program.quit()


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 1
    missing = [tool for tool in wm.TOOLS if not shutil.which(tool)]
    if missing:
        print("skipped: not installed: " + " ".join(missing))
        return 77
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="lumicraft-notice-") as folder:
        shutil.copytree(os.path.join(os.path.dirname(program), "Env"),
                        os.path.join(folder, "Env"))
        display = wm.Display(folder)
        try:
            for key in KEYS:
                check_key(display, program, folder, key)
        finally:
            display.close()
    if wm.failures:
        print("%d failures" % len(wm.failures))
        return 1
    print("the damaged-file message answered every key")
    return 0


if __name__ == "__main__":
    sys.exit(main())
