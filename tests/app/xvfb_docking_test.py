"""The window on a real X server: standalone, docked into a foreign
top-level window by its id, and left behind when that window goes away;
and a new user's way with the keyboard alone: a run, a report line read
whole (copied from its box with Ctrl+C), the restore through the menu keys.

Run under xvfb-run: argv = program, foreign window helper, build folder,
examples folder. Screenshots of the standalone and of the docked window go
to the build folder (app-standalone.png, app-docked.png)."""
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

PROGRAM, FOREIGN, BUILD, EXAMPLES = sys.argv[1:5]
CAPTION = "Exportar e importar datos entre Vestrano y GEPA"
BOX = "transTalenoGepa"
STATUS_0 = b"[Transformadores]\r\nTransformado=0\r\n"


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=30)


def windows_named(caption):
    done = run("xdotool", "search", "--name", "^" + re.escape(caption) + "$")
    return [int(w) for w in done.stdout.split()]


def children(parent):
    """(id, name, geometry) of each direct child in `xwininfo -tree`."""
    done = run("xwininfo", "-tree", "-id", hex(parent))
    found = []
    for line in done.stdout.splitlines():
        m = re.match(r'^\s{5}(0x[0-9a-f]+) (?:"([^"]*)"|\(has no name\)).*?(\d+x\d+\+-?\d+\+-?\d+)', line)
        if m:
            found.append((int(m.group(1), 16), m.group(2) or "", m.group(3)))
    return found


def viewable(window):
    return "Map State: IsViewable" in run("xwininfo", "-id", str(window)).stdout


def focused(window):
    done = run("xdotool", "getwindowfocus")
    return done.returncode == 0 and done.stdout.strip() == str(window)


def painted(window, path):
    """Takes a screenshot of the window into `path` once it shows more than a
    few colours, that is once the window has painted its gradients."""
    def shot():
        run("import", "-window", str(window), path)
        colours = run("identify", "-format", "%k", path).stdout.strip()
        return colours.isdigit() and int(colours) > 16
    wait_for(shot, "the window painted")


def popups():
    """The override-redirect windows on the screen (menus, tooltips)."""
    found = []
    for line in run("xwininfo", "-root", "-children").stdout.splitlines():
        m = re.match(r"^\s+(0x[0-9a-f]+) ", line)
        if m:
            info = run("xwininfo", "-id", m.group(1)).stdout
            if "Override Redirect State: yes" in info and "Map State: IsViewable" in info:
                found.append(int(m.group(1), 16))
    return found


def keys_to(window, *names):
    """The keys to the window once it is mapped and holds the focus."""
    wait_for(lambda: viewable(window), "the window mapped")

    def focus():
        run("xdotool", "windowfocus", "--sync", str(window))
        return focused(window)
    wait_for(focus, "the window focused")
    run("xdotool", "key", "--clearmodifiers", *names)


def press_alt_s(window, program):
    """Alt+S on the window once it is mapped and holds the focus, again until
    the program has ended (a key pressed while the window was not yet ready
    for it is lost)."""
    wait_for(lambda: viewable(window), "the window mapped")

    def pressed_and_ended():
        run("xdotool", "windowfocus", "--sync", str(window))
        if not focused(window):
            return False
        run("xdotool", "key", "--clearmodifiers", "alt+s")
        try:
            program.wait(timeout=2)
        except subprocess.TimeoutExpired:
            return False
        return True
    wait_for(pressed_and_ended, "the program ended by Alt+S", timeout=60)


