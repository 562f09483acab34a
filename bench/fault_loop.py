"""Interrupts large runs of transtaleno-cli at random moments, with
SIGINT, SIGTERM or SIGKILL, and checks each time that the working folder
holds either the whole old set of tables or the whole new one (and the GEPA
folder the old timetable or a whole new one), that the set replaced is
whole in the newest copy, that every copy is whole, and that no temporary
file stays behind: none after SIGINT or SIGTERM, none after the next run
when the process was killed. Then the same for restaurar.

    python3 fault_loop.py [--wine WINE [--vecino NEIGHBOUR]] CLI GENERAR_ESCUELA GENERAR_SOLUC [RUNS]

With --wine, CLI is transtaleno-cli.exe, run by Wine, and killed with
SIGKILL only (Wine has no Ctrl-C for a program without a console). With
--vecino, the Windows program NEIGHBOUR watches the working folder the
whole time, opening every new or changed file for a moment as scanners do
(tests/windows/neighbour.cpp).

A run killed inside the step that puts the staged tables in place leaves
its journal, and the next run finishes that step: the loop checks that too.
Also measures, with strace, how long that step lasts: from the rename that
puts the journal in place to the last table's rename."""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ARGS = sys.argv[1:]
WINE = None
NEIGHBOUR = None
if ARGS[:1] == ["--wine"]:
    WINE, ARGS = ARGS[1], ARGS[2:]
    if ARGS[:1] == ["--vecino"]:
        NEIGHBOUR, ARGS = ARGS[1], ARGS[2:]
CLI, GENERAR_ESCUELA, GENERAR_SOLUC = ARGS[0:3]
RUNS = int(ARGS[3]) if len(ARGS) > 3 else 30
COMMAND = [WINE, CLI] if WINE else [CLI]
TABLES = ["ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"]
SIGNALS = [signal.SIGKILL] if WINE else [signal.SIGINT, signal.SIGTERM, signal.SIGKILL]
EXPECTED_STATUS = {signal.SIGINT: 130, signal.SIGTERM: 143}
JOURNAL = ".transTalenoGepa.journal"
# Windows holds a folder through this file, deleted when the system closes
# the run's handle: under Wine, a moment after the killed process is reaped.
FOLDER_LOCK = ".transTalenoGepa.lock"
COPIES = "copias-transTalenoGepa"
KEPT = 10
COPY_NAME = re.compile(r"^\d{8}-\d{6}-\d{4,}$")
# FASES=exportar:30,restaurar:10 runs only those parts, each that many times.
PHASES = {name: int(runs) if runs else RUNS for name, _, runs in
          (part.partition(":") for part in os.environ.get("FASES", "exportar,restaurar,importar").split(","))}
SOLUC_ENTRIES = os.environ.get("ENTRADAS_SOLUC", "1000000")


def environment():
    env = dict(os.environ)
    env.pop("VTEMP", None)
    env["WINEDEBUG"] = "-all"
    return env


def cli(*args, vtemp):
    return subprocess.run(COMMAND + ["--vtemp", vtemp] + list(args), capture_output=True, env=environment(),
                          stdin=subprocess.DEVNULL)


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def tables_of(vtemp):
    return {table: file_bytes(os.path.join(vtemp, table + ".DBF")) for table in TABLES}


def copies_of(folder, killed=False):
    """The whole copies of the folder, oldest first, each as {file: bytes};
    and how many unfinished ones (under temporary names) a kill left. A run
    killed after its step, before it removed the oldest copy, leaves one
    more than are kept; the next run removes it."""
    path = os.path.join(folder, COPIES)
    names = sorted(os.listdir(path)) if os.path.isdir(path) else []
    whole = []
    for name in names:
        if not COPY_NAME.match(name):
            continue
        copy = os.path.join(path, name)
        description = file_bytes(os.path.join(copy, "copia.txt")).decode("cp1252").splitlines()
        assert description[-1] == "fin", (name, description)
        files = [line[len("fichero="):].split("\t") for line in description if line.startswith("fichero=")]
        assert sorted(os.listdir(copy)) == sorted([f[0] for f in files] + ["copia.txt"]), (name, os.listdir(copy))
        content = {f[0]: file_bytes(os.path.join(copy, f[0])) for f in files}
        assert all(len(content[f[0]]) == int(f[2]) for f in files), name
        whole.append(content)
    assert len(whole) <= KEPT + (1 if killed else 0), names
    return whole, len(names) - len(whole)


def as_copy(tables):
    return {table + ".DBF": data for table, data in tables.items()}


