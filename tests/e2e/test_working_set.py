"""The tables of a run as one set: whatever stops a run (an error, a lock
held by another program, a second run, an interruption, a killed process),
the working folder holds afterwards either the whole old set or the whole
new one, and no temporary file stays behind for long."""
import fcntl
import os
import resource
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from waiting import wait_for  # noqa: E402

from gepa_fixtures import CLI, Workspace, columns, file_bytes, run_cli, summary, write_gepa
from test_exportar import INPUTS, TABLES, write_school

GENERATE_SCHOOL = os.environ.get("TT_GENERATE_SCHOOL", "generate_school")
GENERATE_SOLUC = os.environ.get("TT_GENERATE_SOLUC", "generate_soluc")
INTERRUPTED = "Proceso interrumpido"


def temporaries(folder):
    return sorted(n for n in os.listdir(folder) if n.startswith(".") and ".tmp" in n)


def snapshot(folder):
    """Every file of the folder with its bytes."""
    return {name: file_bytes(os.path.join(folder, name)) for name in sorted(os.listdir(folder))}


def start_cli(*args, vtemp):
    env = dict(os.environ)
    env.pop("VTEMP", None)
    return subprocess.Popen([CLI, "--vtemp", vtemp] + list(args), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=env)


def finish(process):
    out, err = process.communicate(timeout=300)
    return process.returncode, out.decode("utf-8").splitlines(), err.decode("utf-8").splitlines()


def with_file_size_limit(limit):
    """For a child process: files cannot grow beyond `limit` bytes, and a
    write past it fails (instead of killing the process), as on a full disk."""
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


class LargeSchool:
    """The GEPA files of a large generated school, made once."""
    _folder = None

    @classmethod
    def folder(cls):
        if cls._folder is None:
            cls._tmp = tempfile.TemporaryDirectory(prefix="tt-e2e-large-")
            cls._folder = cls._tmp.name
            subprocess.run([GENERATE_SCHOOL, cls._folder, "1"], check=True, capture_output=True)
        return cls._folder


