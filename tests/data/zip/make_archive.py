"""Makes the zip archives the zip tests read, the way foreign zippers write them.

make_archive.py OUT names NAME...   one entry per NAME, stored under exactly that name, each "x"
make_archive.py OUT damaged         one stored entry "data.txt" with one data byte flipped
"""
import sys
import zipfile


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


if __name__ == '__main__':
    if sys.argv[2] == 'names':
        named(sys.argv[1], sys.argv[3:])
    else:
        damaged(sys.argv[1])
