#!/usr/bin/env python3
"""Settles what wixl (0.101, Debian 12's) leaves to chance in an MSI's
summary information: the package code (a new random one on every run),
the creation and last-saved times (the clock) and the language of the
template (always 1033). All three are rewritten in place, at the same
length, so the rest of the compound file stays as wixl wrote it.

    msi_summary.py FILE.msi PACKAGE_CODE LANGUAGE SOURCE_DATE_EPOCH
"""
import struct
import sys

SUMMARY_STREAM = "\x05SummaryInformation"
FREE, END_OF_CHAIN = 0xFFFFFFFF, 0xFFFFFFFE
PID_TEMPLATE, PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 7, 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64


class CompoundFile:
    """Just enough of the compound file format to find one stream's bytes."""

    def __init__(self, data):
        if data[:8] != b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1":
            raise ValueError("no es un fichero compuesto (MSI)")
        self.data = data
        self.sector_size = 1 << struct.unpack_from("<H", data, 30)[0]
        self.mini_sector_size = 1 << struct.unpack_from("<H", data, 32)[0]
        (fat_sectors, self.first_directory, _, self.mini_cutoff, self.first_mini_fat,
         mini_fat_sectors, first_difat, difat_sectors) = struct.unpack_from("<IIIIIIII", data, 44)
        difat = list(struct.unpack_from("<109I", data, 76))
        sector = first_difat
        for _ in range(difat_sectors):
            words = struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(sector))
            difat.extend(words[:-1])
            sector = words[-1]
        self.fat = []
        for sector in difat[:fat_sectors]:
            self.fat.extend(struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(sector)))
        self.mini_fat = []
        for sector in self.chain(self.first_mini_fat, self.fat)[:mini_fat_sectors]:
            self.mini_fat.extend(struct.unpack_from(f"<{self.sector_size // 4}I", data, self.offset(sector)))
        root = self.entries()[0]
        self.mini_stream_sectors = self.chain(root[1], self.fat)

    def offset(self, sector):
        return (sector + 1) * self.sector_size

    def chain(self, start, table):
        sectors = []
        while start not in (FREE, END_OF_CHAIN):
            if len(sectors) > len(table):
                raise ValueError("cadena de sectores circular")
            sectors.append(start)
            start = table[start]
        return sectors

    def entries(self):
        """(name, first sector, size) of every directory entry."""
        found = []
        for sector in self.chain(self.first_directory, self.fat):
            base = self.offset(sector)
            for at in range(base, base + self.sector_size, 128):
                name_length = struct.unpack_from("<H", self.data, at + 64)[0]
                name = self.data[at:at + max(name_length - 2, 0)].decode("utf-16-le")
                start, size = struct.unpack_from("<IQ", self.data, at + 116)
                found.append((name, start, size))
        return found

    def stream_offsets(self, name):
        """The file offset of every byte of the named stream, in order."""
        for entry_name, start, size in self.entries():
            if entry_name == name:
                break
        else:
            raise ValueError(f"falta el flujo {name!r}")
        offsets = []
        if size < self.mini_cutoff:
            per_sector = self.sector_size // self.mini_sector_size
            for mini in self.chain(start, self.mini_fat):
                host = self.mini_stream_sectors[mini // per_sector]
                base = self.offset(host) + (mini % per_sector) * self.mini_sector_size
                offsets.extend(range(base, base + self.mini_sector_size))
        else:
            for sector in self.chain(start, self.fat):
                base = self.offset(sector)
                offsets.extend(range(base, base + self.sector_size))
        return offsets[:size]


def properties(stream):
    """{property id: (offset of its value, type)} of the summary's one section."""
    section = struct.unpack_from("<I", stream, 28 + 16)[0]
    count = struct.unpack_from("<I", stream, section + 4)[0]
    found = {}
    for index in range(count):
        pid, at = struct.unpack_from("<II", stream, section + 8 + 8 * index)
        found[pid] = (section + at + 4, struct.unpack_from("<I", stream, section + at)[0])
    return found


def replace_string(stream, props, pid, text):
    at, kind = props[pid]
    length = struct.unpack_from("<I", stream, at)[0]
    value = text.encode("ascii") + b"\0"
    if kind != VT_LPSTR or len(value) != length:
        raise ValueError(f"la propiedad {pid} no tiene la longitud de {text!r}")
    stream[at + 4:at + 4 + length] = value


def replace_time(stream, props, pid, epoch):
    at, kind = props[pid]
    if kind != VT_FILETIME:
        raise ValueError(f"la propiedad {pid} no es una fecha")
    stream[at:at + 8] = struct.pack("<Q", (epoch + 11644473600) * 10_000_000)


def settle(path, package_code, language, epoch):
    with open(path, "rb") as source:
        data = bytearray(source.read())
    offsets = CompoundFile(data).stream_offsets(SUMMARY_STREAM)
    stream = bytearray(data[i] for i in offsets)
    props = properties(stream)
    platform = stream[props[PID_TEMPLATE][0] + 4:].split(b";", 1)[0].decode("ascii")
    replace_string(stream, props, PID_TEMPLATE, f"{platform};{language}")
    replace_string(stream, props, PID_REVNUMBER, "{" + package_code.upper() + "}")
    replace_time(stream, props, PID_CREATE_DTM, epoch)
    replace_time(stream, props, PID_LASTSAVE_DTM, epoch)
    for offset, byte in zip(offsets, stream):
        data[offset] = byte
    with open(path, "wb") as target:
        target.write(data)


def main():
    if len(sys.argv) != 5:
        sys.exit("uso: msi_summary.py FICHERO.msi CODIGO_DE_PAQUETE IDIOMA SOURCE_DATE_EPOCH")
    settle(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]))


if __name__ == "__main__":
    main()
