"""TransTalenoGEPA.exe under Wine on an X server (run under xvfb-run):
standalone, with its folder and drive lists, a screenshot, Alt+S, a run
behind each button on the example school with its message box answered;
docked into the window of a small Win32 host program (dock_host.exe),
which checks the structure and sends the input; a new user's way with the
keyboard alone, run, report and restore; what a screen reader is told of
each control (accessible_client.exe); the window at 144 dots per inch and
under a high-contrast scheme.

Wine 8 does not draw a child window that belongs to another process, so the
docked window's picture cannot be checked here: the host checks its parent,
position and size instead, and what the keys and clicks do. X keys reach
Wine's dialog boxes without a window manager only now and then, so the
keys of these tests are Wine's own input (SendInput, through dock_host
--keys), which goes where Windows would send the keyboard's.

Environment: WINE, WINEPREFIX (a prefix for these tests only),
TT_WINDOW_EXE, TT_DOCK_HOST, TT_ACCESSIBLE_CLIENT, TT_EXAMPLES, TT_BUILD
(where the screenshots go: app-windows-*.png)."""
import getpass
import os
import re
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
ACCESSIBLE_CLIENT = os.environ["TT_ACCESSIBLE_CLIENT"]
EXAMPLES = os.environ["TT_EXAMPLES"]
BUILD = os.environ["TT_BUILD"]
CAPTION = "Exportar e importar datos entre Vestrano y GEPA"
BOX = "transTalenoGepa"
TABLES = ["ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"]
WARNING = ("Aviso: Quedan menos de la mitad de los profesores que hab\u00eda en la carpeta de trabajo: "
           "\u00bfes el centro correcto?")
# A scheme of high contrast as Windows has it, light text on black, where
# Windows and Wine keep the system's colours (read when a program starts).
COLOURS_KEY = "HKCU\\Control Panel\\Colors"
HIGH_CONTRAST = {"Window": "0 0 0", "WindowText": "255 255 255", "ButtonFace": "0 0 0",
                 "ButtonText": "255 255 255", "Hilight": "0 255 255", "HilightText": "0 0 0",
                 "GrayText": "63 242 63", "WindowFrame": "255 255 255", "ButtonShadow": "128 128 128",
                 "ButtonHilight": "255 255 255"}
