"""Which libraries the shipped Windows programs may name, in one place, and
how to read the names a program holds.

Windows loads a library that is one of its known DLLs (the registry key
HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\KnownDLLs of
Windows 10 and 11, and ntdll, which every process has before it starts)
from the system folder only; any other name is looked for beside the
program first. The common controls come through the side-by-side
manifest (version 6 from the system's WinSxS store), never by the search."""
import re
import subprocess

OBJDUMP = "x86_64-w64-mingw32-objdump"

KNOWN_DLLS = frozenset(name + ".dll" for name in (
    "advapi32", "clbcatq", "combase", "comdlg32", "coml2", "difxapi", "gdi32", "gdiplus",
    "imagehlp", "imm32", "kernel32", "msctf", "msvcrt", "normaliz", "nsi", "ntdll", "ole32",
    "oleaut32", "psapi", "rpcrt4", "sechost", "setupapi", "shcore", "shell32", "shlwapi",
    "user32", "wldap32", "ws2_32"))
THROUGH_MANIFEST = frozenset({"comctl32.dll"})
ALLOWED_IMPORTS = KNOWN_DLLS | THROUGH_MANIFEST

# Loaded by the programs while they run, each from the system folder only
# (LoadLibraryExW with LOAD_LIBRARY_SEARCH_SYSTEM32): the HTML Help engine,
# msimg32, which the window loads before the theme engine looks for it, and
# oleacc, through which the window's controls answer screen readers.
LOADED_AT_RUN_TIME = frozenset({"hhctrl.ocx", "msimg32.dll", "oleacc.dll"})

# Imported by earlier versions, and so what someone would plant first.
FORMERLY_IMPORTED = frozenset({"bcrypt.dll", "msimg32.dll"})

COMMON_CONTROLS_6 = re.compile(
    rb'name="Microsoft\.Windows\.Common-Controls"[^>]*version="6\.', re.S)


def imports(exe):
    """The names of the libraries in the import tables of `exe`, lower case."""
    done = subprocess.run([OBJDUMP, "-p", exe], capture_output=True, text=True, check=True)
    return sorted({name.lower() for name in re.findall(r"^\s*DLL Name: (\S+)$", done.stdout, re.M)})


def library_names(exe):
    """Every library name written in `exe`, as bytes or UTF-16 text, lower
    case: what the program could ask the system to load by name."""
    with open(exe, "rb") as f:
        data = f.read()
    pattern = rb"[A-Za-z0-9_\-]{2,40}\.(?:dll|ocx|drv|cpl)\b"
    names = set(re.findall(pattern, data, re.I))
    wide = rb"(?:[A-Za-z0-9_\-]\x00){2,40}\.\x00(?:[dD]\x00[lL]\x00[lL]|[oO]\x00[cC]\x00[xX]|[dD]\x00[rR]\x00[vV]|[cC]\x00[pP]\x00[lL])\x00"
    names.update(_wide_name(found.replace(b"\x00", b"")) for found in re.findall(wide, data))
    return sorted({name.decode("ascii").lower() for name in names})


def _wide_name(name):
    """A name read as UTF-16. A byte string's last letter and its terminator
    read as one more UTF-16 letter before a wide name that follows it
    ("_M_create\\0", then L"oleacc.dll"): such a name is the known one it
    ends with."""
    known = {n.encode() for n in ALLOWED_IMPORTS | LOADED_AT_RUN_TIME}
    if name.lower() in known:
        return name
    return next((name[i:] for i in range(1, len(name)) if name[i:].lower() in known), name)


def has_common_controls_manifest(exe):
    with open(exe, "rb") as f:
        return COMMON_CONTROLS_6.search(f.read()) is not None
