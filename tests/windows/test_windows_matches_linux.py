"""The Windows tool, run under Wine, against the Linux tool: the same six
tables from the GEPA files, the same GEPA_HORARIO.TXT from a SOLUC, the
same messages and exit statuses; in a plain folder and in one whose name
has accents, and twice over the same working folder."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import dbfread

from windows_runs import LINUX_CLI, run_linux, run_windows

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from soluc_writer import write_dbf_soluc  # noqa: E402

TOP = os.path.abspath(os.path.join(HERE, "..", ".."))
SCHOOLS = {
    "escuela-pequena": os.path.abspath(os.path.join(TOP, "..", "shared", "samples", "escuela-pequena")),
    "escuela-ejemplo": os.path.join(TOP, "examples", "escuela-ejemplo"),
}
TABLES = ["ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"]
FOLDER_NAMES = ["plain", "a\u00f1o 2026 \u20ac"]


def masked_table(path):
    """The bytes of a table with the date of its last update (bytes 1 to 3)
    blanked: two runs on either side of midnight differ there."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    data[1:4] = b"\0\0\0"
    return bytes(data)


def masked_horario(path):
    """GEPA_HORARIO.TXT with the minute of its header and trailer blanked."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    for i in (0, -2):
        lines[i] = lines[i][:59] + b"#" * 12 + lines[i][71:]
    return b"\r\n".join(lines)


def soluc_from_tables(vtemp, path):
    """A SOLUC for a converted school: every teacher, group, subject and room
    of its tables, spread over its days and hours."""
    def codes(table, field):
        return [r[field] for r in dbfread.DBF(os.path.join(vtemp, table + ".DBF"), encoding="cp1252")]
    teachers = codes("PROFT", "ABREV")
    groups = codes("GRUPOST", "ABREV")
    subjects = codes("ASIGNOMT", "COD")
    rooms = codes("AULAT", "ABREV")
    count = max(len(teachers), len(groups), len(subjects), len(rooms))
    entries = []
    for i in range(count):
        entries.append((1 + i % 5, 1 + (i // 5) % 6, teachers[i % len(teachers)][:10],
                        groups[i % len(groups)][:10], "", subjects[i % len(subjects)][:10],
                        rooms[i % len(rooms)][:10]))
    entries.append((0, 1, teachers[0][:10], groups[0][:10], "", subjects[0][:10], rooms[0][:10]))
    write_dbf_soluc(path, entries)


def example_soluc(vtemp, path):
    subprocess.run([sys.executable, os.path.join(TOP, "examples", "crear_soluc.py"), vtemp],
                   check=True, capture_output=True)


class Side:
    """One system's copy of a school: its GEPA folder and working folder."""

    def __init__(self, root, school, run):
        self.gepa = os.path.join(root, "gepa")
        self.vtemp = os.path.join(root, "vtemp")
        shutil.copytree(school, self.gepa)
        os.makedirs(self.vtemp)
        self.run = run

    def command(self, order):
        return self.run(["--vtemp", self.vtemp, order, self.gepa])


@unittest.skipUnless(LINUX_CLI, "the Linux tool to compare with was not given (TT_LINUX_CLI)")
class WindowsMatchesLinux(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="tt-windows-")

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def sides(self, school, folder_name):
        base = os.path.join(self.root, folder_name, school)
        return (Side(os.path.join(base, "linux"), SCHOOLS[school], run_linux),
                Side(os.path.join(base, "windows"), SCHOOLS[school], run_windows))

    def assert_same_run(self, linux, windows, order, what):
        expected = linux.command(order)
        got = windows.command(order)
        self.assertEqual(got, expected, what)
        self.assertEqual(sorted(os.listdir(windows.vtemp)), sorted(os.listdir(linux.vtemp)), what)
        self.assertEqual(sorted(os.listdir(windows.gepa)), sorted(os.listdir(linux.gepa)), what)
        return expected

    def check_school(self, school, make_soluc):
        if not os.path.isdir(SCHOOLS[school]):
            self.skipTest(school + " is not present")
        for folder_name in FOLDER_NAMES:
            linux, windows = self.sides(school, folder_name)
            for run in (1, 2):
                what = "%s in %s, exportar run %d" % (school, folder_name, run)
                status, _, _ = self.assert_same_run(linux, windows, "exportar", what)
                self.assertEqual(status, 0, what)
                for table in TABLES:
                    self.assertEqual(masked_table(os.path.join(windows.vtemp, table + ".DBF")),
                                     masked_table(os.path.join(linux.vtemp, table + ".DBF")), what + ": " + table)
            make_soluc(linux.vtemp, os.path.join(linux.vtemp, "SOLUC.DBF"))
            shutil.copyfile(os.path.join(linux.vtemp, "SOLUC.DBF"), os.path.join(windows.vtemp, "SOLUC.DBF"))
            for run in (1, 2):
                what = "%s in %s, importar run %d" % (school, folder_name, run)
                status, _, _ = self.assert_same_run(linux, windows, "importar", what)
                self.assertEqual(status, 0, what)
                self.assertEqual(masked_horario(os.path.join(windows.gepa, "GEPA_HORARIO.TXT")),
                                 masked_horario(os.path.join(linux.gepa, "GEPA_HORARIO.TXT")), what)

    def test_sample_school(self):
        self.check_school("escuela-pequena", soluc_from_tables)

    def test_example_school(self):
        self.check_school("escuela-ejemplo", example_soluc)

    def test_failures_give_the_same_messages(self):
        """Runs that stop or miss files: relative folders, so that the paths
        in the messages read the same but for the separator."""
        cases = [
            ("a required GEPA file missing", "exportar", lambda side: os.remove(os.path.join(side.gepa, "gepa_prof.txt"))),
            ("GEPA folder missing", "exportar", lambda side: shutil.rmtree(side.gepa)),
            ("working folder missing", "exportar", lambda side: shutil.rmtree(side.vtemp)),
            ("no SOLUC", "importar", lambda side: None),
            ("no tables", "importar", lambda side: None),
        ]
        for what, order, breakIt in cases:
            linux, windows = self.sides("escuela-ejemplo", what.replace(" ", "_"))
            if what == "no SOLUC":
                for side in (linux, windows):
                    self.assertEqual(side.command("exportar")[0], 0)
            for side in (linux, windows):
                breakIt(side)
            results = []
            for side in (linux, windows):
                relative = os.path.dirname(side.gepa)
                status, out, err = side.run(["--vtemp", "vtemp", order, "gepa"], cwd=relative)
                results.append((status, out, [line.replace("\\", "/") for line in err]))
            self.assertEqual(results[1], results[0], what)
            self.assertNotEqual(results[0][0], 0, what)


if __name__ == "__main__":
    unittest.main()
