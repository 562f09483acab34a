"""The whole-set guarantees and the copies with the Windows tool under Wine:
kill -9 of the Wine process at random moments of exportar and restaurar
(the kill loop of bench/fault_loop.py), a step killed halfway finished by
the next .exe run, two .exe runs at once on one folder, and copies and
restaurar as on Linux."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from windows_runs import WINDOWS_CLI, WINE, LINUX_CLI, run_windows, _environment

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from half_done_step import COPY_NAME, leave_step_half_done  # noqa: E402
from waiting import wait_for  # noqa: E402

FIRST_SCHOOL = os.path.join(TOP, "examples", "escuela-ejemplo")
SECOND_SCHOOL = os.path.join(TOP, "tests", "data", "escuela-pequena")
TABLES = ["ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"]
COPIES = "copias-transTalenoGepa"
# The generators of the Linux build, beside its tool.
LINUX_BUILD = os.path.dirname(os.path.dirname(LINUX_CLI)) if LINUX_CLI else ""
GENERATE_SCHOOL = os.path.join(LINUX_BUILD, "bench", "generate_school")
GENERATE_SOLUC = os.path.join(LINUX_BUILD, "bench", "generate_soluc")
# Kills of exportar and of restaurar; the loop checks every one.
KILLS = {"exportar": 30, "restaurar": 10}


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def tables(folder):
    return {t: file_bytes(os.path.join(folder, t + ".DBF")) for t in TABLES}


def copy_names(folder):
    path = os.path.join(folder, COPIES)
    return sorted(os.listdir(path)) if os.path.isdir(path) else []


def temporaries(folder):
    return [n for n in os.listdir(folder) if n.startswith(".") and ".tmp" in n]


class WindowsCopies(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="tt-windows-copies-")
        self.vtemp = os.path.join(self.root, "vtemp")
        os.mkdir(self.vtemp)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def exe(self, *args):
        return run_windows(["--vtemp", self.vtemp] + list(args))

    def exportar(self, school):
        status, _, err = self.exe("exportar", school)
        self.assertEqual(status, 0, err)

    def test_copies_and_restaurar_as_on_linux(self):
        self.exportar(FIRST_SCHOOL)
        first = tables(self.vtemp)
        self.exportar(SECOND_SCHOOL)
        second = tables(self.vtemp)
        [copy] = copy_names(self.vtemp)
        self.assertEqual(tables(os.path.join(self.vtemp, COPIES, copy)), first)
        status, out, _ = self.exe("copias")
        self.assertEqual(status, 0)
        self.assertTrue(out[0].startswith(copy + "  "), out)

        self.assertEqual(self.exe("restaurar")[0], 0)
        self.assertEqual(tables(self.vtemp), first)
        self.assertEqual(self.exe("restaurar")[0], 0)
        self.assertEqual(tables(self.vtemp), second)
        self.assertEqual(sorted(os.listdir(self.vtemp)), sorted([t + ".DBF" for t in TABLES] + [COPIES]))

        [copy] = copy_names(self.vtemp)
        os.truncate(os.path.join(self.vtemp, COPIES, copy, "ASIGT.DBF"), 100)
        status, out, err = self.exe("restaurar")
        self.assertEqual((status, out), (2, []))
        self.assertTrue(err[0].startswith("La copia %s está incompleta o dañada" % copy), err)
        self.assertEqual(tables(self.vtemp), second)

    def test_a_step_killed_halfway_is_finished_by_the_next_exe_run(self):
        self.exportar(FIRST_SCHOOL)
        first = tables(self.vtemp)
        other = os.path.join(self.root, "other")
        os.mkdir(other)
        self.assertEqual(run_windows(["--vtemp", other, "exportar", SECOND_SCHOOL])[0], 0)
        second = tables(other)
        leave_step_half_done(self.vtemp, other)

        gepa = os.path.join(self.root, "gepa")  # importar: it holds the working folder first, then fails
        os.mkdir(gepa)
        self.assertEqual(self.exe("importar", gepa)[0], 2)

        self.assertEqual(tables(self.vtemp), second)
        self.assertEqual(copy_names(self.vtemp), [COPY_NAME])
        self.assertEqual(tables(os.path.join(self.vtemp, COPIES, COPY_NAME)), first)
        self.assertEqual(sorted(os.listdir(self.vtemp)), sorted([t + ".DBF" for t in TABLES] + [COPIES]))

    @unittest.skipUnless(os.path.exists(GENERATE_SCHOOL), "the Linux build's generators were not found")
    def test_a_second_exe_run_on_the_same_folder_is_refused(self):
        large = os.path.join(self.root, "grande")
        os.mkdir(large)
        subprocess.run([GENERATE_SCHOOL, large, "1"], check=True, capture_output=True)
        self.exportar(FIRST_SCHOOL)
        before = tables(self.vtemp)
        first = subprocess.Popen([WINE, WINDOWS_CLI, "--vtemp", self.vtemp, "exportar", large],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                 env=_environment())
        try:
            wait_for(lambda: temporaries(self.vtemp) or first.poll() is not None, "the first run to start",
                     every=0.005)
            self.assertIsNone(first.poll(), "the first run ended too soon")
            first.send_signal(signal.SIGSTOP)
            for command in ["exportar", "importar", "restaurar"]:
                with self.subTest(command=command):
                    args = [command] if command == "restaurar" else [command, SECOND_SCHOOL]
                    status, out, err = self.exe(*args)
                    self.assertEqual((status, out), (2, []))
                    self.assertIn("está en uso por otro proceso de transTalenoGepa", err[0])
            self.assertEqual(tables(self.vtemp), before)
        finally:
            first.send_signal(signal.SIGCONT)
        _, err = first.communicate(timeout=300)
        self.assertEqual(first.returncode, 0, err)

    @unittest.skipUnless(os.path.exists(GENERATE_SCHOOL), "the Linux build's generators were not found")
    def test_kill_loop(self):
        """bench/fault_loop.py on the .exe: kill -9 at random moments."""
        env = dict(os.environ, FASES=",".join("%s:%d" % kv for kv in KILLS.items()), SEMILLA="21")
        start = time.monotonic()
        done = subprocess.run([sys.executable, os.path.join(TOP, "bench", "fault_loop.py"), "--wine", WINE,
                               WINDOWS_CLI, GENERATE_SCHOOL, GENERATE_SOLUC], capture_output=True, text=True,
                              env=env, timeout=1800)
        print(done.stdout, "(%.0f s)" % (time.monotonic() - start), file=sys.stderr)
        self.assertEqual(done.returncode, 0, done.stdout[-3000:] + done.stderr[-3000:])
        self.assertIn("exportar: {'old'", done.stdout)


if __name__ == "__main__":
    unittest.main()
