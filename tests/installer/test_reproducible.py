"""Two builds of the same sources give the same bytes. The sources of the
build under test (every file git tracks or would track, as they are in the
working tree) are copied to a second, clean folder inside the build folder,
and scripts/build-windows builds them there from a fresh configure with the
same SOURCE_DATE_EPOCH; then both programs, GEPA.chm, the zip and the
installer of the two builds are compared by SHA-256. The second build takes
the compiler's output from ccache when the caller's environment sets it up
(the sources lie at the same depth under the build folder so that
CCACHE_BASEDIR finds them alike), so what it rebuilds for real is linking,
the help and the packaging: the steps that stamp times and codes.
Then the same copy is built once more with --sign and a throwaway
certificate, and --timestamp with a throwaway time-stamping server
(certificates.TimeStampingServer): the programs in the zip and the
installer come out signed and time-stamped, and only the packaging steps
run again.

Environment: TT_SOURCE_DIR, TT_BUILD (the Windows build folder),
TT_SOURCE_DATE_EPOCH, TT_WINDOW_EXE, TT_CLI_EXE, TT_HELP_CHM,
TT_PACKAGE_ZIP, TT_PACKAGE_MSI."""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from certificates import TimeStampingServer, throwaway_certificate  # noqa: E402

SOURCE = os.path.abspath(os.environ["TT_SOURCE_DIR"])
BUILD = os.path.abspath(os.environ["TT_BUILD"])
COPY = os.path.join(BUILD, "reproducible", "src")


def source_files():
    listing = subprocess.run(["git", "-C", SOURCE, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                             check=True, capture_output=True).stdout
    return sorted({name for name in listing.decode("utf-8").split("\0")
                   if name and os.path.isfile(os.path.join(SOURCE, name))})


def copy_sources():
    shutil.rmtree(os.path.dirname(COPY), ignore_errors=True)
    for name in source_files():
        target = os.path.join(COPY, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(SOURCE, name), target)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class ReproducibleBuild(unittest.TestCase):
    def test_second_clean_build_gives_the_same_bytes(self):
        copy_sources()
        env = dict(os.environ, SOURCE_DATE_EPOCH=os.environ["TT_SOURCE_DATE_EPOCH"])
        done = subprocess.run([os.path.join(COPY, "scripts", "build-windows")], env=env,
                              capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=3000)
        self.assertEqual(done.returncode, 0, done.stdout[-3000:] + done.stderr[-3000:])
        first = {"TransTalenoGEPA.exe": os.environ["TT_WINDOW_EXE"],
                 "transtaleno-cli.exe": os.environ["TT_CLI_EXE"],
                 "GEPA.chm": os.environ["TT_HELP_CHM"],
                 "zip": os.environ["TT_PACKAGE_ZIP"],
                 "msi": os.environ["TT_PACKAGE_MSI"]}
        second_build = os.path.join(COPY, "build", "windows")
        second = {"TransTalenoGEPA.exe": os.path.join(second_build, "winapp", "TransTalenoGEPA.exe"),
                  "transtaleno-cli.exe": os.path.join(second_build, "cli", "transtaleno-cli.exe"),
                  "GEPA.chm": os.path.join(COPY, "build", "release", "app", "GEPA.chm"),
                  "zip": os.path.join(second_build, os.path.basename(first["zip"])),
                  "msi": os.path.join(second_build, os.path.basename(first["msi"]))}
        report = []
        for name in first:
            hashes = sha256(first[name]), sha256(second[name])
            report.append(f"{name:22} {hashes[0]}  {hashes[1]}")
            with self.subTest(file=name):
                self.assertEqual(hashes[0], hashes[1], f"{first[name]} and {second[name]} differ")
        with open(os.path.join(BUILD, "reproducible", "hashes.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(report) + "\n")
        print("\n".join(report))
        self.check_signed_build(env, second)

    def check_signed_build(self, env, unsigned):
        with tempfile.TemporaryDirectory() as work:
            certificate, pfx = throwaway_certificate(work, "Firma de prueba", "secreta")
            script = os.path.join(COPY, "scripts", "build-windows")
            refused = subprocess.run([script, "--sign", pfx], env={k: v for k, v in env.items()
                                                                     if k != "TT_SIGN_PASSWORD"},
                                     capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=600)
            self.assertNotEqual(refused.returncode, 0)
            self.assertIn("TT_SIGN_PASSWORD", refused.stderr)
            with TimeStampingServer(work) as server:
                done = subprocess.run([script, "--sign", pfx, "--timestamp", server.url],
                                      env=dict(env, TT_SIGN_PASSWORD="secreta"), capture_output=True, text=True,
                                      stdin=subprocess.DEVNULL, timeout=3000)
                self.assertEqual(done.returncode, 0, done.stdout[-3000:] + done.stderr[-3000:])
                self.assertEqual(server.answered, 3, "both programs and the installer time-stamped")
            with zipfile.ZipFile(unsigned["zip"]) as package:
                for program in ("TransTalenoGEPA.exe", "transtaleno-cli.exe"):
                    signed = os.path.join(work, program)
                    with open(signed, "wb") as f:
                        f.write(package.read(program))
                    self.assert_signed(signed, certificate, server.certificate)
            self.assert_signed(unsigned["msi"], certificate, server.certificate)
            # The programs as linked stay unsigned: only the packaged copies are signed.
            self.assertNotEqual(subprocess.run(["osslsigncode", "verify", "-in", unsigned["TransTalenoGEPA.exe"]],
                                               capture_output=True).returncode, 0)
        # Back to an unsigned build, as the copy was.
        subprocess.run([os.path.join(COPY, "scripts", "build-windows")], env=env, check=True,
                       capture_output=True, stdin=subprocess.DEVNULL, timeout=3000)

    def assert_signed(self, path, certificate, time_stamping_certificate):
        checked = subprocess.run(["osslsigncode", "verify", "-in", path, "-CAfile", certificate,
                                  "-TSA-CAfile", time_stamping_certificate], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, path + "\n" + checked.stdout + checked.stderr)
        self.assertIn("Firma de prueba", checked.stdout)
        self.assertIn("Timestamp Server Signature verification: ok", checked.stdout)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
