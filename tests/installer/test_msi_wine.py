"""The installer under Wine's msiexec, in a Wine prefix of its own: a silent
install into a Vestrano program folder that already holds Vestrano.ini and
other Vestrano files, over an older version of the package that the test
builds itself; the installed programs run; a downgrade is refused; a repair
brings back a deleted file; removal leaves exactly Vestrano's files.
Run under xvfb-run (the installed window is started and looked for).

Environment: WINE, WINEPREFIX (created afresh), CMAKE_COMMAND,
TT_PACKAGE_MSI, TT_PACKAGE_STAGE (the files the packages were made of),
TT_MSI_SCRIPT (packaging/windows/msi.cmake), TT_ICON, TT_SOURCE_DATE_EPOCH,
TT_EXAMPLES."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from processes import stop_all  # noqa: E402
from waiting import wait_for  # noqa: E402

WINE = os.environ["WINE"]
PREFIX = os.environ["WINEPREFIX"]
MSI = os.environ["TT_PACKAGE_MSI"]
STAGE = os.environ["TT_PACKAGE_STAGE"]
FILES = sorted(os.listdir(STAGE))
CAPTION = "Exportar e importar datos entre Vestrano y GEPA"
TABLES = ["ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"]
INSTALLDIR = "C:\\Program Files\\Vestrano"
# What a Vestrano program folder holds before we come: its settings (with
# our status key among Vestrano's own, CR LF, Windows-1252) and its programs.
VESTRANO_FILES = {
    "Vestrano.ini": b"[Opciones]\r\nIdioma=Espa\xf1ol\r\n[Transformadores]\r\nTransformado=0\r\n",
    "VESTRANO.EXE": b"MZ" + bytes(range(256)) * 4,
    "Vestrano.hlp": b"?_\x03\x00" + b"\x00" * 60,
}


def run(*command, timeout=180, **kwargs):
    env = dict(os.environ, WINEDEBUG="-all")
    return subprocess.run(command, capture_output=True, stdin=subprocess.DEVNULL, env=env,
                          timeout=timeout, **kwargs)


def msiexec(*arguments):
    # Silent and never restarting the computer, as IT is told to run it.
    return run(WINE, "msiexec", *arguments, "/qn", "/norestart").returncode


def linux_path(windows_path):
    return os.path.join(PREFIX, "drive_c", *windows_path[3:].split("\\"))


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def contents(folder):
    found = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            found[name] = f.read()
    return found


def installed_versions():
    """The DisplayVersion of every installed product named transTalenoGepa."""
    done = run(WINE, "reg", "query", r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall", "/s")
    versions, current = [], None
    for line in done.stdout.decode("utf-8", "replace").splitlines():
        if line.startswith("HKEY_"):
            current = {}
        elif current is not None and line.strip():
            parts = line.split(None, 2)
            if len(parts) == 3:
                current[parts[0]] = parts[2]
                if current.get("DisplayName") == "transTalenoGepa" and "DisplayVersion" in current:
                    versions.append(current["DisplayVersion"])
                    current = None
    return sorted(versions)


def shortcuts():
    pattern = os.path.join(PREFIX, "drive_c", "**", "Start Menu", "Programs", "transTalenoGepa", "*.lnk")
    return sorted(os.path.basename(p) for p in glob.glob(pattern, recursive=True))


def build_older_package(folder, version):
    older = os.path.join(folder, f"transTalenoGepa-{version}-win64.msi")
    subprocess.run([os.environ["CMAKE_COMMAND"], f"-DSTAGE={STAGE}", f"-DMSI={older}", f"-DVERSION={version}",
                    "-DMANUFACTURER=transTalenoGepa", f"-DICON={os.environ['TT_ICON']}",
                    f"-DEPOCH={os.environ['TT_SOURCE_DATE_EPOCH']}", "-P", os.environ["TT_MSI_SCRIPT"]],
                   check=True, capture_output=True)
    return older


def setUpModule():
    shutil.rmtree(PREFIX, ignore_errors=True)
    os.makedirs(PREFIX)
    run(WINE, "wineboot", "-i")


def tearDownModule():
    run("wineserver", "-k")


class InstallUpgradeRepairRemove(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="tt-msi-")
        self.older = build_older_package(self.work, "0.9.0")
        self.folder = linux_path(INSTALLDIR)
        os.makedirs(self.folder)
        for name, data in VESTRANO_FILES.items():
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(data)
        self.processes = []

    def tearDown(self):
        stop_all(self.processes)
        shutil.rmtree(self.work, ignore_errors=True)

    def assert_installed(self, version):
        self.assertEqual(installed_versions(), [version])
        found = contents(self.folder)
        self.assertEqual(sorted(found), sorted(list(VESTRANO_FILES) + FILES))
        staged = contents(STAGE)
        for name in FILES:
            self.assertEqual(found[name], staged[name], name)
        for name, data in VESTRANO_FILES.items():
            self.assertEqual(found[name], data, name)
        self.assertEqual(shortcuts(), ["Ayuda de transTalenoGepa.lnk", "TransTalenoGEPA.lnk"])

    def assert_tool_runs(self):
        cli = INSTALLDIR + "\\transtaleno-cli.exe"
        done = run(WINE, cli, "--version")
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stdout.decode().strip(), "transtaleno-cli " + installed_versions()[0])
        school = os.path.join(self.work, "escuela")
        shutil.copytree(os.path.join(os.environ["TT_EXAMPLES"], "escuela-ejemplo"), school)
        vtemp = os.path.join(self.work, "vtemp")
        os.mkdir(vtemp)
        done = run(WINE, cli, "--vtemp", windows_path(vtemp), "exportar", windows_path(school))
        self.assertEqual(done.returncode, 0, done.stderr.decode("utf-8", "replace"))
        self.assertEqual(sorted(os.listdir(vtemp)), sorted(t + ".DBF" for t in TABLES))

    def assert_window_runs(self):
        window = subprocess.Popen([WINE, INSTALLDIR + "\\TransTalenoGEPA.exe"], cwd=self.work,
                                  env=dict(os.environ, WINEDEBUG="-all"),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(window)
        wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(CAPTION) + "$")
                 .stdout.split(), "the installed window")
        window.kill()
        window.wait()

    def test_install_over_an_older_version_run_repair_and_remove(self):
        self.assertEqual(msiexec("/i", self.older, "INSTALLDIR=" + INSTALLDIR), 0)
        self.assertEqual(installed_versions(), ["0.9.0"])

        # The upgrade replaces the older package in place: one copy, one product.
        self.assertEqual(msiexec("/i", MSI, "INSTALLDIR=" + INSTALLDIR), 0)
        version = re.search(r"-([0-9.]+)-win64\.msi$", MSI).group(1)
        self.assert_installed(version)
        self.assert_tool_runs()
        self.assert_window_runs()

        # An older package is refused and changes nothing.
        self.assertNotEqual(msiexec("/i", self.older, "INSTALLDIR=" + INSTALLDIR), 0)
        self.assert_installed(version)

        # The same package again, and a repair that brings back a lost file.
        self.assertEqual(msiexec("/i", MSI), 0)
        self.assert_installed(version)
        # (Wine 8's msiexec answers the /f option with status 69 and repairs
        # nothing; the same repair asked through its properties works.)
        os.remove(os.path.join(self.folder, "LEEME.txt"))
        self.assertEqual(msiexec("/i", MSI, "REINSTALL=ALL", "REINSTALLMODE=amus"), 0)
        self.assert_installed(version)

        # Removal leaves exactly Vestrano's files, as they were.
        self.assertEqual(msiexec("/x", MSI), 0)
        self.assertEqual(contents(self.folder), VESTRANO_FILES)
        self.assertEqual(installed_versions(), [])
        self.assertEqual(shortcuts(), [])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
