"""Refusals that would come back at every run, found by the Windows tool
before anything moves: an old table with the read-only attribute (Windows
refuses to rename over it; Wine would not, so the attribute itself is
looked at). And what is no refusal any more: a working folder so deep
that the copy's paths pass what Windows takes without long paths (which
Wine does not enforce either), taken in the "\\?\" form."""
import os
import shutil
import tempfile
import unittest

from windows_runs import run_windows

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FIRST_SCHOOL = os.path.join(TOP, "examples", "escuela-ejemplo")
SECOND_SCHOOL = os.path.join(TOP, "tests", "data", "escuela-pequena")
TABLES = ["ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"]


def everything(folder):
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            with open(os.path.join(root, name), "rb") as f:
                found[os.path.relpath(os.path.join(root, name), folder)] = f.read()
    return found


class Refusals(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="tt-windows-refusals-")

    def tearDown(self):
        for folder, _, files in os.walk(self.root):
            for name in files:
                os.chmod(os.path.join(folder, name), 0o644)
        shutil.rmtree(self.root, ignore_errors=True)

    def exportar(self, vtemp, school):
        return run_windows(["--vtemp", vtemp, "exportar", school])

    def test_a_read_only_old_table_is_refused_before_anything_moves(self):
        vtemp = os.path.join(self.root, "vtemp")
        os.mkdir(vtemp)
        self.assertEqual(self.exportar(vtemp, FIRST_SCHOOL)[0], 0)
        os.chmod(os.path.join(vtemp, "AULAT.DBF"), 0o444)  # what Wine shows as the read-only attribute
        before = everything(vtemp)
        # The same school (nothing to keep: the new table would be renamed
        # over the old one) and another (the old one would go to the copy).
        for school in (FIRST_SCHOOL, SECOND_SCHOOL):
            with self.subTest(school=os.path.basename(school)):
                status, out, err = self.exportar(vtemp, school)
                self.assertEqual((status, out), (2, []))
                self.assertEqual(err[0], "No se puede reemplazar AULAT.DBF en %s: es de solo lectura (atributo de "
                                         "Windows); quítele el atributo de solo lectura (Propiedades del archivo) y "
                                         "vuelva a intentarlo; no se ha cambiado nada." % vtemp)
                self.assertEqual(everything(vtemp), before)
                self.assertEqual(sorted(os.listdir(vtemp)), sorted(t + ".DBF" for t in TABLES))
        os.chmod(os.path.join(vtemp, "AULAT.DBF"), 0o644)
        self.assertEqual(self.exportar(vtemp, SECOND_SCHOOL)[0], 0)

    def test_a_copy_whose_paths_pass_max_path_is_made_whole(self):
        # 200 characters: the tables and their temporary files fit in 259,
        # the copy's files under their temporary folder do not; they reach
        # the system in the "\\?\" form, which Windows takes at any length.
        vtemp = self.root
        while len(vtemp) + 41 < 190:
            vtemp = os.path.join(vtemp, "carpeta-de-trabajo-con-un-nombre-largo")
        vtemp = os.path.join(vtemp, "v" * (200 - len(vtemp) - 1))
        os.makedirs(vtemp)
        self.assertEqual(len(vtemp), 200)
        self.assertEqual(self.exportar(vtemp, FIRST_SCHOOL)[0], 0)  # nothing replaced: no copy to make
        before = everything(vtemp)
        status, _, err = self.exportar(vtemp, SECOND_SCHOOL)
        self.assertEqual(status, 0, err)
        copies = os.path.join(vtemp, "copias-transTalenoGepa")
        self.assertEqual(len(os.listdir(copies)), 1)
        # Whole: restaurar takes it as it is and gives the first tables back.
        status, _, err = run_windows(["--vtemp", vtemp, "restaurar"])
        self.assertEqual(status, 0, err)
        after = everything(vtemp)
        self.assertEqual({name: data for name, data in after.items() if os.sep not in name}, before)

if __name__ == "__main__":
    unittest.main()