def check_working_folder(vtemp, killed):
    """Only the tables and the copies; after kill -9 also temporaries and
    the journal, which the next run deals with."""
    lock = os.path.join(vtemp, FOLDER_LOCK)
    begin = time.monotonic()
    while os.path.exists(lock) and time.monotonic() - begin < 30:
        time.sleep(0.01)
    extra = set(os.listdir(vtemp)) - {t + ".DBF" for t in TABLES} - {COPIES}
    if killed:
        extra -= set(temporaries(vtemp)) | {JOURNAL}
    assert not extra, extra


def temporaries(folder):
    return [n for n in os.listdir(folder) if n.startswith(".") and ".tmp" in n]


def timed_run(args, vtemp):
    start = time.monotonic()
    done = cli(*args, vtemp=vtemp)
    assert done.returncode == 0, done.stderr
    return time.monotonic() - start


def start(args, vtemp):
    return subprocess.Popen(COMMAND + ["--vtemp", vtemp] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            stdin=subprocess.DEVNULL, env=environment())


def wait_until_started(process, watched, most):
    """Until the run's first temporary file appears in `watched` (the
    program has started and begun to write), it ends, or `most` seconds."""
    begin = time.monotonic()
    while not temporaries(watched) and process.poll() is None and time.monotonic() - begin < most:
        time.sleep(0.001)
    return time.monotonic() - begin


def measure(args, vtemp, watched):
    """How long the run takes to start writing, and then to end (a program
    under Wine takes a while to start)."""
    process = start(args, vtemp)
    lead = wait_until_started(process, watched, 600)
    begin = time.monotonic()
    _, err = process.communicate()
    assert process.returncode == 0, err
    return lead, time.monotonic() - begin


def interrupt(args, vtemp, timing, chosen, watched):
    """Starts the run and, once it has started writing, signals it at a
    random moment within the rest of its usual length (every other time
    within its last tenth, where the files are put in place); answers its
    exit status (None when it had ended already)."""
    lead, length = timing
    process = start(args, vtemp)
    wait_until_started(process, watched, lead * 3 + 1)
    time.sleep(random.uniform(0, length * 1.05) if random.random() < 0.5 else
               random.uniform(length * 0.9, length * 1.05))
    ended_before = process.poll() is not None
    if not ended_before:
        process.send_signal(chosen)
    _, err = process.communicate()
    return None if ended_before else process.returncode, err.decode("utf-8")


def whole_timetable(data):
    lines = data.split(b"\r\n")
    return (data.endswith(b"\r\n") and lines[0].startswith(b"0GEPA_HORARIO.TXT") and
            lines[-2].startswith(b"9GEPA_HORARIO.TXT") and int(lines[-2][71:]) == len(lines) - 3)


def restore_loop(small, large, vtemp, old, new):
    """restaurar interrupted at random moments: the old set in place, the
    large one in the newest copy; afterwards either nothing happened, or the
    large set is in place and the old one in the newest copy, the large
    copy gone."""
    def prepare():
        timed_run(["exportar", large], vtemp)
        timed_run(["exportar", small], vtemp)
        assert tables_of(vtemp) == old and copies_of(vtemp)[0][-1] == as_copy(new)
        return copies_of(vtemp)[0]

    prepare()
    length = measure(["restaurar"], vtemp, vtemp)
    print("restaurar of the large school: %.2f s to start writing, then %.2f s" % length)
    counts = {"old": 0, "new": 0, "ended before the signal": 0,
              "killed inside the commit step, finished by the next run": 0}
    for run in range(PHASES["restaurar"]):
        before = prepare()
        chosen = random.choice(SIGNALS)
        status, err = interrupt(["restaurar"], vtemp, length, chosen, vtemp)
        killed = chosen == signal.SIGKILL and status is not None
        check_working_folder(vtemp, killed)
        if killed and os.path.exists(os.path.join(vtemp, JOURNAL)):
            cli("importar", small, vtemp=vtemp)
            counts["killed inside the commit step, finished by the next run"] += 1
        elif status is not None and chosen != signal.SIGKILL:
            assert status == EXPECTED_STATUS[chosen], (run, chosen, status, err)
        got = tables_of(vtemp)
        state = "old" if got == old else "new" if got == new else "MIXED"
        assert state != "MIXED", (run, chosen)
        after, _ = copies_of(vtemp, killed)
        if state == "new":
            assert after[-1] == as_copy(old) and after[:-1] == before[:-1], (run, "copies after a restore")
        else:
            assert after == before, (run, "copies changed without a restore")
        counts["ended before the signal" if status is None else state] += 1
        print("restaurar %2d: %-7s -> %s set" % (run + 1, signal.Signals(chosen).name, state))
    return counts


