"""Signing (packaging/windows/sign.cmake, what scripts/build-windows --sign
runs): with a throwaway self-signed certificate made here by openssl, both
programs and the installer get an Authenticode signature that
osslsigncode verifies against that certificate; the signed programs still
run and the signed installer still reads. A wrong password, or none,
signs nothing and leaves the files as they were. The packages as built
(unsigned by default) carry no signature.

With a time-stamping server (--timestamp), each signature carries the time
countersigned by that server. No real one is reachable from the test
machines: a throwaway one runs here (certificates.TimeStampingServer,
openssl ts behind an HTTP server on 127.0.0.1), and osslsigncode talks to
it as to any other. A server that does not answer signs nothing.
scripts/build-windows takes the option only with --sign; the whole way
from the script to the packages is in test_reproducible.py.

Environment: WINE, WINEPREFIX, CMAKE_COMMAND, TT_SIGN_SCRIPT, TT_PACKAGE_STAGE,
TT_PACKAGE_MSI, TT_BUILD_WINDOWS (scripts/build-windows)."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from certificates import TimeStampingServer, refusing_url, throwaway_certificate  # noqa: E402

STAGE = os.environ["TT_PACKAGE_STAGE"]
MSI = os.environ["TT_PACKAGE_MSI"]
PASSWORD = "contraseña de prueba"


def run(*command, env=None):
    return subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL,
                          env=env, timeout=180)


def sign(files, certificate, password, timestamp=None):
    env = dict(os.environ)
    env.pop("TT_SIGN_PASSWORD", None)
    if password is not None:
        env["TT_SIGN_PASSWORD"] = password
    stamp = ["-DTIMESTAMP=" + timestamp] if timestamp else []
    return run(os.environ["CMAKE_COMMAND"], "-DFILES=" + ";".join(files), "-DCERT=" + certificate, *stamp,
               "-P", os.environ["TT_SIGN_SCRIPT"], env=env)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def verify(path, ca_file=None, tsa_file=None):
    command = ["osslsigncode", "verify", "-in", path]
    if ca_file:
        command += ["-CAfile", ca_file]
    if tsa_file:
        command += ["-TSA-CAfile", tsa_file]
    return run(*command)


class Signing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="tt-firma-")
        cls.certificate_pem, cls.pfx = throwaway_certificate(cls.work, "Prueba de transTalenoGepa", PASSWORD)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def copies(self):
        folder = tempfile.mkdtemp(dir=self.work)
        files = [shutil.copy(os.path.join(STAGE, name), folder)
                 for name in ("TransTalenoGEPA.exe", "transtaleno-cli.exe")]
        files.append(shutil.copy(MSI, folder))
        return files

    def test_built_packages_are_unsigned(self):
        for path in (os.path.join(STAGE, "TransTalenoGEPA.exe"), os.path.join(STAGE, "transtaleno-cli.exe"), MSI):
            with self.subTest(file=os.path.basename(path)):
                self.assertNotEqual(verify(path).returncode, 0)

    def test_programs_and_installer_signed_and_verified(self):
        files = self.copies()
        done = sign(files, self.pfx, PASSWORD)
        self.assertEqual(done.returncode, 0, done.stderr)
        for path in files:
            with self.subTest(file=os.path.basename(path)):
                checked = verify(path, self.certificate_pem)
                self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
                self.assertIn("Prueba de transTalenoGepa", checked.stdout)
        cli = files[1]
        ran = run(os.environ["WINE"], cli, "--version", env=dict(os.environ, WINEDEBUG="-all"))
        self.assertEqual(ran.returncode, 0, ran.stderr)
        self.assertTrue(ran.stdout.startswith("transtaleno-cli "))
        self.assertEqual(run("msiinfo", "export", files[2], "File").returncode, 0)

    def test_wrong_or_missing_password_signs_nothing(self):
        for password in ("otra", None):
            with self.subTest(password=password):
                files = self.copies()
                before = [read(path) for path in files]
                done = sign(files, self.pfx, password)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn("sign.cmake", done.stderr)
                self.assertEqual([read(path) for path in files], before)
                self.assertEqual(sorted(os.listdir(os.path.dirname(files[0]))),
                                 sorted(os.path.basename(path) for path in files))

    def test_time_stamped_by_the_server_given(self):
        files = self.copies()
        with TimeStampingServer(self.work) as server:
            done = sign(files, self.pfx, PASSWORD, server.url)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(server.answered, len(files), "one time stamp a file")
        for path in files:
            with self.subTest(file=os.path.basename(path)):
                checked = verify(path, self.certificate_pem, server.certificate)
                self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
                self.assertIn("Timestamp Server Signature verification: ok", checked.stdout)
                self.assertIn("Sellado de tiempo de prueba", checked.stdout)
        # Without the option, no time stamp.
        unstamped = self.copies()
        self.assertEqual(sign(unstamped, self.pfx, PASSWORD).returncode, 0)
        self.assertIn("Timestamp is not available", verify(unstamped[0], self.certificate_pem).stdout)

    def test_a_time_stamping_server_that_does_not_answer_signs_nothing(self):
        files = self.copies()
        before = [read(path) for path in files]
        with refusing_url() as url:
            done = sign(files, self.pfx, PASSWORD, url)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("servidor de sellado de tiempo " + url, done.stderr)
        self.assertEqual([read(path) for path in files], before)

    def test_build_script_takes_a_timestamp_only_with_sign_and_says_why(self):
        script = os.environ["TT_BUILD_WINDOWS"]
        helped = run(script, "--help")
        self.assertEqual(helped.returncode, 0, helped.stderr)
        self.assertIn("--timestamp URL", helped.stdout)
        self.assertIn("deja de valer cuando caduca el certificado", " ".join(helped.stdout.split()))
        for arguments in (["--timestamp", "http://127.0.0.1/"], ["--sign", self.pfx, "--timestamp"]):
            with self.subTest(arguments=arguments):
                refused = run(script, *arguments, env=dict(os.environ, TT_SIGN_PASSWORD=PASSWORD))
                self.assertEqual(refused.returncode, 64, refused.stderr)
                self.assertIn("build-windows:", refused.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
