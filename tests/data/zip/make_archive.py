"""Makes the zip archives the zip tests read, the way foreign zippers write them.

make_archive.py OUT names NAME...   one entry per NAME, stored under exactly that name, each "x"
make_archive.py OUT damaged         one stored entry "data.txt" with one data byte flipped
make_archive.py OUT sized DECLARED ACTUAL
                                    one deflated entry "gross.bin" of ACTUAL zero bytes whose
                                    headers declare DECLARED bytes (zip64 sizes from 4 GiB on)
make_archive.py OUT shape SHAPE     an archive of "Träger.txt", "leer.txt", "Ordner/" and
                                    "Ordner/Werte.bin" in one of the SHAPES below, as Info-ZIP
                                    or Python write it, or two entries laid out by hand
"""
import io
import os
import random
import struct
import subprocess
import sys
import tempfile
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


TEXT = ' '.join('Träger %d Stütze %d Last' % (i, i * 7) for i in range(400)).encode()
VALUES = random.Random(5).randbytes(3000)
STUB = b'#!/bin/sh\necho Selbstentpacker\nexit 0\n' + bytes(range(256)) * 4


def files(folder):
    os.makedirs(os.path.join(folder, 'Ordner'))
    for name, data in (('Träger.txt', TEXT), ('leer.txt', b''), ('Ordner/Werte.bin', VALUES)):
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)
    return ['Träger.txt', 'leer.txt', 'Ordner']


def infozip(out, *options, stdin=None, comment=None):
    """Info-ZIP's zip run on the files; '-' as OUT streams the archive through a pipe."""
    with tempfile.TemporaryDirectory() as folder:
        names = files(folder)
        streamed = out == '-'
        target = '-' if streamed else os.path.abspath(out)
        args = ['zip', '-q', '-r', *options, target] + (['-'] if stdin is not None else names)
        if comment is not None:
            args.insert(2, '-z')
        made = subprocess.run(args, cwd=folder, input=stdin if stdin is not None else comment,
                              stdout=subprocess.PIPE, check=True)
        return made.stdout if streamed else None


def python(out, stream=False, more=0, **options):
    """Python's zipfile, to a file or through a stream that cannot seek, with more entries of
    long names and comments when asked."""
    class Unseekable(io.RawIOBase):
        def __init__(self, target):
            self.target = target
        def writable(self):
            return True
        def write(self, data):
            return self.target.write(data)
    with open(out, 'wb') as target:
        with zipfile.ZipFile(Unseekable(target) if stream else target, 'w') as archive:
            archive.comment = b'Archivkommentar'
            archive.writestr('Träger.txt', TEXT, zipfile.ZIP_DEFLATED)
            info = zipfile.ZipInfo('leer.txt')
            info.comment = b'leer'
            archive.writestr(info, b'')
            archive.writestr(zipfile.ZipInfo('Ordner/'), b'')
            with archive.open('Ordner/Werte.bin', 'w', **options) as entry:
                entry.write(VALUES)
            for i in range(more):
                info = zipfile.ZipInfo('Ordner/%04d-%s.txt' % (i, 'lang' * 20))
                info.comment = b'k' * 60000 if i % 500 == 250 else b''
                archive.writestr(info, b'%d' % i)


def laid_out(out, prefix=b'', between=b'', before_directory=b'', before_end=b'', comment=b'',
             after=b'', descriptor=b'', wide=False):
    """Two deflated entries with bytes outside them where asked, every offset where it belongs;
    descriptor is the signature of data descriptors after the data ('' for none, 'bare' for
    descriptors without a signature), wide gives them 64-bit sizes."""
    body, central = bytearray(prefix), bytearray()
    for i, (name, data) in enumerate(((b'Tr\xc3\xa4ger.txt', TEXT), (b'Werte.bin', VALUES))):
        body += between if i else b''
        packer = zlib.compressobj(6, zlib.DEFLATED, -15)
        packed = packer.compress(data) + packer.flush()
        crc, flags, offset = zlib.crc32(data), 0x808 if descriptor else 0x800, len(body)
        sizes = (0, 0, 0) if descriptor else (crc, len(packed), len(data))
        body += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, flags, 8, 0, 0x21, *sizes, len(name),
                            0) + name + packed
        if descriptor:
            signature = b'' if descriptor == 'bare' else descriptor
            body += signature + struct.pack('<IQQ' if wide else '<III', crc, len(packed), len(data))
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, flags, 8, 0, 0x21, crc,
                               len(packed), len(data), len(name), 0, 0, 0, 0, 0, offset) + name
    body += before_directory
    start = len(body)
    body += central + before_end
    end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 2, 2, len(central), start, len(comment))
    with open(out, 'wb') as archive:
        archive.write(body + end + comment + after)


