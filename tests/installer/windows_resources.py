"""Reads a Windows program's version resource, as Explorer's Properties
shows it, and its manifest, from the bytes that wrestool extracts (an
independent reader of the PE file)."""
import struct
import subprocess
from xml.etree import ElementTree


def _align(offset):
    return (offset + 3) & ~3


def _node(data, at):
    """(key, value bytes, children, end) of one VS_VERSIONINFO node."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = _align(key_end + 2)
    size = value_length * 2 if kind == 1 else value_length  # text values count characters
    value = data[value_at:value_at + size]
    children = []
    child = _align(value_at + size)
    while child < end:
        parsed = _node(data, child)
        children.append(parsed)
        child = _align(parsed[3])
    return key, value, children, end


def version_info(exe):
    """{'fixed': (file version numbers), 'strings': {language block: {name: text}},
    'translations': [(language, code page)]} of the program."""
    data = subprocess.run(["wrestool", "-x", "--raw", "--type=16", exe], check=True,
                          capture_output=True).stdout
    key, value, children, _ = _node(data, 0)
    assert key == "VS_VERSION_INFO", key
    signature, _, ms, ls = struct.unpack_from("<IIII", value, 0)
    assert signature == 0xFEEF04BD
    found = {"fixed": (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF), "strings": {}, "translations": []}
    for child_key, _, blocks, _ in children:
        if child_key == "StringFileInfo":
            for block_key, _, entries, _ in blocks:
                found["strings"][block_key] = {
                    name: text.decode("utf-16-le").rstrip("\0") for name, text, _, _ in entries}
        elif child_key == "VarFileInfo":
            for _, pairs, _, _ in blocks:
                found["translations"] += [struct.unpack_from("<HH", pairs, i) for i in range(0, len(pairs), 4)]
    return found


def resource_types(exe):
    """The resource types and names that the program holds, as wrestool lists them."""
    listing = subprocess.run(["wrestool", "-l", exe], check=True, capture_output=True, text=True).stdout
    return listing


def manifest(exe):
    """The program's manifest (resource type 24, name 1: the one the system
    reads when it starts the program) as an ElementTree element."""
    data = subprocess.run(["wrestool", "-x", "--raw", "--type=24", "--name=1", exe], check=True,
                          capture_output=True).stdout
    return ElementTree.fromstring(data)
