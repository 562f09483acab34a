"""The state that kill -9 leaves inside the step that puts the tables in
place: the new tables staged, the copy under its temporary name with the
first old table moved into it, and the journal. Made by hand, as no kill
can be timed into a step of a few milliseconds."""
import os
import shutil

TABLES = ["ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"]
COPIES = "copias-transTalenoGepa"
JOURNAL = ".transTalenoGepa.journal"
PENDING = ".20261213-090000-0001.tmp-1-ab"
COPY_NAME = "20261213-090000-0001"


def leave_step_half_done(vtemp, new_tables):
    """In `vtemp`, which holds a set of tables, the step that replaces them
    with those of the folder `new_tables`, stopped after its first rename."""
    pending = os.path.join(vtemp, COPIES, PENDING)
    os.makedirs(pending)
    description = "fecha=2026-12-13 09:00:00\r\norden=exportar\r\norigen=X\r\n"
    journal = "copia\t%s\t%s\n" % (PENDING, COPY_NAME)
    for number, table in enumerate(TABLES):
        staged = ".%s.DBF.tmp-1-%02x" % (table, number)
        shutil.copy(os.path.join(new_tables, table + ".DBF"), os.path.join(vtemp, staged))
        journal += "%s\t%s.DBF\n" % (staged, table)
        with open(os.path.join(vtemp, table + ".DBF"), "rb") as f:
            old = f.read()
        records = int.from_bytes(old[4:8], "little")
        description += "fichero=%s.DBF\t%d\t%d\r\n" % (table, records, len(old))
    with open(os.path.join(pending, "copia.txt"), "w", newline="") as f:
        f.write(description + "fin\r\n")
    with open(os.path.join(vtemp, JOURNAL), "w", newline="") as f:
        f.write(journal + "fin\n")
    os.rename(os.path.join(vtemp, TABLES[0] + ".DBF"), os.path.join(pending, TABLES[0] + ".DBF"))
