# Prints a 2D drawing export one root child a line, "tag name=value ...", attributes in file
# order, with the binary blocks decoded: "colors" as 32-bit hex colours, "x" and "y" as
# little-endian doubles. Texts come out with non-ASCII characters escaped.
import struct
import sys
import xml.etree.ElementTree as ET


def decode(name, value):
    data = bytes.fromhex(value)
    if name == "colors":
        count = len(data) // 4
        return ",".join("%X" % c for c in struct.unpack("<%dI" % count, data[: 4 * count]))
    if len(data) % 8:
        raise ValueError("%s: %d bytes" % (name, len(data)))
    return ",".join("%.17g" % d for d in struct.unpack("<%dd" % (len(data) // 8), data))


root = ET.parse(sys.argv[1]).getroot()
print(root.tag)
for child in root:
    binary = child.get("type") in ("polygon", "triangles")
    fields = [child.tag]
    for name, value in child.attrib.items():
        if binary and name in ("x", "y", "colors"):
            value = decode(name, value)
        fields.append("%s=%s" % (name, value.encode("ascii", "backslashreplace").decode("ascii")))
    print(" ".join(fields))
