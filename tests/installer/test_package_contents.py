"""What the Windows packages hold, read back with tools that did not write
them: the zip with Python's zipfile, the installer with msitools (msiinfo,
msiextract), the programs' version resources with wrestool.

Environment: TT_PACKAGE_ZIP, TT_PACKAGE_MSI, TT_HELP_CHM (the Linux build's
GEPA.chm), TT_WINDOW_EXE, TT_CLI_EXE (the programs as linked),
TT_SOURCE_DATE_EPOCH (the time stamp of the build)."""
import datetime
import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from windows_resources import manifest, resource_types, version_info  # noqa: E402

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ZIP = os.environ["TT_PACKAGE_ZIP"]
MSI = os.environ["TT_PACKAGE_MSI"]
EPOCH = int(os.environ["TT_SOURCE_DATE_EPOCH"])
FILES = ["GEPA.chm", "LEEME.txt", "LICENCIAS.txt", "TransTalenoGEPA.exe", "transtaleno-cli.exe"]
UPGRADE_CODE = "{5B0E4F0B-7C52-4E61-9A2B-2F7A43C8D1E6}"


def project_version():
    """The version as the top CMakeLists.txt declares it: the one source."""
    with open(os.path.join(TOP, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(transTalenoGepa VERSION ([0-9.]+)", f.read()).group(1)


def msiinfo(*args):
    return subprocess.run(["msiinfo", *args], check=True, capture_output=True, text=True).stdout


def table(name):
    """The rows of one MSI table as dictionaries by column name."""
    lines = msiinfo("export", MSI, name).splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:]]


def zip_entries():
    with zipfile.ZipFile(ZIP) as package:
        return {entry.filename: package.read(entry) for entry in package.infolist()}


class ZipPackage(unittest.TestCase):
    def test_the_files_and_the_help_of_the_linux_build(self):
        entries = zip_entries()
        self.assertEqual(sorted(entries), FILES)
        with open(os.environ["TT_HELP_CHM"], "rb") as f:
            self.assertEqual(entries["GEPA.chm"], f.read())
        for program, built in (("TransTalenoGEPA.exe", os.environ["TT_WINDOW_EXE"]),
                               ("transtaleno-cli.exe", os.environ["TT_CLI_EXE"])):
            with open(built, "rb") as f:
                self.assertEqual(entries[program], f.read(), program)

    def test_fixed_entries_in_name_order_with_the_build_time(self):
        with zipfile.ZipFile(ZIP) as package:
            infos = package.infolist()
        self.assertEqual([info.filename for info in infos], FILES)
        # Zip times count even seconds.
        stamp = datetime.datetime.fromtimestamp(max(EPOCH, 315532800) // 2 * 2, datetime.timezone.utc)
        for info in infos:
            with self.subTest(entry=info.filename):
                self.assertEqual(info.date_time, stamp.timetuple()[:6])
                self.assertEqual(info.extra, b"")
                self.assertEqual(info.create_system, 0)

    def test_readme_in_windows_1252_with_the_version_and_the_advice(self):
        raw = zip_entries()["LEEME.txt"]
        self.assertNotIn(b"\n", raw.replace(b"\r\n", b""), "CR LF line ends only")
        text = raw.decode("cp1252")
        self.assertNotIn("<versión>", text)
        self.assertIn(f"msiexec /i transTalenoGepa-{project_version()}-win64.msi INSTALLDIR=", text)
        for advice in ("Desbloquear", "Unblock-File", "carpeta de red", "SmartScreen", "LICENCIAS.txt"):
            with self.subTest(advice=advice):
                self.assertIn(advice, text)

    def test_licence_notices_name_what_is_linked_with_its_texts(self):
        raw = zip_entries()["LICENCIAS.txt"]
        self.assertTrue(raw.startswith(b"\xEF\xBB\xBF"), "UTF-8 with its mark, for Notepad")
        self.assertNotIn(b"\n", raw.replace(b"\r\n", b""), "CR LF line ends only")
        text = raw[3:].decode("utf-8")
        for needed in ("MinGW-w64", "winpthreads", "libstdc++", "GCC RUNTIME LIBRARY EXCEPTION",
                       "Files: mingw-w64-libraries/winpthreads/*", "License: ZPL-2.1",
                       "GNU GENERAL PUBLIC LICENSE\r\n                       Version 3"):
            with self.subTest(needed=needed):
                self.assertIn(needed, text)


class Installer(unittest.TestCase):
    def test_summary_names_product_version_manufacturer_and_spanish(self):
        summary = dict(line.split(": ", 1) for line in msiinfo("suminfo", MSI).splitlines() if ": " in line)
        self.assertIn("transTalenoGepa " + project_version(), summary["Subject"])
        self.assertEqual(summary["Author"], "transTalenoGepa")
        self.assertEqual(summary["Template"], "x64;3082")
        self.assertRegex(summary["Revision number (UUID)"], r"^\{[0-9A-F-]{36}\}$")
        built = datetime.datetime.fromtimestamp(EPOCH, datetime.timezone.utc).strftime("%a %b %e %H:%M:%S %Y")
        # msiinfo shows the times in the machine's zone; the tests run in UTC or
        # compare only the date when the zone moves it.
        for field in ("Created", "Last saved"):
            with self.subTest(field=field):
                self.assertEqual(summary[field].split()[-1], built.split()[-1])

    def test_properties(self):
        properties = {row["Property"]: row["Value"] for row in table("Property")}
        self.assertEqual(properties["ProductVersion"], project_version())
        self.assertEqual(properties["ProductName"], "transTalenoGepa")
        self.assertEqual(properties["Manufacturer"], "transTalenoGepa")
        self.assertEqual(properties["ProductLanguage"], "3082")
        self.assertEqual(properties["UpgradeCode"], UPGRADE_CODE)
        self.assertEqual(properties["ALLUSERS"], "1")

    def test_files_are_the_zip_files_into_the_program_folder(self):
        files = table("File")
        self.assertEqual(sorted(row["FileName"] for row in files), sorted(FILES))
        directories = {row["Directory"]: row for row in table("Directory")}
        self.assertEqual(directories["INSTALLDIR"]["Directory_Parent"], "ProgramFilesFolder")
        self.assertEqual(directories["INSTALLDIR"]["DefaultDir"], "Vestrano")
        with tempfile.TemporaryDirectory() as extracted:
            subprocess.run(["msiextract", "-C", extracted, MSI], check=True, capture_output=True)
            folder = os.path.join(extracted, "Program Files", "Vestrano")
            self.assertEqual(sorted(os.listdir(folder)), FILES)
            entries = zip_entries()
            for name in FILES:
                with self.subTest(file=name), open(os.path.join(folder, name), "rb") as f:
                    self.assertEqual(f.read(), entries[name])

    def test_start_menu_shortcuts_to_the_window_and_the_help(self):
        shortcuts = {row["Name"]: row for row in table("Shortcut")}
        self.assertEqual(sorted(shortcuts), ["Ayuda de transTalenoGepa", "TransTalenoGEPA"])
        self.assertEqual(shortcuts["TransTalenoGEPA"]["Target"], "[INSTALLDIR]TransTalenoGEPA.exe")
        self.assertEqual(shortcuts["TransTalenoGEPA"]["Icon_"], "transtaleno.ico")
        self.assertEqual(shortcuts["Ayuda de transTalenoGepa"]["Target"], "[INSTALLDIR]GEPA.chm")
        for row in shortcuts.values():
            self.assertEqual(row["Directory_"], "MenuFolder")
        self.assertEqual({row["Directory"]: row["Directory_Parent"] for row in table("Directory")}["MenuFolder"],
                         "ProgramMenuFolder")

    def test_major_upgrade_and_refused_downgrade(self):
        upgrades = table("Upgrade")
        self.assertEqual({row["UpgradeCode"] for row in upgrades}, {UPGRADE_CODE})
        self.assertEqual({row["ActionProperty"] for row in upgrades},
                         {"WIX_UPGRADE_DETECTED", "WIX_DOWNGRADE_DETECTED"})
        sequence = {row["Action"]: int(row["Sequence"]) for row in table("InstallExecuteSequence")}
        self.assertLess(sequence["FindRelatedProducts"], sequence["RemoveExistingProducts"])
        conditions = {row["Condition"] for row in table("LaunchCondition")}
        self.assertIn("NOT WIX_DOWNGRADE_DETECTED", conditions)


class ProgramIdentity(unittest.TestCase):
    def test_version_resources(self):
        version = project_version()
        numbers = tuple(int(n) for n in version.split(".")) + (0,) * (4 - len(version.split(".")))
        for variable, name, description in (
                ("TT_WINDOW_EXE", "TransTalenoGEPA.exe", "ventana de conversión entre GEPA y Vestrano"),
                ("TT_CLI_EXE", "transtaleno-cli.exe", "desde la línea de órdenes")):
            with self.subTest(program=name):
                info = version_info(os.environ[variable])
                self.assertEqual(info["fixed"], numbers)
                self.assertEqual(info["translations"], [(0x0C0A, 1200)])
                strings = info["strings"]["0C0A04B0"]
                self.assertEqual(strings["FileVersion"], version)
                self.assertEqual(strings["ProductVersion"], version)
                self.assertEqual(strings["ProductName"], "transTalenoGepa")
                self.assertEqual(strings["OriginalFilename"], name)
                self.assertIn(description, strings["FileDescription"])

    def test_manifests_declare_long_paths_and_windows_10(self):
        settings = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
        windows_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
        for variable, name, controls in (("TT_WINDOW_EXE", "TransTalenoGEPA", True),
                                         ("TT_CLI_EXE", "transtaleno-cli", False)):
            with self.subTest(program=name):
                found = manifest(os.environ[variable])
                identity = found.find("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
                self.assertEqual(identity.get("name"), "transTalenoGepa." + name)
                self.assertEqual([e.text for e in found.iter(settings + "longPathAware")], ["true"])
                self.assertEqual([e.get("Id") for e in found.iter(
                    "{urn:schemas-microsoft-com:compatibility.v1}supportedOS")], [windows_10])
                # The common controls and the DPI settings are the window's alone.
                names = [e.get("name") for e in found.iter("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")]
                self.assertEqual("Microsoft.Windows.Common-Controls" in names, controls)
                self.assertEqual(bool(list(found.iter(settings + "dpiAwareness"))), controls)

    def test_window_program_carries_its_icon_in_every_size(self):
        listing = resource_types(os.environ["TT_WINDOW_EXE"])
        self.assertIn("type=group_icon", listing)
        with tempfile.TemporaryDirectory() as folder:
            icon = os.path.join(folder, "icono.ico")
            subprocess.run(["wrestool", "-x", "--type=group_icon", "-o", icon, os.environ["TT_WINDOW_EXE"]],
                           check=True)
            sizes = subprocess.run(["icotool", "-l", icon], check=True, capture_output=True, text=True).stdout
        for size in (16, 32, 48, 256):
            with self.subTest(size=size):
                self.assertIn(f"--width={size} --height={size}", sizes)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
