"""TransTalenoGEPA.exe under Wine on an X server (run under xvfb-run):
standalone, with its folder and drive lists, a screenshot, Alt+S, a run
behind each button on the example school with its message box answered;
and docked into the window of a small Win32 host program (dock_host.exe),
which checks the structure and sends the input.

Wine 8 does not draw a child window that belongs to another process, so the
docked window's picture cannot be checked here: the host checks its parent,
position and size instead, and what the keys and clicks do.

Environment: WINE, WINEPREFIX (a prefix for these tests only),
TT_WINDOW_EXE, TT_DOCK_HOST, TT_EXAMPLES, TT_BUILD (where the screenshot
goes: app-windows-standalone.png)."""
import getpass
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from processes import stop_all  # noqa: E402
from waiting import wait_for  # noqa: E402
from wine_windows import (boot_prefix, keys, run, start_showing, stop_prefix,  # noqa: E402
                          windows_named, windows_path)

WINE = os.environ["WINE"]
EXE = os.environ["TT_WINDOW_EXE"]
HOST = os.environ["TT_DOCK_HOST"]
EXAMPLES = os.environ["TT_EXAMPLES"]
BUILD = os.environ["TT_BUILD"]
CAPTION = "Exportar e importar datos entre Vestrano y GEPA"
BOX = "transTalenoGepa"
TABLES = ["ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"]


def pixel(image, x, y):
    spot = "p{%d,%d}" % (x, y)
    done = run("convert", image, "-format",
               ",".join("%[fx:int(255*" + spot + "." + c + ")]" for c in "rgb"), "info:")
    return tuple(int(v) for v in done.stdout.strip().split(","))


