"""Runs of the Linux tool and of the Windows tool under Wine, with the
same arguments, each answering (exit status, stdout lines, stderr lines)."""
import os
import subprocess

WINE = os.environ.get("WINE", "wine")
WINDOWS_CLI = os.environ.get("TT_WINDOWS_CLI", "transtaleno-cli.exe")
LINUX_CLI = os.environ.get("TT_LINUX_CLI", "")


def _environment():
    env = dict(os.environ)
    env.pop("VTEMP", None)
    env["WINEDEBUG"] = "-all"
    # One locale for both: the office's. Wine takes the Windows user's locale
    # and the character set of command lines and file names from it.
    env["LC_ALL"] = "es_ES.UTF-8"
    return env


def _run(command, cwd):
    done = subprocess.run(command, capture_output=True, stdin=subprocess.DEVNULL, env=_environment(),
                          cwd=cwd, timeout=120)
    return (done.returncode,
            done.stdout.decode("utf-8").splitlines(),
            done.stderr.decode("utf-8").splitlines())


def run_linux(args, cwd=None):
    return _run([LINUX_CLI] + list(args), cwd)


def run_windows(args, cwd=None):
    return _run([WINE, WINDOWS_CLI] + list(args), cwd)
