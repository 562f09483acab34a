"""A table held open without sharing by another Windows program (under the
same Wine) stops exportar with the "en uso por otro programa" error, and
that table stays as it was."""
import os
import shutil
import subprocess
import tempfile
import unittest

from windows_runs import WINE, run_windows

HOLD_FILE = os.environ.get("TT_HOLD_FILE", "hold_file.exe")
SCHOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "escuela-ejemplo")


class TableInUse(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="tt-windows-lock-")
        self.gepa = os.path.join(self.root, "gepa")
        self.vtemp = os.path.join(self.root, "vtemp")
        shutil.copytree(SCHOOL, self.gepa)
        os.makedirs(self.vtemp)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def exportar(self):
        return run_windows(["--vtemp", self.vtemp, "exportar", self.gepa])

    def test_held_table_stops_the_run_and_stays_as_it_was(self):
        self.assertEqual(self.exportar()[0], 0)
        held = os.path.join(self.vtemp, "PROFT.DBF")
        with open(held, "rb") as f:
            before = f.read()
        before_names = sorted(os.listdir(self.vtemp))
        holder = subprocess.Popen([WINE, HOLD_FILE, held], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  env=dict(os.environ, WINEDEBUG="-all"))
        try:
            self.assertEqual(holder.stdout.readline().strip(), b"retenido")
            status, _, err = self.exportar()
        finally:
            holder.stdin.close()
            holder.wait(timeout=60)
        self.assertEqual(status, 2)
        self.assertTrue(any("La tabla PROFT está en uso por otro programa" in line for line in err), err)
        with open(held, "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertEqual(sorted(os.listdir(self.vtemp)), before_names)  # no temporary file left
        # Once released, the same run goes through.
        self.assertEqual(self.exportar()[0], 0)


if __name__ == "__main__":
    unittest.main()