class WorkingSetTest(unittest.TestCase):
    def setUp(self):
        self.ws = Workspace()
        write_school(self.ws.gepa)
        status, _, _ = self.ws.exportar()
        self.assertEqual(status, 0)
        self.old = snapshot(self.ws.vtemp)

    def tearDown(self):
        self.ws.cleanup()

    def assert_old_set(self):
        self.assertEqual(snapshot(self.ws.vtemp), self.old)

    def start_large_exportar(self):
        """A long run on the large school, once it has begun to build (its
        first temporary file exists)."""
        process = start_cli("exportar", LargeSchool.folder(), vtemp=self.ws.vtemp)
        wait_for(lambda: temporaries(self.ws.vtemp) or process.poll() is not None, "the run to start", every=0.005)
        self.assertIsNone(process.poll(), "the large run ended too soon")
        return process

    def test_interruptions_leave_the_old_set_and_no_temporary_file(self):
        for signal_number, status in [(signal.SIGINT, 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129)]:
            with self.subTest(signal=signal_number.name):
                process = self.start_large_exportar()
                process.send_signal(signal_number)
                got, out, err = finish(process)
                self.assertEqual(got, status)
                self.assertEqual(err[-1:], [INTERRUPTED])
                self.assertEqual(out, [])
                self.assert_old_set()

    def test_an_error_at_a_late_builder_keeps_every_table(self):
        """A full disk at the assignments (the fifth builder), after four
        tables are built: all six stay as they were."""
        assignments = next(i for i in INPUTS if i[3] == "ASIGT")
        many = [columns((2, "1ESOA"), (16, "MAT%04d" % i)) for i in range(400)]
        write_gepa(self.ws.gepa, assignments[0], assignments[1], many)
        write_gepa(self.ws.gepa, "Gepa_Prof.Txt", "GEPA_PROF.TXT", [columns((2, "NEW"))])
        done = subprocess.run([CLI, "--vtemp", self.ws.vtemp, "exportar", self.ws.gepa], capture_output=True,
                              preexec_fn=with_file_size_limit(16384), timeout=120)
        err = done.stderr.decode("utf-8").splitlines()
        self.assertEqual(done.returncode, 2)
        self.assertEqual(len(err), 1)
        self.assertIn("ASIGT", err[0])
        self.assertIn("el archivo es demasiado grande", err[0])
        self.assertEqual(done.stdout, b"")
        self.assert_old_set()

    def test_a_table_locked_by_another_program_stops_the_run_before_anything_changes(self):
        """Programs under Wine lock with POSIX record locks; others with flock."""
        locks = {
            "record lock of the whole file": lambda f: fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB),
            "record lock of one byte far out": lambda f: fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB, 1,
                                                                      0x7FFFFFFE),
            "shared record lock": lambda f: fcntl.lockf(f, fcntl.LOCK_SH | fcntl.LOCK_NB),
            "flock": lambda f: fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB),
        }
        write_gepa(self.ws.gepa, "Gepa_Prof.Txt", "GEPA_PROF.TXT", [columns((2, "NEW"))])
        for what, lock in locks.items():
            with self.subTest(lock=what):
                with open(self.ws.table("ASIGT"), "r+b") as held:
                    lock(held)
                    status, out, err = self.ws.exportar()
                self.assertEqual(status, 2)
                self.assertEqual(out, [])
                self.assertEqual(len(err), 1)
                self.assertIn("La tabla ASIGT está en uso por otro programa", err[0])
                self.assert_old_set()

    def test_a_second_run_on_the_same_folder_is_refused_at_its_start(self):
        first = self.start_large_exportar()
        first.send_signal(signal.SIGSTOP)
        try:
            busy = "La carpeta %s está en uso por otro proceso de transTalenoGepa" % self.ws.vtemp
            for command in ["exportar", "importar"]:
                with self.subTest(command=command):
                    status, out, err = run_cli(command, self.ws.gepa, vtemp=self.ws.vtemp)
                    self.assertEqual(status, 2)
                    self.assertEqual(out, [])
                    self.assertEqual(len(err), 1)
                    self.assertTrue(err[0].startswith(busy), err[0])
            self.assertFalse(os.path.exists(os.path.join(self.ws.gepa, "GEPA_HORARIO.TXT")))
        finally:
            first.send_signal(signal.SIGCONT)
        status, out, _ = finish(first)
        self.assertEqual(status, 0)
        self.assertEqual([line.split(":")[0] for line in summary(out)], TABLES)
        self.assertEqual(temporaries(self.ws.vtemp), [])

    def test_temporaries_of_killed_runs_are_removed_by_the_next_run(self):
        process = self.start_large_exportar()
        process.kill()
        finish(process)
        left = temporaries(self.ws.vtemp)
        self.assertNotEqual(left, [])
        self.assertEqual({n: b for n, b in snapshot(self.ws.vtemp).items() if n not in left}, self.old)
        # Names that earlier versions used, planted by the thousand: they
        # neither block the run nor stay.
        for i in range(1000):
            with open(os.path.join(self.ws.vtemp, ".ASIGNOMT.DBF.tmp-%d-%d" % (os.getpid(), i)), "wb"):
                pass
        with open(os.path.join(self.ws.gepa, ".tt-%d-0.tmp" % os.getpid()), "wb") as f:
            f.write(b"half a timetable")
        # A temporary file that a live process still holds stays.
        live = os.path.join(self.ws.vtemp, ".PROFT.DBF.tmp-1-0123456789abcdef")
        with open(live, "wb") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            status, _, err = self.ws.exportar()
            self.assertEqual((status, err), (0, ["Proceso finalizado"]))
            self.assertEqual(temporaries(self.ws.vtemp), [os.path.basename(live)])
        os.remove(live)
        self.assertEqual(snapshot(self.ws.vtemp), self.old)
        open(os.path.join(self.ws.vtemp, "SOLUC.DBF"), "wb").close()
        self.assertEqual(run_cli("importar", self.ws.gepa, vtemp=self.ws.vtemp)[0], 2)  # SOLUC is empty
        self.assertEqual(temporaries(self.ws.gepa), [])

    def test_replaced_files_keep_their_permission_bits(self):
        modes = {"PROFT": 0o600, "ASIGT": 0o640, "AULAT": 0o444}
        for table, mode in modes.items():
            os.chmod(self.ws.table(table), mode)
        write_gepa(self.ws.gepa, "Gepa_Prof.Txt", "GEPA_PROF.TXT", [columns((2, "NEW"))])
        self.assertEqual(self.ws.exportar()[0], 0)
        self.assertNotEqual(file_bytes(self.ws.table("PROFT")), self.old["PROFT.DBF"])
        for table, mode in modes.items():
            self.assertEqual(os.stat(self.ws.table(table)).st_mode & 0o7777, mode, table)

    def test_timetable_errors_say_why(self):
        subprocess.run([GENERATE_SOLUC, self.ws.vtemp, "2000"], check=True, capture_output=True)
        horario = os.path.join(self.ws.gepa, "GEPA_HORARIO.TXT")
        with open(horario, "wb") as f:
            f.write(b"an older timetable\r\n")
        os.chmod(horario, 0o600)
        done = subprocess.run([CLI, "--vtemp", self.ws.vtemp, "importar", self.ws.gepa], capture_output=True,
                              preexec_fn=with_file_size_limit(4096), timeout=120)
        err = done.stderr.decode("utf-8").splitlines()
        self.assertEqual(done.returncode, 2)
        self.assertEqual(len(err), 1)
        self.assertIn("No se puede escribir el archivo " + horario + ": el archivo es demasiado grande", err[0])
        self.assertEqual(file_bytes(horario), b"an older timetable\r\n")
        self.assertEqual(temporaries(self.ws.gepa), [])
        # Once it can be written, it keeps its permission bits.
        status, _, _ = run_cli("importar", self.ws.gepa, vtemp=self.ws.vtemp)
        self.assertEqual(status, 0)
        self.assertEqual(os.stat(horario).st_mode & 0o7777, 0o600)


class LargeTimetableTest(unittest.TestCase):
    def setUp(self):
        self.ws = Workspace()
        status, _, _ = run_cli("exportar", LargeSchool.folder(), vtemp=self.ws.vtemp)
        self.assertEqual(status, 0)
        subprocess.run([GENERATE_SOLUC, self.ws.vtemp, "400000"], check=True, capture_output=True)
        self.horario = os.path.join(LargeSchool.folder(), "GEPA_HORARIO.TXT")
        with open(self.horario, "wb") as f:
            f.write(b"an older timetable\r\n")

    def tearDown(self):
        os.remove(self.horario)
        self.ws.cleanup()

    def test_an_interrupted_export_keeps_the_old_timetable(self):
        process = start_cli("importar", LargeSchool.folder(), vtemp=self.ws.vtemp)
        wait_for(lambda: temporaries(LargeSchool.folder()) or process.poll() is not None, "the export to start", every=0.005)
        process.send_signal(signal.SIGINT)
        status, out, err = finish(process)
        self.assertEqual((status, out, err[-1:]), (130, [], [INTERRUPTED]))
        self.assertEqual(file_bytes(self.horario), b"an older timetable\r\n")
        self.assertEqual(temporaries(LargeSchool.folder()), [])


if __name__ == "__main__":
    unittest.main()