def make_folders(work):
    """The example school, a large generated one and a working folder."""
    small, large, vtemp = (os.path.join(work, n) for n in ("pequena", "grande", "vtemp"))
    for folder in (small, large, vtemp):
        os.mkdir(folder)
    examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "escuela-ejemplo")
    for name in os.listdir(examples):
        shutil.copy(os.path.join(examples, name), small)
    subprocess.run([GENERAR_ESCUELA, large, "1"], check=True, capture_output=True)
    return small, large, vtemp


def start_neighbour(vtemp):
    """The neighbour watching the working folder, once it watches."""
    neighbour = subprocess.Popen([WINE, NEIGHBOUR, vtemp, os.environ.get("SEMILLA", "1")], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, env=environment())
    assert neighbour.stdout.readline().strip() == b"vigilando"
    return neighbour


def stop_neighbour(neighbour):
    neighbour.stdin.close()
    line = neighbour.stdout.readline().decode().strip()
    neighbour.wait(timeout=60)
    neighbour.stdout.close()
    print("neighbour:", line)


def main():
    random.seed(os.environ.get("SEMILLA"))
    work = tempfile.mkdtemp(prefix="tt-fault-")
    neighbour = None
    try:
        small, large, vtemp = make_folders(work)
        if NEIGHBOUR:
            neighbour = start_neighbour(vtemp)

        timed_run(["exportar", small], vtemp)
        old = tables_of(vtemp)
        timed_run(["exportar", large], vtemp)
        new = tables_of(vtemp)
        timed_run(["exportar", small], vtemp)
        length = measure(["exportar", large], vtemp, vtemp)
        print("exportar of the large school: %.2f s to start writing, then %.2f s" % length)
        counts = {"old": 0, "new": 0, "ended before the signal": 0, "temporaries left by kill -9, then removed": 0,
                  "killed inside the commit step, finished by the next run": 0,
                  "unfinished copies left by kill -9, then removed": 0}
        for run in range(PHASES.get("exportar", 0)):
            timed_run(["exportar", small], vtemp)  # the old set again; also removes what kill -9 left
            assert not temporaries(vtemp), (run, temporaries(vtemp))
            copies_before, unfinished = copies_of(vtemp)
            assert unfinished == 0, (run, unfinished)
            chosen = random.choice(SIGNALS)
            status, err = interrupt(["exportar", large], vtemp, length, chosen, vtemp)
            killed = chosen == signal.SIGKILL and status is not None
            check_working_folder(vtemp, killed)
            if killed and os.path.exists(os.path.join(vtemp, JOURNAL)):
                # Killed while putting the tables in place: the next run of
                # either direction finishes the step before anything else.
                cli("importar", small, vtemp=vtemp)
                assert tables_of(vtemp) == new, (run, "not rolled forward")
                counts["killed inside the commit step, finished by the next run"] += 1
            got = tables_of(vtemp)
            state = "old" if got == old else "new" if got == new else "MIXED"
            left = temporaries(vtemp)
            if status is None:
                counts["ended before the signal"] += 1
            elif chosen != signal.SIGKILL:
                assert status == EXPECTED_STATUS[chosen], (run, chosen, status, err)
                assert err.rstrip().endswith("Proceso interrumpido"), (run, err)
                assert not left, (run, chosen, left)
            elif left:
                counts["temporaries left by kill -9, then removed"] += 1
            assert state != "MIXED", (run, chosen)
            # The set replaced is whole in the newest copy; an older run's
            # copies are as they were.
            copies_after, unfinished = copies_of(vtemp, killed)
            if unfinished:
                assert killed, (run, chosen, unfinished)
                counts["unfinished copies left by kill -9, then removed"] += 1
            if state == "new":
                assert copies_after[-1] == as_copy(old), (run, "the old set is not in the newest copy")
                kept = len(copies_after) - 1
                assert copies_after[:-1] == copies_before[len(copies_before) - kept:], (run, "older copies changed")
            else:
                assert copies_after == copies_before, (run, "a copy appeared or changed without the new set")
            counts[state] += 1
            print("exportar %2d: %-7s -> %s set%s" % (run + 1, signal.Signals(chosen).name, state,
                                                    ", %d temporaries" % len(left) if left else ""))
        timed_run(["exportar", small], vtemp)
        assert not temporaries(vtemp), temporaries(vtemp)
        assert copies_of(vtemp)[1] == 0

        restore_counts = restore_loop(small, large, vtemp, old, new) if "restaurar" in PHASES else {}
        timetable_counts = importar_loop(large, vtemp) if "importar" in PHASES else {}
        print("exportar:", counts)
        print("restaurar:", restore_counts)
        print("importar:", timetable_counts)
        if not WINE:
            measure_commit(small, large, vtemp)
    finally:
        if neighbour:
            stop_neighbour(neighbour)
        shutil.rmtree(work, ignore_errors=True)