def large_then_more(out, size=64 << 20):
    """One stored entry of size zero bytes, left as a hole in the file, and bytes after it."""
    crc = 0
    for _ in range(size >> 20):
        crc = zlib.crc32(bytes(1 << 20), crc)
    name, more = b'gross.bin', b'Zwischendaten'
    local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0, 0x21, crc, size, size, len(name),
                        0) + name
    central = struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 0, 0, 0x21, crc, size, size,
                          len(name), 0, 0, 0, 0, 0, 0) + name
    start = len(local) + size + len(more)
    end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 1, 1, len(central), start, 0)
    with open(out, 'wb') as archive:
        archive.write(local)
        archive.seek(size, os.SEEK_CUR)
        archive.write(more + central + end)


def self_extracting(out, adjusted):
    infozip(out)
    with open(out, 'rb') as archive:
        data = archive.read()
    with open(out, 'wb') as archive:
        archive.write(STUB + data)
    if adjusted:
        subprocess.run(['zip', '-q', '-A', out], check=True)


def zip64_end(out):
    # Python writes zip64 end records once the entries pass this count.
    zipfile.ZIP_FILECOUNT_LIMIT = 1
    python(out)


def written(out, data):
    with open(out, 'wb') as archive:
        archive.write(data)


SHAPES = {
    'infozip': lambda out: infozip(out),
    'infozip-stored': lambda out: infozip(out, '-0'),
    'infozip-comment': lambda out: infozip(out, comment=b'Kommentar von zip\n'),
    'infozip-zip64': lambda out: infozip(out, '-fz'),
    'infozip-streamed': lambda out: written(out, infozip('-')),
    'infozip-stdin-streamed': lambda out: written(out, infozip('-', stdin=TEXT)),
    'python': lambda out: python(out),
    'python-streamed': lambda out: python(out, stream=True),
    'python-zip64': lambda out: python(out, force_zip64=True),
    'python-zip64-end': zip64_end,
    'python-long-directory': lambda out: python(out, more=1500),
    'descriptors-signed': lambda out: laid_out(out, descriptor=b'PK\x07\x08'),
    'descriptors-bare': lambda out: laid_out(out, descriptor='bare'),
    'descriptors-signed-zip64': lambda out: laid_out(out, descriptor=b'PK\x07\x08', wide=True),
    'descriptors-bare-zip64': lambda out: laid_out(out, descriptor='bare', wide=True),
    'comment': lambda out: laid_out(out, comment=b'Nur ein Kommentar'),
    'empty': lambda out: written(out, struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 0, 0, 0, 0, 0)),
    'self-extracting': lambda out: self_extracting(out, adjusted=True),
    'self-extracting-unadjusted': lambda out: self_extracting(out, adjusted=False),
    'between-entries': lambda out: laid_out(out, between=b'Zwischendaten' * 20),
    'before-directory': lambda out: laid_out(out, before_directory=b'Zwischendaten' * 20),
    'before-end': lambda out: laid_out(out, before_end=b'Zwischendaten' * 20),
    'after-end': lambda out: laid_out(out, after=b'Anhang' * 20),
    'after-comment': lambda out: laid_out(out, comment=b'Kommentar', after=b'Anhang' * 20),
    'large-then-more': large_then_more,
    'descriptor-and-more': lambda out: laid_out(out, descriptor=b'PK\x07\x08',
                                                between=b'Zwischendaten'),
}


if __name__ == '__main__':
    if sys.argv[2] == 'shape':
        os.makedirs(os.path.dirname(os.path.abspath(sys.argv[1])), exist_ok=True)
        SHAPES[sys.argv[3]](sys.argv[1])
    elif sys.argv[2] == 'names':
        named(sys.argv[1], sys.argv[3:])
    elif sys.argv[2] == 'sized':
        sized(sys.argv[1], int(sys.argv[3]), int(sys.argv[4]))
    else:
        damaged(sys.argv[1])
