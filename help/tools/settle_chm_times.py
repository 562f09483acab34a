#!/usr/bin/env python3
"""Sets the two times that chmcmd stamps in a help file, the one in the
file header and the one in its #SYSTEM record, to a given time, in place.

    settle_chm_times.py FILE.chm SOURCE_DATE_EPOCH
"""
import struct
import sys

SYSTEM_TIMESTAMP = 10  # the #SYSTEM record code of the compile time


def encint(data, at):
    value = 0
    while True:
        byte = data[at]
        at += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, at


def directory_entry(data, wanted):
    """(offset in the file, length) of an entry of content section 0."""
    _, directory_offset, _ = struct.unpack_from("<QQQ", data, 0x38 + 8)
    content = struct.unpack_from("<Q", data, 0x58)[0]
    header_length, _, chunk_size = struct.unpack_from("<III", data, directory_offset + 8)
    chunks = struct.unpack_from("<I", data, directory_offset + 0x2C)[0]
    for number in range(chunks):
        chunk = directory_offset + header_length + number * chunk_size
        if data[chunk:chunk + 4] != b"PMGL":
            continue
        end = chunk + chunk_size - struct.unpack_from("<I", data, chunk + 4)[0]
        at = chunk + 20
        while at < end:
            length, at = encint(data, at)
            name = data[at:at + length]
            at += length
            section, at = encint(data, at)
            offset, at = encint(data, at)
            size, at = encint(data, at)
            if name == wanted and section == 0:
                return content + offset, size
    raise ValueError("settle_chm_times: falta %s en el fichero de ayuda" % wanted.decode())


def settle(path, epoch):
    with open(path, "rb") as source:
        data = bytearray(source.read())
    if data[:4] != b"ITSF":
        raise ValueError("settle_chm_times: %s no es un fichero de ayuda" % path)
    stamp = struct.pack("<I", epoch & 0xFFFFFFFF)
    data[0x10:0x14] = stamp
    offset, size = directory_entry(data, b"/#SYSTEM")
    at, end = offset + 4, offset + size
    while at + 4 <= end:
        code, length = struct.unpack_from("<HH", data, at)
        if code == SYSTEM_TIMESTAMP and length >= 4:
            data[at + 4:at + 8] = stamp
        at += 4 + length
    with open(path, "wb") as target:
        target.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("uso: settle_chm_times.py FICHERO.chm SOURCE_DATE_EPOCH")
    settle(sys.argv[1], int(sys.argv[2]))
