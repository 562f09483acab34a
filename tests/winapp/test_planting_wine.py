"""Libraries planted beside the shipped programs are never loaded.

A library of every name the programs import or load at run time (and of
the names that earlier versions imported) is planted in the programs'
folder: it leaves a marker file when loaded (planted_library.cpp). Wine is
told to prefer a library beside the program to its own for each name that
Windows would look for beside the program; the known DLLs, which Windows
only ever takes from the system folder, keep Wine's own (Wine has no list of
known DLLs, so preferring the planted ones there would test Wine's loader,
not the programs). The programs then run as in use: transtaleno-cli --help
and a real exportar, and the window, under Xvfb, with F1 pressed so that
the help engine is loaded and its window shown. No marker may appear, and
each program must do exactly what the same program does in a folder
without the planted libraries.

Environment: WINE, WINEPREFIX (a prefix for these tests only), TT_CLI_EXE,
TT_WINDOW_EXE, TT_PLANTED_LIBRARY, TT_HELP_CHM, TT_EXAMPLES."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from processes import stop_all  # noqa: E402
from system_libraries import FORMERLY_IMPORTED, KNOWN_DLLS, LOADED_AT_RUN_TIME, imports  # noqa: E402
from waiting import wait_for  # noqa: E402
from wine_windows import (boot_prefix, keys, run, start_showing, stop_prefix,  # noqa: E402
                          windows_named, windows_path)

WINE = os.environ["WINE"]
CLI = os.environ["TT_CLI_EXE"]
WINDOW = os.environ["TT_WINDOW_EXE"]
PLANTED = os.environ["TT_PLANTED_LIBRARY"]
HELP = os.environ["TT_HELP_CHM"]
EXAMPLES = os.environ["TT_EXAMPLES"]
CAPTION = "Exportar e importar datos entre Vestrano y GEPA"
HELP_CAPTION = "Ayuda de transTalenoGepa"  # the help project's title


def run_bytes(*command, **kwargs):
    return subprocess.run(command, capture_output=True, timeout=120, **kwargs)


def planted_names():
    return sorted(set(imports(CLI)) | set(imports(WINDOW)) | LOADED_AT_RUN_TIME | FORMERLY_IMPORTED)


def load_order(names):
    """WINEDLLOVERRIDES for `names`: the planted library first where Windows
    would look beside the program, Wine's own for the known DLLs."""
    def key(name):
        return name[:-4] if name.endswith(".dll") else name
    searched = [key(n) for n in names if n not in KNOWN_DLLS]
    known = [key(n) for n in names if n in KNOWN_DLLS]
    return ";".join(part for part in (",".join(searched) + "=n,b" if searched else "",
                                      ",".join(known) + "=b" if known else "") if part)


def without_wine_lines(stderr):
    """The program's own error output. Wine's background processes (started
    by the first program of a fresh prefix) inherit its error output, and a
    fault of theirs is told there as a line of Wine's own ("wine: ..."),
    once seen while our program went on to the end with its tables whole.
    A fault of our program ends it: its status and files show it."""
    return b"".join(line for line in stderr.splitlines(keepends=True) if not line.startswith(b"wine: "))


def setUpModule():
    boot_prefix(WINE)


def tearDownModule():
    stop_prefix()


