"""Copies of what a run replaces: exportar keeps the tables it replaces in a
copy of the working folder, importar the timetable in a copy of the GEPA
folder; `copias` lists them and `restaurar` puts one back, the set it
replaces becoming a copy in turn. Tables are read back by dbfread."""
import os
import shutil
import signal
import subprocess
import sys
import unittest

from gepa_fixtures import Workspace, file_bytes, read_table, run_cli, summary
from test_exportar import TABLES
from test_working_set import LargeSchool, finish, start_cli, temporaries

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from waiting import wait_for  # noqa: E402

TESTS = os.environ.get("TT_TESTS", os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FIRST_SCHOOL = os.path.join(TESTS, "..", "examples", "escuela-ejemplo")
SECOND_SCHOOL = os.path.join(TESTS, "data", "escuela-pequena")
GENERATE_SOLUC = os.environ.get("TT_GENERATE_SOLUC", "generate_soluc")
COPIES = "copias-transTalenoGepa"
KEPT = 10


def tables(vtemp):
    return {t: file_bytes(os.path.join(vtemp, t + ".DBF")) for t in TABLES}


def everything(folder):
    """Every file under the folder, by its relative path, with its bytes."""
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            found[os.path.relpath(path, folder)] = file_bytes(path)
    return found


def copy_names(folder):
    path = os.path.join(folder, COPIES)
    return sorted(os.listdir(path)) if os.path.isdir(path) else []


class CopiesTest(unittest.TestCase):
    def setUp(self):
        self.ws = Workspace()

    def tearDown(self):
        self.ws.cleanup()

    def cli(self, *args):
        return run_cli(*args, vtemp=self.ws.vtemp)

    def exportar(self, school):
        status, out, err = self.cli("exportar", school)
        self.assertEqual(status, 0, err)
        return out

    def assert_no_stray_file(self):
        """The working folder holds the six tables and the copies, nothing else."""
        self.assertEqual(sorted(os.listdir(self.ws.vtemp)), sorted([t + ".DBF" for t in TABLES] + [COPIES]))
        self.assertEqual(temporaries(self.ws.vtemp), [])
        for name in copy_names(self.ws.vtemp):
            self.assertRegex(name, r"^\d{8}-\d{6}-\d{4,}$")

    def test_restaurar_puts_the_first_set_back_and_twice_the_second(self):
        self.exportar(FIRST_SCHOOL)
        first = tables(self.ws.vtemp)
        first_records = {t: read_table(os.path.join(self.ws.vtemp, t + ".DBF"))[1] for t in TABLES}
        out = self.exportar(SECOND_SCHOOL)
        second = tables(self.ws.vtemp)
        self.assertNotEqual(first, second)
        [copy] = copy_names(self.ws.vtemp)
        self.assertIn("Nota: Las tablas sustituidas quedan en la copia %s" % copy, out)
        # The copy holds the first set, as the independent reader sees it.
        kept = os.path.join(self.ws.vtemp, COPIES, copy)
        for table in TABLES:
            self.assertEqual(read_table(os.path.join(kept, table + ".DBF"))[1], first_records[table], table)

        status, out, err = self.cli("copias")
        self.assertEqual(status, 0, err)
        self.assertTrue(out[0].startswith(copy + "  "), out)
        self.assertTrue(out[0].endswith("exportar " + SECOND_SCHOOL), out)
        self.assertEqual(out[1], "  " + ", ".join("%s.DBF %d" % (t, len(first_records[t])) for t in TABLES))

        status, out, err = self.cli("restaurar")
        self.assertEqual((status, err), (0, ["Proceso finalizado"]))
        self.assertEqual(summary(out), ["%s: %d registros" % (t, len(first_records[t])) for t in TABLES])
        self.assertEqual(tables(self.ws.vtemp), first)
        [undo] = copy_names(self.ws.vtemp)  # the restored copy went; the second set is the new one
        self.assertNotEqual(undo, copy)
        self.assertEqual(tables(os.path.join(self.ws.vtemp, COPIES, undo)), second)
        self.assert_no_stray_file()

        self.assertEqual(self.cli("restaurar")[0], 0)
        self.assertEqual(tables(self.ws.vtemp), second)
        self.assertEqual(len(copy_names(self.ws.vtemp)), 1)
        self.assertEqual(tables(os.path.join(self.ws.vtemp, COPIES, copy_names(self.ws.vtemp)[0])), first)
        self.assert_no_stray_file()

    def test_a_named_copy_is_put_back_and_the_newer_ones_stay(self):
        self.exportar(FIRST_SCHOOL)
        first = tables(self.ws.vtemp)
        self.exportar(SECOND_SCHOOL)
        self.exportar(FIRST_SCHOOL)
        older, newer = copy_names(self.ws.vtemp)
        self.assertEqual(tables(os.path.join(self.ws.vtemp, COPIES, older)), first)
        # By its name, and by its folder as a path.
        for how in [older, os.path.join(self.ws.vtemp, COPIES, newer) + os.sep]:
            with self.subTest(copy=how):
                kept = tables(os.path.join(self.ws.vtemp, COPIES, os.path.basename(how.rstrip(os.sep))))
                status, _, err = self.cli("restaurar", how)
                self.assertEqual(status, 0, err)
                self.assertEqual(tables(self.ws.vtemp), kept)
        self.assert_no_stray_file()

    def test_a_run_that_changes_nothing_makes_no_copy(self):
        self.exportar(FIRST_SCHOOL)
        out = self.exportar(FIRST_SCHOOL)
        self.assertEqual(copy_names(self.ws.vtemp), [])
        self.assertFalse([line for line in out if "copia" in line], out)

    def test_the_newest_copies_are_kept(self):
        schools = [FIRST_SCHOOL, SECOND_SCHOOL]
        sets = []
        for run in range(KEPT + 3):
            self.exportar(schools[run % 2])
            sets.append(tables(self.ws.vtemp))
        names = copy_names(self.ws.vtemp)
        self.assertEqual(len(names), KEPT)
        # Newest last by name; each holds the set before the run that made it.
        for name, kept in zip(names, sets[-KEPT - 1:-1]):
            self.assertEqual(tables(os.path.join(self.ws.vtemp, COPIES, name)), kept, name)
        self.assert_no_stray_file()

    def test_a_damaged_copy_is_refused_with_nothing_touched(self):
        self.exportar(FIRST_SCHOOL)
        self.exportar(SECOND_SCHOOL)
        [copy] = copy_names(self.ws.vtemp)
        kept = os.path.join(self.ws.vtemp, COPIES, copy)
        damages = {
            "a table cut short": lambda: os.truncate(os.path.join(kept, "ASIGT.DBF"), 100),
            "a table missing": lambda: os.remove(os.path.join(kept, "PROFT.DBF")),
            "its description missing": lambda: os.remove(os.path.join(kept, "copia.txt")),
            "its description cut short": lambda: os.truncate(os.path.join(kept, "copia.txt"), 40),
        }
        pristine = everything(kept)
        for what, damage in damages.items():
            with self.subTest(damage=what):
                for name, data in pristine.items():
                    with open(os.path.join(kept, name), "wb") as f:
                        f.write(data)
                damage()
                before = everything(self.ws.vtemp)
                status, out, err = self.cli("restaurar")
                self.assertEqual(status, 2)
                self.assertEqual(out, [])
                self.assertEqual(len(err), 1, err)
                self.assertTrue(err[0].startswith("La copia %s está incompleta o dañada (" % copy), err)
                self.assertTrue(err[0].endswith("no se ha tocado nada."), err)
                self.assertEqual(everything(self.ws.vtemp), before)
                status, out, _ = self.cli("copias")
                self.assertEqual(status, 0)
                self.assertTrue(out[0].startswith(copy + "  incompleta o dañada: "), out)

    def test_no_copy_and_an_unknown_name_say_so(self):
        self.exportar(FIRST_SCHOOL)
        before = everything(self.ws.vtemp)
        status, out, err = self.cli("restaurar")
        self.assertEqual((status, out), (1, []))
        self.assertEqual(err, ["No hay copias que restaurar",
                               "  Carpeta de las copias: " + os.path.join(self.ws.vtemp, COPIES)])
        status, out, err = self.cli("copias")
        self.assertEqual((status, out), (0, []))
        self.assertEqual(err, ["No hay copias en " + os.path.join(self.ws.vtemp, COPIES)])
        self.exportar(SECOND_SCHOOL)
        before = everything(self.ws.vtemp)
        status, out, err = self.cli("restaurar", "20000101-000000-0001")
        self.assertEqual((status, out), (2, []))
        self.assertEqual(err, ["No existe la copia 20000101-000000-0001 en %s." % os.path.join(self.ws.vtemp, COPIES)])
        self.assertEqual(everything(self.ws.vtemp), before)
        self.assertEqual(self.cli("restaurar", "uno", "dos")[0], 64)

    def test_importar_keeps_the_replaced_timetable_and_restaurar_puts_it_back(self):
        self.exportar(FIRST_SCHOOL)
        subprocess.run([GENERATE_SOLUC, self.ws.vtemp, "200"], check=True, capture_output=True)
        shutil.copytree(FIRST_SCHOOL, self.ws.gepa, dirs_exist_ok=True)
        horario = os.path.join(self.ws.gepa, "GEPA_HORARIO.TXT")
        with open(horario, "wb") as f:
            f.write(b"the timetable about to be sent\r\n")
        status, out, err = self.cli("importar", self.ws.gepa)
        self.assertEqual(status, 0, err)
        [copy] = copy_names(self.ws.gepa)
        self.assertIn("Nota: El horario sustituido queda en la copia %s" % copy, out)
        new = file_bytes(horario)
        self.assertEqual(file_bytes(os.path.join(self.ws.gepa, COPIES, copy, "GEPA_HORARIO.TXT")),
                         b"the timetable about to be sent\r\n")
        status, out, _ = self.cli("copias", self.ws.gepa)
        self.assertEqual(out, [copy + out[0][len(copy):], "  GEPA_HORARIO.TXT 1"])
        self.assertTrue(out[0].endswith("importar " + os.path.join(self.ws.gepa, "")), out)

        status, out, err = self.cli("restaurar", os.path.join(self.ws.gepa, COPIES, copy))
        self.assertEqual((status, err), (0, ["Proceso finalizado"]))
        self.assertEqual(file_bytes(horario), b"the timetable about to be sent\r\n")
        [undo] = copy_names(self.ws.gepa)
        self.assertEqual(file_bytes(os.path.join(self.ws.gepa, COPIES, undo, "GEPA_HORARIO.TXT")), new)
        self.assertEqual(temporaries(self.ws.gepa), [])

    def test_importar_keeps_a_copy_only_when_the_timetable_changes(self):
        self.exportar(FIRST_SCHOOL)
        shutil.copytree(FIRST_SCHOOL, self.ws.gepa, dirs_exist_ok=True)
        subprocess.run([GENERATE_SOLUC, self.ws.vtemp, "3000"], check=True, capture_output=True)
        self.assertEqual(self.cli("importar", self.ws.gepa)[0], 0)
        self.assertEqual(copy_names(self.ws.gepa), [])
        # The same solution again: only the stamps of the first and last
        # line change (the minute may have turned meanwhile).
        status, out, err = self.cli("importar", self.ws.gepa)
        self.assertEqual(status, 0, err)
        self.assertEqual(copy_names(self.ws.gepa), [])
        self.assertFalse([line for line in out if "sustituido" in line], out)
        before = file_bytes(os.path.join(self.ws.gepa, "GEPA_HORARIO.TXT"))
        # Half the entries: fewer lines, and another count in the last one.
        subprocess.run([GENERATE_SOLUC, self.ws.vtemp, "1500"], check=True, capture_output=True)
        status, out, err = self.cli("importar", self.ws.gepa)
        self.assertEqual(status, 0, err)
        [copy] = copy_names(self.ws.gepa)
        self.assertIn("Nota: El horario sustituido queda en la copia %s" % copy, out)
        self.assertEqual(file_bytes(os.path.join(self.ws.gepa, COPIES, copy, "GEPA_HORARIO.TXT")), before)

    def test_restaurar_waits_for_no_other_run(self):
        self.exportar(FIRST_SCHOOL)
        self.exportar(SECOND_SCHOOL)
        process = start_cli("exportar", LargeSchool.folder(), vtemp=self.ws.vtemp)
        wait_for(lambda: temporaries(self.ws.vtemp) or process.poll() is not None, "the run to start", every=0.005)
        process.send_signal(signal.SIGSTOP)
        try:
            before = everything(self.ws.vtemp)
            status, out, err = self.cli("restaurar")
            self.assertEqual((status, out), (2, []))
            self.assertTrue(err[0].startswith("La carpeta %s está en uso por otro proceso" % self.ws.vtemp), err)
            self.assertEqual(everything(self.ws.vtemp), before)
        finally:
            process.send_signal(signal.SIGCONT)
        self.assertEqual(finish(process)[0], 0)


if __name__ == "__main__":
    unittest.main()
