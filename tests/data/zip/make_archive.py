"""Makes the zip archives the zip tests read, the way foreign zippers write them.

make_archive.py OUT names NAME...   one entry per NAME, stored under exactly that name, each "x"
make_archive.py OUT damaged         one stored entry "data.txt" with one data byte flipped
make_archive.py OUT sized DECLARED ACTUAL
                                    one deflated entry "gross.bin" of ACTUAL zero bytes whose
                                    headers declare DECLARED bytes (zip64 sizes from 4 GiB on)
"""
import struct
import sys
import zipfile
import zlib


def named(out, names):
    with zipfile.ZipFile(out, 'w') as archive:
        for name in names:
            archive.writestr(zipfile.ZipInfo(name), 'x')


def damaged(out):
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_STORED) as archive:
        archive.writestr('data.txt', 'Die Daten dieses Eintrags werden verfälscht.')
    raw = bytearray(open(out, 'rb').read())
    raw[raw.index(b'Daten')] ^= 0x20
    open(out, 'wb').write(raw)


def sized(out, declared, actual):
    data = bytes(actual)
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(data) + packer.flush()
    name = b'gross.bin'
    crc = zlib.crc32(data)
    wide = declared >= 0xFFFFFFFF
    # The zip64 extra field carries both sizes, uncompressed first.
    extra = struct.pack('<HHQQ', 1, 16, declared, len(packed)) if wide else b''
    small = (0xFFFFFFFF, 0xFFFFFFFF) if wide else (len(packed), declared)
    version = 45 if wide else 20
    local = struct.pack('<IHHHHHIIIHH', 0x04034b50, version, 0, 8, 0, 0x21, crc, small[0], small[1],
                        len(name), len(extra)) + name + extra
    central = struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, version, version, 0, 8, 0, 0x21, crc,
                          small[0], small[1], len(name), len(extra), 0, 0, 0, 0, 0) + name + extra
    start = len(local) + len(packed)
    end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 1, 1, len(central), start, 0)
    with open(out, 'wb') as archive:
        archive.write(local + packed + central + end)


if __name__ == '__main__':
    if sys.argv[2] == 'names':
        named(sys.argv[1], sys.argv[3:])
    elif sys.argv[2] == 'sized':
        sized(sys.argv[1], int(sys.argv[3]), int(sys.argv[4]))
    else:
        damaged(sys.argv[1])
