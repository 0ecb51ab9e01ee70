#!/usr/bin/python3
"""An independent reader of the registry stand-in's hive files, for the tests and as the peer of
the registry benchmark.

  hive_reader.py FILE          prints the hive with every key's whole path, as hive files were
                               written before deep keys named their parent by depth; exit 1 and
                               the line number on standard error when the file is damaged
  hive_reader.py --time FILE   reads the file and lists the subkeys of the key with the most of
                               them, and prints how long each took
"""
import re
import sys
import time

HEADER = b"VEX registry hive 1"
BYTE_ORDER_MARK = b"\xef\xbb\xbf"
MAX_DEPTH = 512
MAX_NAME = 255

# Windows-1252 upper case, byte for byte, as the registry compares names.
_upper = bytearray(range(256))
for _c in range(ord("a"), ord("z") + 1):
    _upper[_c] = _c - 0x20
for _c in range(0xE0, 0xFF):
    if _c != 0xF7:
        _upper[_c] = _c - 0x20
for _low, _high in ((0x9A, 0x8A), (0x9C, 0x8C), (0x9E, 0x8E), (0xFF, 0x9F)):
    _upper[_low] = _high
UPPER = bytes(_upper)

ESCAPE = re.compile(rb"%([0-9A-Fa-f]{2})")


class Damaged(Exception):
    pass


class Key:
    __slots__ = ("name", "klass", "time", "values", "subkeys")

    def __init__(self, name):
        self.name = name
        self.klass = b""
        self.time = 0
        self.values = {}   # folded name: (name, type, data)
        self.subkeys = {}  # folded name: Key


def unescape(field):
    if b"%" not in field:
        return field
    if field.count(b"%") != len(ESCAPE.findall(field)):
        raise Damaged()
    return ESCAPE.sub(lambda m: bytes([int(m.group(1), 16)]), field)


def number(field):
    if not field.isdigit():
        raise Damaged()
    return int(field)


def walk_down(chain, path):
    if path.endswith(b"\\"):
        path = path[:-1]  # one trailing backslash is allowed, as in a key path given to a call
    for part in path.split(b"\\") if path else []:
        if not part or len(part) > MAX_NAME or len(chain) > MAX_DEPTH or b"\0" in part:
            raise Damaged()
        parent = chain[-1]
        folded = part.translate(UPPER)
        if folded not in parent.subkeys:
            parent.subkeys[folded] = Key(part)
        chain.append(parent.subkeys[folded])


def read(data):
    if data.startswith(BYTE_ORDER_MARK):
        data = data[len(BYTE_ORDER_MARK):]
    root = Key(b"")
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    if not lines:
        return root
    chain = []
    for number_of_line, line in enumerate(lines, 1):
        if line.endswith(b"\r"):
            line = line[:-1]
        try:
            if number_of_line == 1:
                if line != HEADER:
                    raise Damaged()
                continue
            if not line:
                continue
            fields = line.split(b"\t")
            if len(fields) != 4:
                raise Damaged()
            if fields[0] == b"K":
                path = unescape(fields[1])
                depth = 0
                if path.startswith(b"\\"):
                    head, _, path = path[1:].partition(b"\\")
                    depth = number(head)
                    if depth > len(chain) - 1 if chain else depth > 0:
                        raise Damaged()
                    if not path:
                        raise Damaged()
                chain = (chain or [root])[:depth + 1]
                walk_down(chain, path)
                chain[-1].time = number(fields[2])
                chain[-1].klass = unescape(fields[3])
            elif fields[0] == b"V":
                if not chain:
                    raise Damaged()
                name = unescape(fields[1])
                if len(fields[3]) % 2 or b"\0" in name:
                    raise Damaged()
                chain[-1].values[name.translate(UPPER)] = (name, number(fields[2]),
                                                          bytes.fromhex(fields[3].decode("ascii")))
            else:
                raise Damaged()
        except (Damaged, ValueError) as error:
            raise Damaged(number_of_line) from error
    return root


def escaped(text):
    return b"".join(b"%%%02X" % c if c < 0x20 or c == 0x25 or c >= 0x7F else bytes([c])
                    for c in text)


def dump(root):
    out = [HEADER]
    stack = [(root, b"")]
    while stack:
        key, path = stack.pop()
        out.append(b"K\t" + path + b"\t" + str(key.time).encode() + b"\t" + escaped(key.klass))
        for name, kind, data in key.values.values():
            out.append(b"V\t" + escaped(name) + b"\t" + str(kind).encode() + b"\t" +
                       data.hex().encode())
        for subkey in reversed(list(key.subkeys.values())):
            stack.append((subkey, path + b"\\" + escaped(subkey.name) if path
                          else escaped(subkey.name)))
    return b"\n".join(out) + b"\n"


def main():
    args = sys.argv[1:]
    timed = args[:1] == ["--time"]
    if timed:
        args = args[1:]
    if len(args) != 1:
        sys.exit(__doc__)
    with open(args[0], "rb") as file:
        data = file.read()
    start = time.perf_counter()
    try:
        root = read(data)
    except Damaged as error:
        sys.stderr.write(f"damaged at line {error.args[0]}\n")
        sys.exit(1)
    read_seconds = time.perf_counter() - start
    if not timed:
        sys.stdout.buffer.write(dump(root))
        return
    widest, stack = root, [root]
    while stack:
        key = stack.pop()
        if len(key.subkeys) > len(widest.subkeys):
            widest = key
        stack.extend(key.subkeys.values())
    names = [subkey.name for subkey in widest.subkeys.values()]
    enumerate_seconds = time.perf_counter() - start
    print(f"read: {read_seconds:.6f} s, enumerated {len(names)} subkeys: {enumerate_seconds:.6f} s")


if __name__ == "__main__":
    main()
