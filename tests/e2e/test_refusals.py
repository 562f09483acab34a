"""What the system refuses, seen from the tool: a working folder where the
run may create files but not rename or delete the old tables (a folder
with the sticky bit, tables of another user) stops exportar before
anything moves, saying why; and a step that a run left half done is
finished when the tool starts, whatever the command."""
import os
import shutil
import subprocess
import sys
import unittest

from gepa_fixtures import CLI, Workspace, file_bytes, run_cli
from test_exportar import TABLES

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from half_done_step import COPIES, COPY_NAME, leave_step_half_done  # noqa: E402

TESTS = os.environ.get("TT_TESTS", os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FIRST_SCHOOL = os.path.join(TESTS, "..", "examples", "escuela-ejemplo")
SECOND_SCHOOL = os.path.join(TESTS, "data", "escuela-pequena")
NOBODY = 65534


def tables(vtemp):
    return {t: file_bytes(os.path.join(vtemp, t + ".DBF")) for t in TABLES}


class Refusals(unittest.TestCase):
    def setUp(self):
        self.ws = Workspace()

    def tearDown(self):
        self.ws.cleanup()

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("setpriv"),
                         "needs root to give the tables to one user and run the tool as another")
    def test_a_folder_that_refuses_renames_stops_the_run_before_anything_moves(self):
        self.assertEqual(run_cli("exportar", FIRST_SCHOOL, vtemp=self.ws.vtemp)[0], 0)
        before = tables(self.ws.vtemp)
        # Anyone may create files in the folder; only their owner may
        # rename or delete them, and the tables are root's.
        for folder in (os.path.dirname(self.ws.vtemp), self.ws.gepa):
            os.chmod(folder, 0o755)
        os.chmod(self.ws.vtemp, 0o1777)
        for name in os.listdir(SECOND_SCHOOL):
            shutil.copy(os.path.join(SECOND_SCHOOL, name), self.ws.gepa)
        done = subprocess.run(["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups", CLI,
                               "--vtemp", self.ws.vtemp, "exportar", self.ws.gepa],
                              capture_output=True, timeout=120, env={"PATH": os.environ["PATH"]})
        err = done.stderr.decode("utf-8").splitlines()
        self.assertEqual(done.returncode, 2, err)
        self.assertEqual(err[0], "No se puede reemplazar ASIGNOMT.DBF en %s: permiso denegado; hace falta permiso "
                                 "para modificar y borrar archivos en esa carpeta; no se ha cambiado nada." % self.ws.vtemp)
        self.assertEqual(tables(self.ws.vtemp), before)
        self.assertEqual(sorted(os.listdir(self.ws.vtemp)), sorted(t + ".DBF" for t in TABLES))

    def test_a_step_left_half_done_is_finished_when_the_tool_starts(self):
        other = os.path.join(os.path.dirname(self.ws.vtemp), "other")
        os.mkdir(other)
        self.assertEqual(run_cli("exportar", SECOND_SCHOOL, vtemp=other)[0], 0)
        self.assertEqual(run_cli("exportar", FIRST_SCHOOL, vtemp=self.ws.vtemp)[0], 0)
        first = tables(self.ws.vtemp)
        leave_step_half_done(self.ws.vtemp, other)

        status, out, _ = run_cli("copias", vtemp=self.ws.vtemp)  # no run: only a listing

        self.assertEqual(status, 0)
        self.assertTrue(out[0].startswith(COPY_NAME + "  "), out)
        self.assertEqual(tables(self.ws.vtemp), tables(other))
        self.assertEqual(tables(os.path.join(self.ws.vtemp, COPIES, COPY_NAME)), first)
        self.assertEqual(sorted(os.listdir(self.ws.vtemp)), sorted([t + ".DBF" for t in TABLES] + [COPIES]))


if __name__ == "__main__":
    unittest.main()
