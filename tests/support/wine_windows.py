"""Windows programs under Wine on an X server (xvfb-run), as the window
tests drive them: paths, windows found by their caption, keys, the test
prefix, and a start that waits for the program's window."""
import os
import re
import subprocess

from waiting import wait_for


def windows_path(path):
    """The path as Wine's programs see it: on drive C inside the prefix
    $WINEPREFIX, on drive Z elsewhere."""
    path = os.path.abspath(path)
    drive_c = os.path.join(os.path.abspath(os.environ.get("WINEPREFIX", "/nonexistent")), "drive_c")
    if path.startswith(drive_c + os.sep):
        return "C:" + path[len(drive_c):].replace("/", "\\")
    return "Z:" + path.replace("/", "\\")


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=120, **kwargs)


def windows_named(name):
    done = run("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(name) + "$")
    return [int(w) for w in done.stdout.split()]


def keys(window, *names):
    run("xdotool", "windowfocus", "--sync", str(window))
    run("xdotool", "key", "--clearmodifiers", *names)


def boot_prefix(wine):
    """Creates or starts the prefix $WINEPREFIX."""
    os.makedirs(os.environ["WINEPREFIX"], exist_ok=True)
    run(wine, "wineboot", "-i")


def stop_prefix():
    run("wineserver", "-k")


def start_showing(start, caption, restart=None):
    """Calls start() for a program and returns it with its window named
    `caption`. Wine 8.0 closes its desktop a moment after the previous
    program ends, and a program started in that gap is kept waiting for a
    new one; a start that shows no window in time is made once more. The
    first program of a fresh prefix has also been seen to wait for a
    desktop that never came, twice over, and to show its window at once
    after the prefix's server was started again: where the caller can
    afford that, restart() does it before a last start."""
    attempts = (1, 2, 3) if restart else (1, 2)
    for attempt in attempts:
        if attempt == 3:
            restart()
        process = start()
        try:
            return process, wait_for(lambda: windows_named(caption), "the window")[0]
        except AssertionError:
            ended = process.poll() is not None
            process.kill()
            process.wait()
            if attempt == attempts[-1]:
                tree = run("xwininfo", "-root", "-tree").stdout
                names = sorted(set(re.findall(r'^\s+0x\w+ (".+?")', tree, re.M)))
                raise AssertionError("timed out waiting for the window (the program %s); "
                                     "windows named: %s"
                                     % ("had ended" if ended else "was running",
                                        ", ".join(names))) from None