# The system's highlight under Wine's own colours, which marks the selected
# entry of a list that has the focus.
HIGHLIGHT = (0x30, 0x96, 0xFA)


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

    def host(self, mode, action, *answers, unaware=False):
        options = ["--unaware"] if unaware else []
        done = run(WINE, HOST, *options, windows_path(self.exe), mode, action, *answers, cwd=self.school,
                   env=self.env)
        return done.stdout.splitlines()

    def hands(self, *arguments):
        """dock_host's hands inside Wine (--keys, --box, --no-box, --menu,
        --clipboard, --colours): the lines it reports."""
        done = run(WINE, HOST, *arguments, env=self.env)
        self.assertEqual(done.returncode, 0, done.stdout)
        return done.stdout.splitlines()

    def keys(self, *chords):
        self.hands("--keys", *chords)

    def box(self):
        """The text of the program's message box, once one is open."""
        return self.hands("--box")[0][len("box: "):]

    def answer(self, *chords):
        """The open box answered with keys, and gone."""
        self.keys(*chords)
        self.hands("--no-box")

    def table(self, name):
        with open(os.path.join(self.vtemp, name + ".DBF"), "rb") as f:
            return f.read()

    def use_another_school(self):
        """The school's teachers under other codes, as another school's
        files would have them."""
        teachers = os.path.join(self.school, "gepa_prof.txt")
        with open(teachers, "rb") as f:
            text = f.read()
        with open(teachers, "wb") as f:
            f.write(text.replace(b"\n1P0", b"\n1Q0"))

    def run_standalone(self):
        """A start of the window, Enter on its export button, Enter on the
        box that says it is done; returns the program and its window."""
        process, window = self.standalone()
        # The X focus on the window as well: where an earlier test left it
        # on a window since gone, Wine's own keys were seen to go astray.
        run("xdotool", "windowfocus", "--sync", str(window))
        self.keys("Return")
        self.assertEqual(self.box(), "Proceso finalizado")
        self.answer("Return")
        return process, window

    def report_on_another_school(self):
        """A run on the example school, left with Alt+S, then one on another
        school's files: the program and its window, with the report that
        warns of it."""
        process, window = self.run_standalone()
        self.keys("alt+s")
        self.assertEqual(process.wait(timeout=60), 0)
        self.first_teachers = self.table("PROFT")
        self.use_another_school()
        return self.run_standalone()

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

    def assert_docked(self, lines, client="599x270", dpi=96):
        # At (2, 2) of the design's pixels in the host's client area.
        at = 2 * dpi // 96
        self.assertEqual(lines[:6], ["parent host", "position %d,%d" % (at, at), "client " + client,
                                     "style child", "dpi %d" % dpi, "awareness the host's"])

    def test_docked_alt_s_closes_and_writes_0(self):
        lines = self.host("exportar", "alt-s")
        self.assert_docked(lines)
        self.assertEqual(lines[-1], "exit 0")
        self.assertEqual(self.read_ini(), b"[Transformadores]\r\nTransformado=0\r\n")

    def test_docked_finished_run_closes_and_writes_1(self):
        lines = self.host("exportar", "run")
        self.assert_docked(lines)
        self.assertEqual(lines[6:], ["box: Proceso finalizado", "exit 0"])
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

    def test_keys_alone_run_read_and_restore(self):
        # The example school, then another school's teachers: Enter, and
        # Enter on each box; the report warns.
        process, window = self.report_on_another_school()
        self.picture(window, "app-windows-report.png", lambda shot: near(pixel(shot, 450, 138), HIGHLIGHT, 40))

        # The focus is on the report: Enter opens its first entry whole.
        self.keys("Return")
        text = self.box()
        self.assertTrue(text.startswith(WARNING + "  siguen en ella: 0 de 6 profesores (PROFT); revise la "
                                        "carpeta de GEPA elegida; las tablas anteriores quedan en la copia "), text)
        # Ctrl+C copies it, both paragraphs.
        self.keys("ctrl+c")
        copied = self.hands("--clipboard")[0][len("clipboard: "):]
        self.assertEqual(copied, text)
        self.answer("Return")

        # Shift+F10 opens the report's menu; Down and Enter choose its entry.
        self.keys("shift+F10")
        self.assertEqual(self.hands("--menu")[0], "menu shown")
        self.keys("Down", "Return")
        # The question waits on Cancelar: Shift+Tab to Aceptar, Enter.
        self.assertTrue(self.box().startswith("\u00bfRestaurar las tablas anteriores de la copia "))
        self.answer("shift+Tab", "Return")
        self.assertEqual(self.box(), "Proceso finalizado")
        self.answer("Return")
        self.assertEqual(self.table("PROFT"), self.first_teachers)

        # The menu key opens it too, now on the report of the restore.
        self.keys("apps")
        self.assertEqual(self.hands("--menu")[0], "menu shown")
        self.keys("Escape")
        self.keys("alt+s")
        self.assertEqual(process.wait(timeout=60), 0)

    def docked_on_another_school(self, *answers):
        """A docked run on the example school, then one on another school's
        files with the boxes answered by `answers`; the lines of the second."""
        self.assert_docked(self.host("exportar", "run"))
        self.first_teachers = self.table("PROFT")
        self.use_another_school()
        return self.host("exportar", "run-keys", *answers)

    def test_docked_warning_box_kept(self):
        # Enter on each box: "Cancelar", the default, keeps the new tables.
        lines = self.docked_on_another_school("Return", "Return")
        self.assert_docked(lines)
        self.assertEqual(lines[6], "box: Proceso finalizado")
        self.assertTrue(lines[7].startswith("box: El proceso ha terminado con avisos que conviene revisar:  "
                                            + WARNING + " siguen en ella: 0 de 6 profesores"), lines[7])
        self.assertIn("  \u00bfRestaurar ahora las tablas anteriores de la copia ", lines[7])
        self.assertTrue(lines[7].endswith("? Aceptar las vuelve a poner; Cancelar deja las nuevas."), lines[7])
        self.assertEqual(lines[8:], ["exit 0"])
        self.assertEqual(self.read_ini(), b"[Transformadores]\r\nTransformado=1\r\n")
        self.assertNotEqual(self.table("PROFT"), self.first_teachers)

    def test_docked_warning_box_restores(self):
        # The box left to the test: its picture, then Shift+Tab to "Aceptar"
        # and Enter; then Enter on the box of the restore.
        self.assert_docked(self.host("exportar", "run"))
        self.first_teachers = self.table("PROFT")
        self.use_another_school()
        host = subprocess.Popen([WINE, HOST, windows_path(self.exe), "exportar", "run-keys", "Return", "-", "Return"],
                                cwd=self.school, env=self.env, stdout=subprocess.PIPE, text=True)
        self.processes.append(host)
        lines = []
        while not (lines and lines[-1].startswith("box: El proceso ha terminado con avisos")):
            line = host.stdout.readline()
            self.assertTrue(line, "the host ended before the box: %s" % lines)
            lines.append(line.rstrip("\n"))
        box = wait_for(lambda: windows_named(BOX), "the box on the screen")[0]
        shot = os.path.join(BUILD, "app-windows-embedded-warning.png")
        wait_for(lambda: run("import", "-window", str(box), shot).returncode == 0, "the box's picture")
        self.answer("shift+Tab", "Return")
        lines += host.stdout.read().splitlines()
        self.assertEqual(lines[6], "box: Proceso finalizado")
        self.assertEqual(lines[8:], ["box: Proceso finalizado", "exit 0"])
        # Back as Vestrano had them: for Vestrano, no run came to its end.
        self.assertEqual(self.read_ini(), b"[Transformadores]\r\nTransformado=0\r\n")
        self.assertEqual(self.table("PROFT"), self.first_teachers)

    def test_what_a_screen_reader_is_told(self):
        process, window = self.standalone()
        done = run(WINE, ACCESSIBLE_CLIENT, env=self.env)
        self.assertEqual(done.returncode, 0, done.stdout)
        described = done.stdout.splitlines()
        with open(os.path.join(BUILD, "app-windows-accessible-names.txt"), "w") as f:
            f.write(done.stdout)
        push_button, client, listing, combo_box = 43, 10, 33, 46
        self.assertEqual([line.split("|")[:3] for line in described], [
            ["TransTalenoGEPA", CAPTION, str(client)],
            ["Button", "Aceptar: Transformar datos desde GEPA hacia Vestrano", str(push_button)],
            ["Button", "Aceptar: Transformar datos desde Vestrano hacia GEPA", str(push_button)],
            ["Button", "Salir", str(push_button)],
            ["ListBox", "Carpeta en la que se encuentran los Ficheros TXT de GEPA", str(listing)],
            ["ComboBox", "Unidad", str(combo_box)],
            ["Button", "F1 AYUDA: \u00edndice de la ayuda", str(push_button)],
            ["ListBox", "Informe del proceso", str(listing)],
        ])
        self.assertEqual(described[3].split("|")[5], "Alt+S")
        self.assertEqual(described[7].split("|")[4],
                         "Intro o doble clic: la l\u00ednea entera en un cuadro. May\u00fas+F10 o la tecla de "
                         "men\u00fa: restaurar las tablas anteriores.")
        self.keys("alt+s")
        self.assertEqual(process.wait(timeout=60), 0)

    def set_dpi(self, dpi):
        """The system's dots per inch, which Wine's server reads when it
        starts: it is started again."""
        done = run(WINE, "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                   "/d", str(dpi), "/f", env=self.env)
        self.assertEqual(done.returncode, 0, done.stderr)
        stop_prefix()
        run("wineserver", "-w", env=self.env)
        boot_prefix(WINE)

    def test_at_144_dots_per_inch(self):
        self.set_dpi(144)
        self.addCleanup(self.set_dpi, 96)
        process, window = self.report_on_another_school()
        info = run("xwininfo", "-id", str(window)).stdout
        self.assertIn("Width: 899", info)
        self.assertIn("Height: 405", info)
        # The bottom band's gradient reaches the bottom edge of the larger
        # window; the report, one and a half times as far in, has its
        # selected entry.
        self.picture(window, "app-windows-144dpi.png", lambda shot: near(pixel(shot, 450, 403), (0xC2, 0xCD, 0xFE))
                     and near(pixel(shot, 675, 207), HIGHLIGHT, 40))
        self.keys("alt+s")
        self.assertEqual(process.wait(timeout=60), 0)
        # Docked, the window takes the awareness of its host: scaled in one
        # aware of DPI; in one that is not, as Vestrano, Windows would make
        # it 599 x 270 at 96 dots per inch and scale the two together,
        # which Wine 8 does not do (it gives every window the system's).
        self.assert_docked(self.host("exportar", "alt-s"), client="899x405", dpi=144)
        unaware = self.host("exportar", "alt-s", unaware=True)
        self.assertEqual([unaware[i] for i in (0, 3, 5)], ["parent host", "style child", "awareness the host's"])

    def set_colours(self, colours):
        """The system's colours by name ("R G B", or None for none set);
        returns those they replace."""
        before = {}
        for name, value in colours.items():
            found = run(WINE, "reg", "query", COLOURS_KEY, "/v", name, env=self.env).stdout
            m = re.search(r"REG_SZ\s+(\d+ \d+ \d+)", found)
            before[name] = m.group(1) if m else None
            if value is None:
                run(WINE, "reg", "delete", COLOURS_KEY, "/v", name, "/f", env=self.env)
            else:
                done = run(WINE, "reg", "add", COLOURS_KEY, "/v", name, "/t", "REG_SZ", "/d", value, "/f",
                           env=self.env)
                self.assertEqual(done.returncode, 0, done.stderr)
        return before

    def picture(self, window, name, shows):
        """A screenshot of the window in the build folder, once it `shows`
        what is expected of it (the window paints a moment after a change)."""
        shot = os.path.join(BUILD, name)

        def taken():
            run("import", "-window", str(window), shot)
            return os.path.exists(shot) and shows(shot)
        wait_for(taken, name)
        return shot

    def test_high_contrast(self):
        self.addCleanup(self.set_colours, self.set_colours(HIGH_CONTRAST))
        process, window = self.report_on_another_school()
        # The panels in the scheme's window colour, no gradient, at both
        # bands' edges; the folder list's background too; the report's
        # selected entry in the scheme's highlight.
        self.picture(window, "app-windows-high-contrast.png", lambda shot: all(
            near(pixel(shot, x, y), colour)
            for x, y, colour in ((150, 1, (0, 0, 0)), (150, 99, (0, 0, 0)), (300, 268, (0, 0, 0)),
                                 (100, 175, (0, 0, 0)), (450, 138, (0, 255, 255)))))
        self.keys("alt+s")
        self.assertEqual(process.wait(timeout=60), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
