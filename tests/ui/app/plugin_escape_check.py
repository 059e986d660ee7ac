#!/usr/bin/env python3
"""A plug-in that stops answering, ended with Esc, under a stacking window manager (openbox on
Xvfb) as a user meets it: the test module runner_probe.8bf in an enabled plug-in folder, its
"Spin" (never returns) and "Chatter" (reports progress without end) chosen from the Filter menu
by the mouse, then one short press of Esc (xdotool key) on the main window:
  - the plug-in's runner ends and the program takes input again (its File menu opens) within
    the runner's grace time and a margin;
  - however short the press was.
Usage: plugin_escape_check.py LUMICRAFT RUNNER_PROBE_8BF. Exits 77 (skipped) only when Xvfb,
openbox or the X tools are not installed.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_manager_check as wm  # noqa: E402

TOOLS = wm.TOOLS + ["convert"]
FILTER_MENU_KEY = "alt+l"
FILE_MENU_KEY = "alt+f"
OPEN_ITEM = 57601
ENTRIES = [("Spin", 35202), ("Chatter", 35204)]
# The runner's grace of 1.5 s after the press, and a margin for a loaded machine.
ANSWER_WITHIN = 12.0


class PictureProgram(wm.Program):
    """The program started on a picture, with the plug-in folder in its settings."""

    def __init__(self, display, program, folder, picture, plugins):
        config = os.path.join(folder, "config", "Corvane")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "Lumicraft.ini"), "w") as out:
            out.write("[Status]\nPluginDirName1=%s\nPluginDirEnable1=1\n" % plugins)
        self.display = display
        self.report = os.path.join(folder, "widgets.txt")
        runtime = os.path.join(folder, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(display.env, LUMICRAFT_ENV=os.path.join(folder, "Env"),
                   XDG_CONFIG_HOME=os.path.join(folder, "config"),
                   LUMICRAFT_REPORT_WIDGETS=self.report, HOME=folder, XDG_RUNTIME_DIR=runtime)
        self.errors = os.path.join(folder, "program-errors.txt")
        with open(self.errors, "wb") as errors:
            self.process = subprocess.Popen([program, "-nosplash", picture], env=env, cwd=folder,
                                            stdout=subprocess.DEVNULL, stderr=errors)
        self.main = wm.wait_for("the main window", lambda: self.window("Lumicraft"))
        wm.wait_for("the widget report", lambda: self.controls().get(830))


def runners(process):
    """The plug-in runners the program runs now."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().split()
        except OSError:
            continue
        if fields[3] == str(process.pid) and fields[1].startswith("(lumicraft-8bf"):
            found.append(int(entry))
    return found


def open_menu(display, program, key):
    display.keys(key)
    return wm.wait_for("a menu", lambda: program.menu_items(), timeout=10)


def close_menus(display, program):
    display.keys("Escape")
    wm.wait_for("the menu to close", lambda: not program.menu_items(), timeout=10)


def check_entry(display, program, name, command):
    display.x("xdotool", "windowactivate", "--sync", hex(program.main))
    open_menu(display, program, FILTER_MENU_KEY)
    item = wm.wait_for("%s in the Filter menu" % name,
                       lambda: program.menu_items().get(command), timeout=10)
    wm.click(display, item)
    try:
        wm.wait_for("%s's runner" % name, lambda: runners(program.process), timeout=10)
    except TimeoutError:
        # Under load the report can lag the menu's place: a click that missed leaves the menu
        # open, so it is clicked again where the menu now is; a menu that closed is a failure.
        item = program.menu_items().get(command)
        if not item:
            wm.fail("%s did not start a runner (%s)" % (name, program.state()))
            return
        wm.click(display, item)
        try:
            wm.wait_for("%s's runner" % name, lambda: runners(program.process), timeout=20)
        except TimeoutError:
            wm.fail("%s did not start a runner (%s)" % (name, program.state()))
            return
    # The run goes on: the program reads no events while it waits on the plug-in.
    time.sleep(1.0)
    if not runners(program.process):
        wm.fail("%s ended before Esc was pressed" % name)
        return
    pressed = time.monotonic()
    display.x("xdotool", "key", "Escape")
    try:
        wm.wait_for("%s's runner to end" % name, lambda: not runners(program.process),
                    timeout=ANSWER_WITHIN)
        items = open_menu(display, program, FILE_MENU_KEY)
        answered = time.monotonic() - pressed
        if OPEN_ITEM not in items:
            wm.fail("the File menu did not open after %s ended" % name)
        close_menus(display, program)
    except TimeoutError:
        wm.fail("Esc did not end %s: the program still waits (%s)" % (name, program.state()))
        return
    if answered > ANSWER_WITHIN:
        wm.fail("the program took input %.1f s after Esc ended %s" % (answered, name))
    print("Esc ended %s; the program took input %.1f s after the press" % (name, answered),
          flush=True)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 1
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("skipped: not installed: " + " ".join(missing))
        return 77
    program_path = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="lumicraft-plugin-esc-") as folder:
        shutil.copytree(os.path.join(os.path.dirname(program_path), "Env"),
                        os.path.join(folder, "Env"))
        plugins = os.path.join(folder, "plugins")
        os.makedirs(plugins)
        shutil.copy(sys.argv[2], os.path.join(plugins, "runner_probe.8bf"))
        picture = os.path.join(folder, "picture.png")
        subprocess.run(["convert", "-size", "64x48", "xc:#3c5adc", picture], check=True)
        display = wm.Display(folder)
        try:
            program = PictureProgram(display, program_path, folder, picture, plugins)
            try:
                for name, command in ENTRIES:
                    check_entry(display, program, name, command)
            finally:
                program.quit()
        finally:
            display.close()
    if wm.failures:
        print("%d failures" % len(wm.failures))
        return 1
    print("Esc ended every plug-in that stopped answering")
    return 0


if __name__ == "__main__":
    sys.exit(main())
