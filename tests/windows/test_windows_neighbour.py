"""The Windows tool beside a neighbour, as an office PC has them: scanners,
indexers and sync clients open a file as soon as it appears or changes,
for tens to hundreds of milliseconds, often without letting it be renamed
or deleted meanwhile. neighbour.exe does that under the same Wine, on
every new or changed file of the working folder and its copies, for a
random 20 to 400 ms. With it running, every exportar and restaurar
succeeds with the whole set and a whole copy, and kill -9 at random
moments still leaves a whole set."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from windows_runs import WINDOWS_CLI, WINE, LINUX_CLI, run_windows, _environment

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.join(HERE, "..", "..")
NEIGHBOUR = os.environ.get("TT_NEIGHBOUR", "neighbour.exe")
SCHOOLS = [os.path.join(TOP, "examples", "escuela-ejemplo"), os.path.join(TOP, "tests", "data", "escuela-pequena")]
TABLES = ["ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"]
COPIES = "copias-transTalenoGepa"
LINUX_BUILD = os.path.dirname(os.path.dirname(LINUX_CLI)) if LINUX_CLI else ""
GENERATE_SCHOOL = os.path.join(LINUX_BUILD, "bench", "generate_school")
GENERATE_SOLUC = os.path.join(LINUX_BUILD, "bench", "generate_soluc")
EXPORTS, RESTORES = 50, 20
KILLS = {"exportar": 15, "restaurar": 5}


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def tables(folder):
    return {t + ".DBF": file_bytes(os.path.join(folder, t + ".DBF")) for t in TABLES}


def whole_copies(vtemp):
    """Every copy of the folder, oldest first, as {file: bytes}; each must
    hold every file its description lists, of the size it lists."""
    folder = os.path.join(vtemp, COPIES)
    copies = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        copy = os.path.join(folder, name)
        lines = file_bytes(os.path.join(copy, "copia.txt")).decode("cp1252").splitlines()
        assert lines[-1] == "fin", (name, lines)
        listed = [line[len("fichero="):].split("\t") for line in lines if line.startswith("fichero=")]
        assert sorted(os.listdir(copy)) == sorted([f[0] for f in listed] + ["copia.txt"]), (name, os.listdir(copy))
        content = {f[0]: file_bytes(os.path.join(copy, f[0])) for f in listed}
        assert all(len(content[f[0]]) == int(f[2]) for f in listed), name
        copies.append(content)
    return copies


class Neighbour(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="tt-windows-neighbour-")
        self.vtemp = os.path.join(self.root, "vtemp")
        os.mkdir(self.vtemp)
        self.neighbour = None

    def tearDown(self):
        if self.neighbour and self.neighbour.poll() is None:
            self.neighbour.kill()
            self.neighbour.wait()
        if self.neighbour:
            for pipe in (self.neighbour.stdin, self.neighbour.stdout):
                pipe.close()
        shutil.rmtree(self.root, ignore_errors=True)

    def exe(self, *args):
        return run_windows(["--vtemp", self.vtemp] + list(args))

    def start_neighbour(self):
        self.neighbour = subprocess.Popen([WINE, NEIGHBOUR, self.vtemp, "29"], stdin=subprocess.PIPE,
                                          stdout=subprocess.PIPE, env=_environment())
        self.assertEqual(self.neighbour.stdout.readline().strip(), b"vigilando")

    def stop_neighbour(self):
        """Ends the neighbour; answers how many times it held a file."""
        self.neighbour.stdin.close()
        line = self.neighbour.stdout.readline().decode().split()
        self.neighbour.wait(timeout=60)
        self.neighbour.stdout.close()
        return int(line[1].rstrip(","))

    def test_every_run_succeeds_whole_beside_a_scanner(self):
        # The two sets, as the tool writes them when nobody else is there.
        sets = []
        for school in SCHOOLS:
            self.assertEqual(self.exe("exportar", school)[0], 0)
            sets.append(tables(self.vtemp))
        shutil.rmtree(os.path.join(self.vtemp, COPIES))
        self.start_neighbour()
        start = time.monotonic()
        longest = 0.0
        for run in range(EXPORTS):
            before = tables(self.vtemp)
            began = time.monotonic()
            status, _, err = self.exe("exportar", SCHOOLS[run % 2])
            longest = max(longest, time.monotonic() - began)
            self.assertEqual(status, 0, (run, err))
            self.assertEqual(tables(self.vtemp), sets[run % 2], run)
            copies = whole_copies(self.vtemp)
            self.assertEqual(copies[-1], before, (run, "the replaced set is not the newest copy"))
        exports = time.monotonic() - start
        for run in range(RESTORES):
            before = tables(self.vtemp)
            newest = whole_copies(self.vtemp)[-1]
            began = time.monotonic()
            status, _, err = self.exe("restaurar")
            longest = max(longest, time.monotonic() - began)
            self.assertEqual(status, 0, (run, err))
            self.assertEqual(tables(self.vtemp), newest, run)
            self.assertEqual(whole_copies(self.vtemp)[-1], before, run)
        held = self.stop_neighbour()
        self.assertGreater(held, 0, "the neighbour never held a file")
        self.assertEqual(sorted(os.listdir(self.vtemp)), sorted([t + ".DBF" for t in TABLES] + [COPIES]))
        print("%d exportar in %.1f s, %d restaurar in %.1f s, the longest run %.2f s; the neighbour held %d files"
              % (EXPORTS, exports, RESTORES, time.monotonic() - start - exports, longest, held), file=sys.stderr)

    @unittest.skipUnless(os.path.exists(GENERATE_SCHOOL), "the Linux build's generators were not found")
    def test_kill_loop_beside_a_scanner(self):
        """bench/fault_loop.py on the .exe, kill -9 at random moments, the
        neighbour watching its working folder all along."""
        env = dict(os.environ, FASES=",".join("%s:%d" % kv for kv in KILLS.items()), SEMILLA="29")
        start = time.monotonic()
        done = subprocess.run([sys.executable, os.path.join(TOP, "bench", "fault_loop.py"), "--wine", WINE,
                               "--vecino", NEIGHBOUR, WINDOWS_CLI, GENERATE_SCHOOL, GENERATE_SOLUC],
                              capture_output=True, text=True, env=env, timeout=1800)
        print(done.stdout, "(%.0f s)" % (time.monotonic() - start), file=sys.stderr)
        self.assertEqual(done.returncode, 0, done.stdout[-3000:] + done.stderr[-3000:])
        self.assertIn("exportar: {'old'", done.stdout)
        self.assertIn("neighbour: retenidos", done.stdout)


if __name__ == "__main__":
    unittest.main()