class XvfbDockingTest(unittest.TestCase):
    def setUp(self):
        # The program runs from a folder of its own: Vestrano.ini lands there.
        self.folder = tempfile.mkdtemp(prefix="tt-xvfb-")
        self.program = os.path.join(self.folder, "TransTalenoGEPA")
        shutil.copy2(PROGRAM, self.program)
        self.ini = os.path.join(self.folder, "Vestrano.ini")
        self.processes = []
        self.env = dict(os.environ, VTEMP=os.path.join(self.folder, "vtemp"))
        self.env.pop("QT_QPA_PLATFORM", None)
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan_suppressions.txt")
        self.env["LSAN_OPTIONS"] = ":".join(
            filter(None, [os.environ.get("LSAN_OPTIONS"), "suppressions=" + suppressions]))

    def tearDown(self):
        stop_all(self.processes)
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, *command, cwd=None, **kwargs):
        process = subprocess.Popen(list(command), cwd=cwd or self.folder, env=self.env, **kwargs)
        self.processes.append(process)
        return process

    def start_foreign(self):
        foreign = self.start(FOREIGN, stdout=subprocess.PIPE, text=True)
        handle = int(foreign.stdout.readline(), 16)
        wait_for(lambda: run("xwininfo", "-id", hex(handle)).returncode == 0, "the foreign window")
        return foreign, handle

    def docked_child(self, handle):
        def find():
            for child, name, geometry in children(handle):
                if name == CAPTION:
                    return child, geometry
            return None
        return wait_for(find, "the docked window")

    def read_ini(self):
        with open(self.ini, "rb") as f:
            return f.read()

    def test_standalone_window(self):
        program = self.start(self.program)
        window = wait_for(lambda: windows_named(CAPTION), "the window")[0]
        wait_for(lambda: viewable(window), "the window mapped")
        info = run("xwininfo", "-id", str(window)).stdout
        self.assertIn("Width: 599", info)
        self.assertIn("Height: 270", info)
        painted(window, os.path.join(BUILD, "app-standalone.png"))
        press_alt_s(window, program)
        self.assertEqual(program.wait(timeout=20), 0)
        self.assertFalse(os.path.exists(self.ini), "standalone writes nothing")

    def test_docked_into_the_foreign_window(self):
        foreign, handle = self.start_foreign()
        program = self.start(self.program, "importar", "%X" % handle)
        child, geometry = self.docked_child(handle)
        self.assertEqual(geometry, "599x270+2+2")
        # Frameless: no window manager decorations asked for.
        hints = run("xprop", "-id", str(child), "_MOTIF_WM_HINTS").stdout
        self.assertRegex(hints, r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x2, 0x[0-9a-f]+, 0x0")
        wait_for(lambda: viewable(child), "the docked window mapped")
        painted(handle, os.path.join(BUILD, "app-docked.png"))
        press_alt_s(child, program)
        self.assertEqual(program.wait(timeout=20), 0)
        self.assertEqual(self.read_ini(), STATUS_0)
        self.assertIsNone(foreign.poll(), "the foreign window stays")

    def test_foreign_window_gone(self):
        foreign, handle = self.start_foreign()
        program = self.start(self.program, "exportar", "%08x" % handle)
        self.docked_child(handle)
        foreign.kill()
        foreign.wait()
        self.assertEqual(program.wait(timeout=20), 0)
        self.assertEqual(self.read_ini(), STATUS_0)

    def test_handle_that_names_no_window(self):
        program = self.start(self.program, "importar", "7FFFFFF0")
        window = wait_for(lambda: windows_named(CAPTION), "the window")[0]
        wait_for(lambda: viewable(window), "the window mapped")
        info = run("xwininfo", "-id", str(window)).stdout
        self.assertIn("Absolute upper-left X:  2", info)
        press_alt_s(window, program)
        self.assertEqual(program.wait(timeout=20), 0)
        self.assertEqual(self.read_ini(), STATUS_0)

    def box(self):
        """The program's message box, once one shows."""
        return wait_for(lambda: [w for w in windows_named(BOX) if viewable(w)], "a message box")[0]

    def answer(self, box, *names):
        keys_to(box, *names)
        wait_for(lambda: not viewable(box), "the box closed")

    def table(self, name):
        with open(os.path.join(self.env["VTEMP"], name + ".DBF"), "rb") as f:
            return f.read()

    def test_keys_alone_run_read_and_restore(self):
        school = os.path.join(self.folder, "escuela")
        shutil.copytree(os.path.join(EXAMPLES, "escuela-ejemplo"), school)
        os.mkdir(self.env["VTEMP"])

        # Enter on the export button, which holds the focus; Enter on the box.
        program = self.start(self.program, cwd=school)
        window = wait_for(lambda: windows_named(CAPTION), "the window")[0]
        keys_to(window, "Return")
        self.answer(self.box(), "Return")
        press_alt_s(window, program)
        first = self.table("PROFT")

        # Another school's teachers: the run warns, and keeps the tables
        # it replaced in a copy.
        teachers = os.path.join(school, "gepa_prof.txt")
        with open(teachers, "rb") as f:
            text = f.read()
        with open(teachers, "wb") as f:
            f.write(text.replace(b"\n1P0", b"\n1Q0"))
        program = self.start(self.program, cwd=school)
        window = wait_for(lambda: windows_named(CAPTION), "the window")[0]
        keys_to(window, "Return")
        self.answer(self.box(), "Return")

        # The focus is on the report: Enter opens its first entry whole, and
        # Ctrl+C in the box copies its text.
        keys_to(window, "Return")
        box = self.box()
        keys_to(box, "ctrl+c")
        copied = wait_for(lambda: run("xclip", "-o", "-selection", "clipboard").stdout, "the copied text")
        self.assertEqual(copied.split("\n\n")[0],
                         "Aviso: Quedan menos de la mitad de los profesores que hab\u00eda en la carpeta de "
                         "trabajo: \u00bfes el centro correcto?")
        self.assertTrue(copied.split("\n\n")[1].startswith(
            "siguen en ella: 0 de 6 profesores (PROFT); revise la carpeta de GEPA elegida; las tablas "
            "anteriores quedan en la copia "), copied)
        self.answer(box, "Return")

        # Shift+F10 opens the report's menu; Down and Enter choose its entry;
        # the question waits on Cancelar: Shift+Tab to Aceptar, Enter.
        keys_to(window, "shift+F10")
        wait_for(popups, "the menu")
        run("xdotool", "key", "--clearmodifiers", "Down", "Return")
        self.answer(self.box(), "shift+Tab", "Return")
        self.answer(self.box(), "Return")  # Proceso finalizado
        self.assertEqual(self.table("PROFT"), first)
        press_alt_s(window, program)
        self.assertEqual(program.wait(timeout=20), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