def near(colour, expected, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def setUpModule():
    boot_prefix(WINE)


def tearDownModule():
    stop_prefix()


class WindowUnderWine(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tt-wine-window-")
        self.program_folder = os.path.join(self.folder, "programa")
        os.mkdir(self.program_folder)
        self.exe = os.path.join(self.program_folder, "TransTalenoGEPA.exe")
        shutil.copy2(EXE, self.exe)
        self.school = os.path.join(self.folder, "escuela")
        shutil.copytree(os.path.join(EXAMPLES, "escuela-ejemplo"), self.school)
        self.vtemp = os.path.join(self.folder, "vtemp")
        os.mkdir(self.vtemp)
        self.ini = os.path.join(self.program_folder, "Vestrano.ini")
        self.env = dict(os.environ, VTEMP=windows_path(self.vtemp), WINEDEBUG="-all")
        self.processes = []

    def tearDown(self):
        stop_all(self.processes)
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, *arguments):
        process = subprocess.Popen([WINE, self.exe, *arguments], cwd=self.school, env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def standalone(self):
        """Starts the program on its own and returns it with its window."""
        return start_showing(self.start, CAPTION)

    def answer_box(self):
        """Answers the program's next message box (X input does not reach
        Wine's dialog boxes without a window manager) and returns its text."""
        done = run(WINE, HOST, "--answer", env=self.env)
        self.assertEqual(done.returncode, 0, done.stdout)
        return done.stdout.splitlines()

    def host(self, mode, action):
        done = run(WINE, HOST, windows_path(self.exe), mode, action, cwd=self.school, env=self.env)
        return done.stdout.splitlines()

    def read_ini(self):
        with open(self.ini, "rb") as f:
            return f.read()

    def test_standalone_window_lists_and_screenshot(self):
        process, window = self.standalone()
        info = run("xwininfo", "-id", str(window)).stdout
        self.assertIn("Width: 599", info)
        self.assertIn("Height: 270", info)
        shot = os.path.join(BUILD, "app-windows-standalone.png")

        def painted():
            # The top band's gradient at its top edge and the bottom band's
            # at its bottom edge, once the window has painted itself.
            run("import", "-window", str(window), shot)
            return (os.path.exists(shot) and near(pixel(shot, 150, 1), (0xFF, 0xEE, 0xDD))
                    and near(pixel(shot, 300, 268), (0xC2, 0xCD, 0xFE)))
        wait_for(painted, "the window painted")
        lists = run(WINE, HOST, "--lists", env=self.env).stdout.splitlines()
        # The school's folder: its ancestors down from the drive, itself,
        # and no subfolders.
        depth = len(windows_path(self.school).split("\\"))
        self.assertIn("folders %d" % depth, lists)
        self.assertIn("current escuela", lists)
        drives = int(next(line for line in lists if line.startswith("drives ")).split()[1])
        self.assertGreaterEqual(drives, 2)  # c: and z: at least
        keys(window, "alt+s")
        self.assertEqual(process.wait(timeout=60), 0)
        self.assertFalse(os.path.exists(self.ini), "standalone writes nothing")

    def export_and_close(self, process, window):
        """Enter on the focused export button: the run's box answered, the
        six tables written; then Alt+S ends the program."""
        keys(window, "Return")
        self.assertEqual(self.answer_box(), ["box: Proceso finalizado"])
        for table in TABLES:
            self.assertTrue(os.path.exists(os.path.join(self.vtemp, table + ".DBF")), table)
        keys(window, "alt+s")
        self.assertEqual(process.wait(timeout=60), 0)

    def test_folder_list_enters_and_leaves_a_folder_past_max_path(self):
        # Five folders of 60 characters below the school's, the school's
        # files in the deepest: past 300 characters, where Windows takes no
        # current folder unless long paths are allowed; the list goes by the
        # folder it shows.
        names = ["%d %s" % (i, "carpeta de horarios compartida " * 2)[:59] + "x" for i in range(5)]
        deep = os.path.join(self.school, *names)
        shutil.copytree(os.path.join(EXAMPLES, "escuela-ejemplo"), deep)
        self.assertGreater(len(windows_path(deep)), 300)
        process, window = self.standalone()
        depth = len(windows_path(self.school).split("\\"))

        def open_folder(name):
            """Opens the listed folder `name` and waits for the list to show
            the path down to it and its one subfolder (none in the deepest)."""
            self.assertEqual(run(WINE, HOST, "--open", name, env=self.env).stdout.splitlines(), ["opened " + name])
            level = names.index(name) + 1
            count = depth + level + (1 if level < len(names) else 0)
            wait_for(lambda: {"current " + name, "folders %d" % count} <=
                     set(run(WINE, HOST, "--lists", env=self.env).stdout.splitlines()), "the folder " + name)
        for name in names:
            open_folder(name)
        open_folder(names[1])
        self.assertEqual(run(WINE, HOST, "--open", names[4], env=self.env).returncode, 1, "no longer listed")
        for name in names[2:]:
            open_folder(name)
        # A run from the deepest folder takes its files from there.
        self.export_and_close(process, window)

    def test_runs_behind_both_buttons(self):
        # Enter on the focused export button: GEPA to Vestrano.
        process, window = self.standalone()
        self.export_and_close(process, window)

        # Vestrano's solution, then the import button (one Tab away).
        subprocess.run(["/usr/bin/python3", os.path.join(EXAMPLES, "crear_soluc.py"), self.vtemp],
                       check=True, capture_output=True)
        process, window = self.standalone()
        keys(window, "Tab", "Return")
        self.assertEqual(self.answer_box(), ["box: Proceso finalizado"])
        with open(os.path.join(self.school, "GEPA_HORARIO.TXT"), "rb") as f:
            lines = f.read().split(b"\r\n")
        # Header, 3 groups x 5 days x 6 hours, the guard duty, trailer.
        self.assertEqual(len(lines), 1 + 90 + 1 + 1 + 1)
        self.assertTrue(lines[0].startswith(b"0GEPA_HORARIO.TXT"))
        self.assertTrue(lines[92].startswith(b"9GEPA_HORARIO.TXT"))
        keys(window, "alt+s")
        self.assertEqual(process.wait(timeout=60), 0)
        self.assertFalse(os.path.exists(self.ini))

    def assert_docked(self, lines):
        self.assertEqual(lines[:4], ["parent host", "position 2,2", "client 599x270", "style child"])

    def test_docked_alt_s_closes_and_writes_0(self):
        lines = self.host("exportar", "alt-s")
        self.assert_docked(lines)
        self.assertEqual(lines[-1], "exit 0")
        self.assertEqual(self.read_ini(), b"[Transformadores]\r\nTransformado=0\r\n")

    def test_docked_finished_run_closes_and_writes_1(self):
        lines = self.host("exportar", "run")
        self.assert_docked(lines)
        self.assertEqual(lines[4:], ["box: Proceso finalizado", "exit 0"])
        self.assertEqual(self.read_ini(), b"[Transformadores]\r\nTransformado=1\r\n")
        for table in TABLES:
            self.assertTrue(os.path.exists(os.path.join(self.vtemp, table + ".DBF")), table)

    def test_docked_host_destroyed_ends_the_program_with_the_status_written(self):
        with open(self.ini, "wb") as f:
            f.write(b"[General]\r\nRuta=C:\\VTEMP\r\n")
        lines = self.host("importar", "destroy")
        self.assert_docked(lines)
        self.assertEqual(lines[-1], "exit 0")
        self.assertEqual(self.read_ini(),
                         b"[General]\r\nRuta=C:\\VTEMP\r\n[Transformadores]\r\nTransformado=0\r\n")

    def install_in_program_files(self):
        """Moves the program into a folder of its own under Program Files
        (x86) of the Wine prefix, where Windows virtualizes older programs'
        writes, and gives the place where the user's VirtualStore keeps its
        copy of Vestrano.ini."""
        name = "Vestrano " + os.path.basename(self.folder)
        drive_c = os.path.join(os.environ["WINEPREFIX"], "drive_c")
        self.program_folder = os.path.join(drive_c, "Program Files (x86)", name)
        os.mkdir(self.program_folder)
        self.addCleanup(shutil.rmtree, self.program_folder, ignore_errors=True)
        self.exe = os.path.join(self.program_folder, "TransTalenoGEPA.exe")
        shutil.copy2(EXE, self.exe)
        self.ini = os.path.join(self.program_folder, "Vestrano.ini")
        store = os.path.join(drive_c, "users", getpass.getuser(), "AppData", "Local", "VirtualStore")
        self.addCleanup(shutil.rmtree, os.path.join(store, "Program Files (x86)", name), ignore_errors=True)
        return os.path.join(store, "Program Files (x86)", name, "Vestrano.ini")

    def test_docked_under_program_files_updates_the_virtual_store_copy(self):
        copy = self.install_in_program_files()
        with open(self.ini, "wb") as f:
            f.write(b"[General]\r\nRuta=C:\\VTEMP\r\n")
        os.makedirs(os.path.dirname(copy))
        with open(copy, "wb") as f:
            f.write(b"[Transformadores]\nTransformado=1\n[Ventana]\nX=\xe1\n")
        lines = self.host("exportar", "alt-s")
        self.assert_docked(lines)
        self.assertEqual(lines[-1], "exit 0")
        with open(copy, "rb") as f:
            self.assertEqual(f.read(), b"[Transformadores]\nTransformado=0\n[Ventana]\nX=\xe1\n")
        self.assertEqual(self.read_ini(), b"[General]\r\nRuta=C:\\VTEMP\r\n")

    def test_docked_under_program_files_refused_makes_the_virtual_store_copy(self):
        copy = self.install_in_program_files()
        with open(self.ini, "wb") as f:
            f.write(b"[General]\r\nRuta=C:\\VTEMP\r\n")
        # Wine runs as the Unix user and has no Windows permissions: the
        # folder is made to refuse new files as Program Files refuses a
        # standard user (root writes anywhere but in an immutable folder).
        if os.geteuid() == 0:
            if run("chattr", "+i", self.program_folder).returncode != 0:
                self.skipTest("chattr +i is not available here")
            self.addCleanup(run, "chattr", "-i", self.program_folder)
        else:
            os.chmod(self.program_folder, 0o555)
            self.addCleanup(os.chmod, self.program_folder, 0o755)
        lines = self.host("exportar", "alt-s")
        self.assert_docked(lines)
        self.assertEqual(lines[-1], "exit 0")
        with open(copy, "rb") as f:
            self.assertEqual(f.read(), b"[General]\r\nRuta=C:\\VTEMP\r\n[Transformadores]\r\nTransformado=0\r\n")
        self.assertEqual(self.read_ini(), b"[General]\r\nRuta=C:\\VTEMP\r\n")
        self.assertEqual(sorted(os.listdir(self.program_folder)), ["TransTalenoGEPA.exe", "Vestrano.ini"])

    def test_f1_on_a_help_file_marked_as_downloaded_says_why(self):
        # Wine 8 keeps a file's alternate data stream as a file named
        # "FILE:STREAM" beside it, which its programs open as the stream.
        with open(os.path.join(self.program_folder, "GEPA.chm"), "wb") as f:
            f.write(b"ITSF")
        mark = os.path.join(self.program_folder, "GEPA.chm:Zone.Identifier")
        with open(mark, "wb") as f:
            f.write(b"[ZoneTransfer]\r\nZoneId=3\r\nHostUrl=https://example.org/t.zip\r\n")
        process, window = self.standalone()
        keys(window, "F1")
        text = "\n".join(self.answer_box())
        self.assertIn("box: No se puede abrir la ayuda: Windows marca el archivo", text)
        self.assertIn("GEPA.chm como descargado de Internet", text)
        self.assertIn("Desbloquear", text)
        with open(mark, "rb") as f:
            self.assertTrue(f.read().startswith(b"[ZoneTransfer]\r\nZoneId=3\r\n"), "the mark stays")
        keys(window, "alt+s")
        self.assertEqual(process.wait(timeout=60), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