def importar_loop(large, vtemp):
    """importar over the large school and a large solution, interrupted at
    random moments."""
    timed_run(["exportar", large], vtemp)
    subprocess.run([GENERAR_SOLUC, vtemp, SOLUC_ENTRIES], check=True, capture_output=True)
    horario = os.path.join(large, "GEPA_HORARIO.TXT")
    old_horario = b"an older timetable\r\n"
    with open(horario, "wb") as f:
        f.write(old_horario)
    length = measure(["importar", large], vtemp, large)
    print("importar of %s entries: %.2f s to start writing, then %.2f s" % ((SOLUC_ENTRIES,) + length))
    timetable_counts = {"old": 0, "new": 0, "ended before the signal": 0,
                        "temporaries left by kill -9, then removed": 0,
                        "killed inside the commit step, finished by the next run": 0}
    for run in range(PHASES["importar"]):
        with open(horario, "wb") as f:
            f.write(old_horario)
        chosen = random.choice(SIGNALS)
        status, err = interrupt(["importar", large], vtemp, length, chosen, large)
        if status is not None and chosen == signal.SIGKILL and os.path.exists(os.path.join(large, JOURNAL)):
            timed_run(["importar", large], vtemp)  # finishes the step, then writes a new timetable again
            timetable_counts["killed inside the commit step, finished by the next run"] += 1
        with open(horario, "rb") as f:
            data = f.read()
        state = "old" if data == old_horario else "new" if whole_timetable(data) else "BROKEN"
        kept, _ = copies_of(large)
        if state == "new":
            # The old timetable is whole in a copy: the newest, or the
            # one before when the next run finished the step.
            assert {"GEPA_HORARIO.TXT": old_horario} in kept[-2:], (run, "old timetable not kept")
        left = temporaries(large)
        if status is None:
            timetable_counts["ended before the signal"] += 1
        elif chosen != signal.SIGKILL:
            assert status == EXPECTED_STATUS[chosen], (run, chosen, status, err)
            assert not left, (run, chosen, left)
        elif left:
            timetable_counts["temporaries left by kill -9, then removed"] += 1
            timed_run(["importar", large], vtemp)
            assert not temporaries(large), temporaries(large)
        assert state != "BROKEN", (run, chosen)
        timetable_counts[state] += 1
        print("importar %2d: %-7s -> %s timetable%s" % (run + 1, signal.Signals(chosen).name, state,
                                                      ", %d temporaries" % len(left) if left else ""))
    return timetable_counts


def measure_commit(small, large, vtemp):
    """The length of the step that puts the tables in place, from strace's
    time stamps: from the rename that puts the journal in place to the
    removal of the journal (the copy's files moved and its folder renamed
    in between; older copies are removed after it)."""
    lengths = []
    for _ in range(5):
        timed_run(["exportar", small], vtemp)
        done = subprocess.run(["strace", "-f", "-ttt", "-e", "trace=rename,renameat,renameat2,unlink,unlinkat",
                               CLI, "--vtemp", vtemp, "exportar", large], capture_output=True, text=True)
        calls = [(float(m.group(1)), m.group(2), m.group(3)) for m in
                 re.finditer(r"^(?:\[pid +\d+\] )?(\d+\.\d+) (\w+)\((.*)$", done.stderr, re.M)]
        start = next(t for t, call, args in calls if call.startswith("rename") and
                     args.rstrip(") =0-1").rstrip().rstrip('",').endswith(JOURNAL))
        end = next(t for t, call, args in calls if call.startswith("unlink") and JOURNAL + '"' in args)
        lengths.append(end - start)
    print("commit step, journal written to journal removed: %s ms (5 runs under strace)" %
          ", ".join("%.2f" % (1000 * l) for l in lengths))


def measure_only():
    work = tempfile.mkdtemp(prefix="tt-commit-")
    try:
        small, large, vtemp = make_folders(work)
        measure_commit(small, large, vtemp)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    measure_only() if os.environ.get("SOLO_MEDIR") else main()