class Planting(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tt-wine-planting-")
        self.names = planted_names()
        self.clean = self.program_folder("limpia")
        self.planted = self.program_folder("plantada")
        for name in self.names:
            shutil.copy2(PLANTED, os.path.join(self.planted, name))
        self.env = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES=load_order(self.names))
        self.processes = []

    def tearDown(self):
        stop_all(self.processes)
        shutil.rmtree(self.folder, ignore_errors=True)

    def program_folder(self, name):
        folder = os.path.join(self.folder, name)
        os.mkdir(folder)
        for file in (CLI, WINDOW, HELP):
            shutil.copy2(file, folder)
        return folder

    def markers(self):
        return sorted(f for f in os.listdir(self.planted) if f.endswith(".marker"))

    def cli(self, folder, *arguments):
        try:
            done = run_bytes(WINE, os.path.join(folder, os.path.basename(CLI)), *arguments, env=self.env)
        except subprocess.TimeoutExpired:
            return "timed out", b"", b""
        return done.returncode, done.stdout, without_wine_lines(done.stderr)

    def test_every_name_is_planted_and_would_be_taken_from_beside_the_program(self):
        self.assertIn("bcrypt.dll", self.names)
        self.assertIn("msimg32.dll", self.names)
        self.assertIn("hhctrl.ocx", self.names)
        self.assertIn("kernel32.dll", self.names)
        order = self.env["WINEDLLOVERRIDES"]
        self.assertRegex(order, r"(^|[;,])bcrypt[,=].*=n,b")
        self.assertRegex(order, r"(^|[;,])hhctrl\.ocx[,=].*=n,b")
        # The planted library does leave its marker when something loads it.
        probe = os.path.join(self.planted, "probe.dll")
        shutil.copy2(PLANTED, probe)
        run(WINE, "rundll32", windows_path(probe) + ",Nothing", env=self.env)
        self.assertEqual(self.markers(), ["probe.dll.marker"])

    def test_cli_help_as_without_the_planted_libraries(self):
        clean = self.cli(self.clean, "--help")
        planted = self.cli(self.planted, "--help")
        self.assertEqual(self.markers(), [])
        self.assertEqual(clean[0], 0, clean)
        self.assertIn(b"exportar", clean[1])
        self.assertEqual(planted, clean)

    def test_cli_exportar_as_without_the_planted_libraries(self):
        school = windows_path(os.path.join(EXAMPLES, "escuela-ejemplo"))
        results = {}
        for name, folder in (("clean", self.clean), ("planted", self.planted)):
            vtemp = os.path.join(self.folder, "vtemp-" + name)
            os.mkdir(vtemp)
            status = self.cli(folder, "--vtemp", windows_path(vtemp), "exportar", school)
            tables = {}
            for table in sorted(os.listdir(vtemp)):
                with open(os.path.join(vtemp, table), "rb") as f:
                    data = f.read()
                tables[table] = data[:1] + data[4:]  # without the date of the header
            results[name] = (status, tables)
        self.assertEqual(self.markers(), [])
        status, tables = results["clean"]
        self.assertEqual(status[0], 0, status)
        self.assertEqual(len(tables), 6, sorted(tables))
        self.assertEqual(results["planted"], results["clean"])

    def window(self, folder):
        """Starts the window of `folder`, presses F1, waits for the help
        window, closes the program with Alt+S; returns what happened."""
        def start():
            process = subprocess.Popen([WINE, os.path.join(folder, os.path.basename(WINDOW))],
                                       cwd=folder, env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.processes.append(process)
            return process
        def restart():
            stop_all(self.processes)
            stop_prefix()
            boot_prefix(WINE)
        process, window = start_showing(start, CAPTION, restart)
        size = re.findall(r"(Width|Height): (\d+)", run("xwininfo", "-id", str(window)).stdout)
        keys(window, "F1")
        try:
            help_shown = bool(wait_for(lambda: windows_named(HELP_CAPTION), "the help window"))
        except AssertionError:
            help_shown = False  # told apart from the clean run's below
        # The help window now has Wine's focus, which X focus alone does not
        # take back: a click on the top band makes the window active again.
        run("xdotool", "mousemove", "--window", str(window), "300", "5", "click", "1")
        keys(window, "alt+s")
        try:
            status = process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            status = "still running"
            process.kill()
            process.wait()
        wait_for(lambda: not windows_named(HELP_CAPTION), "the help window to close")
        return {"size": size, "help": help_shown, "exit": status}

    def test_window_and_its_help_as_without_the_planted_libraries(self):
        clean = self.window(self.clean)
        planted = self.window(self.planted)
        self.assertEqual(self.markers(), [])
        self.assertEqual(clean, {"size": [("Width", "599"), ("Height", "270")], "help": True, "exit": 0})
        self.assertEqual(planted, clean)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
