"""A GEPA folder far past MAX_PATH (more than 300 characters), as OneDrive
and deep shared folders make them: exportar reads it, given as a full path
and as a relative one; importar writes its GEPA_HORARIO.TXT there, and a
second importar keeps the schedule it replaced in a copy deeper still,
which restaurar puts back; the tables are byte for byte those of a run
from a short folder.

Wine does not hold paths to MAX_PATH as Windows does, so a run would go
through under Wine with or without the "\\\\?\\" form. Windows enforces the
limit where a program's path becomes the system's own name for the file
(RtlDosPathNameToNtPathName_U, under every file call); Wine traces that
very place (WINEDEBUG=trace+file), and the trace is read here: every path
of kLongPathLength (248) characters or more that reached it must be in the
"\\\\?\\" form, which Windows takes at any length.

Environment: WINE, WINEPREFIX, TT_WINDOWS_CLI."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from wine_windows import windows_path  # noqa: E402

WINE = os.environ.get("WINE", "wine")
CLI = os.environ.get("TT_WINDOWS_CLI", "transtaleno-cli.exe")
TOP = os.path.abspath(os.path.join(HERE, "..", ".."))
SCHOOL = os.path.join(TOP, "examples", "escuela-ejemplo")
TABLES = ["ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"]
LONG_PATH = 248

# One path handed to the system's name conversion: the text as Wine's trace
# writes it (escaped, cut short after some 290 characters with "...").
CONVERTED = re.compile(r'^[0-9a-f]+:trace:file:RtlDosPathNameToNtPathName_U_WithStatus \(L"((?:[^"\\]|\\.)*)"(\.\.\.)?')


def unescaped(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "r": "\r", "t": "\t"}.get(m.group(1), m.group(1)), text)


def paths_converted(trace):
    """(path, cut short) of each path that the run handed to the system."""
    found = []
    for line in trace.splitlines():
        match = CONVERTED.match(line)
        if match:
            found.append((unescaped(match.group(1)), bool(match.group(2))))
    return found


def masked_table(path):
    """A table's bytes without the date of its last update (bytes 1 to 3)."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    data[1:4] = b"\0\0\0"
    return bytes(data)


class LongGepaFolder(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="tt-windows-largo-")
        # Five folders of 60 characters each: the GEPA folder is past 300
        # characters however short the temporary folder is.
        self.relative = os.path.join(*["%02d %s" % (i, "carpeta de horarios compartida " * 2)[:59] + "x" for i in range(5)],
                                     "gepa")
        self.gepa = os.path.join(self.root, self.relative)
        shutil.copytree(SCHOOL, self.gepa)
        self.vtemp = os.path.join(self.root, "vtemp")
        os.makedirs(self.vtemp)
        self.assertGreater(len(windows_path(self.gepa)), 300)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def run_traced(self, *arguments):
        """The tool's run with Wine's file trace: (status, the program's own
        error lines, the paths it handed to the system)."""
        env = dict(os.environ, WINEDEBUG="-all,trace+file", LC_ALL="es_ES.UTF-8")
        env.pop("VTEMP", None)
        done = subprocess.run([WINE, CLI, "--vtemp", windows_path(self.vtemp), *arguments], capture_output=True,
                              stdin=subprocess.DEVNULL, env=env, cwd=self.root, timeout=300)
        trace = done.stderr.decode("utf-8", "replace")
        own = [line for line in trace.splitlines() if not re.match(r"^[0-9a-f]+:(trace|fixme|err|warn):", line)]
        return done.returncode, own, paths_converted(trace)

    def assert_long_paths_verbatim(self, converted):
        long_ones = [(path, cut) for path, cut in converted if cut or len(path) >= LONG_PATH]
        self.assertTrue(long_ones, "the run handed the long folder's paths to the system")
        self.assertEqual([path for path, _ in long_ones if not path.startswith("\\\\?\\")], [])

    def test_exportar_and_importar_in_a_folder_past_max_path(self):
        for gepa in (windows_path(self.gepa), self.relative.replace("/", "\\")):
            with self.subTest(gepa=gepa):
                status, errors, converted = self.run_traced("exportar", gepa)
                self.assertEqual((status, errors[-1:]), (0, ["Proceso finalizado"]), errors)
                self.assert_long_paths_verbatim(converted)

        subprocess.run([sys.executable, os.path.join(TOP, "examples", "crear_soluc.py"), self.vtemp],
                       check=True, capture_output=True)
        horario = os.path.join(self.gepa, "GEPA_HORARIO.TXT")
        for run in (1, 2):
            with self.subTest(importar=run):
                status, errors, converted = self.run_traced("importar", windows_path(self.gepa))
                self.assertEqual((status, errors[-1:]), (0, ["Proceso finalizado"]), errors)
                self.assert_long_paths_verbatim(converted)
                self.assertTrue(os.path.isfile(horario))
            # A schedule that differs, for the second run to keep in a copy.
            with open(horario, "wb") as f:
                f.write(b"anterior\r\n")

        # The copy, deeper still, lists and restores.
        copies = os.path.join(self.gepa, "copias-transTalenoGepa")
        self.assertEqual(len(os.listdir(copies)), 1, "the second importar kept the schedule it replaced")
        copy = os.path.join(copies, os.listdir(copies)[0])
        status, errors, converted = self.run_traced("restaurar", windows_path(copy))
        self.assertEqual(status, 0, errors)
        self.assert_long_paths_verbatim(converted)
        with open(horario, "rb") as f:
            self.assertEqual(f.read(), b"anterior\r\n")

    def test_tables_as_from_a_short_folder(self):
        status, errors, _ = self.run_traced("exportar", windows_path(self.gepa))
        self.assertEqual(status, 0, errors)
        long_tables = {t: masked_table(os.path.join(self.vtemp, t + ".DBF")) for t in TABLES}
        shutil.rmtree(self.vtemp)
        os.makedirs(self.vtemp)
        short = os.path.join(self.root, "corta")
        shutil.copytree(SCHOOL, short)
        status, errors, _ = self.run_traced("exportar", windows_path(short))
        self.assertEqual(status, 0, errors)
        self.assertEqual({t: masked_table(os.path.join(self.vtemp, t + ".DBF")) for t in TABLES}, long_tables)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
