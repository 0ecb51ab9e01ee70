#!/usr/bin/python3
"""The closing table of `make bench`: each of our figures beside its peer's from the same run,
the ratio ours / peer (below 1 we are faster) and the goal for that ratio where one was set.

Reads the JSON that vex_bench wrote (--benchmark_out); a figure is a benchmark's real time per
iteration, found by its name, so a renamed or missing benchmark shows as "-". A benchmark run in
repetitions gives the median of its repetitions. matplotlib's contour figure comes from
bench/contour_matplotlib.py, run here on the same mesh, and Python's registry figures from
tests/platform/registry/hive_reader.py on the benchmark's hive files.
Usage: peer_table.py BENCH_JSON"""
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# (what is compared, our benchmark, the peer's benchmark or a callable giving seconds, goal)
COMPARISONS = [
    ("formula evaluation vs muParser", r"BM_CVEXParserEvaluate", r"BM_MuParserParseEval", None),
    ("contours, 1M triangles, 10 classes vs matplotlib",
     r"contour/1M triangles(, 10 classes|/classes:10)", "matplotlib:10", 1 / 3),
    # Linear growth doubles the time per doubling, the sort of the levels and the caches add a
    # little; the linear search of every level gave 3.5 to 3.9.
    ("contours, one triangle, 32,000 classes vs 16,000", r"contour/one triangle/classes:32000",
     r"contour/one triangle/classes:16000", 2.5),
    ("CDC lines vs raw Cairo", r"GdiLines", r"CairoLines", None),
    ("CDC triangles vs raw Cairo", r"GdiTriangles", r"CairoTriangles", None),
    ("2D control paint vs raw Cairo", r"Graph2dPaint/.*/control", r"Graph2dPaint/.*/cairo", None),
    ("zip add vs Info-ZIP", r"BM_ZipExportsAdd\b.*", r"BM_InfoZipAdd\b.*", None),
    ("zip extract vs Info-ZIP", r"BM_ZipExportsExtract\b.*", r"BM_InfoZipExtract\b.*", 1.0),
    ("3D frame, 100k triangles vs immediate mode", r"BM_RenderScene/100000\b.*",
     r"BM_ImmediateMode/100000\b.*", 1.0),
    ("3D frame, 1M triangles vs immediate mode", r"BM_RenderScene/1000000\b.*",
     r"BM_ImmediateMode/1000000\b.*", 1.0),
    ("3D turning frame, 100k triangles vs immediate mode", r"BM_RotationFrame/100000\b.*",
     r"BM_ImmediateMode/100000\b.*", None),
    ("3D turning frame, 1M triangles vs immediate mode", r"BM_RotationFrame/1000000\b.*",
     r"BM_ImmediateMode/1000000\b.*", None),
    ("triangulation, star of 1000 vs GLU", r"RandomStar/ours/1000\b.*", r"RandomStar/glu/1000\b.*",
     1.0),
    ("triangulation, star of 100000 vs GLU", r"RandomStar/ours/100000\b.*",
     r"RandomStar/glu/100000\b.*", 1.0),
    ("3D frame, 10,000 dimensions: labelled vs without labels", r"BM_Dimensions\b.*",
     r"BM_DimensionsUnlabelled\b.*", 2.0),
    ("10 RTF to PDF: Marrow vs soffice --convert-to", r"Office/10 RTF to PDF/marrow\b.*",
     r"Office/10 RTF to PDF/soffice convert-to\b.*", 1.3),
    ("XML open, 1 MB: a tag of 100,000 attributes vs ordinary", r"BM_XmlOpenCrowdedStartTag\b.*",
     r"BM_XmlOpenOrdinary\b.*", None),
]
# The registry's first call on a hive reads the whole file, as Python does here; an enumeration
# is every subkey of one key listed.
for _keys, _label in ((1000, "1k"), (10000, "10k"), (100000, "100k")):
    COMPARISONS += [
        (f"registry, first call on {_label} keys vs Python reading the file",
         rf"BM_RegistryFirstCall/{_keys}\b.*", f"python-hive:read:{_keys}",
         1.0 if _keys == 100000 else None),
        (f"registry, enumerating {_label} subkeys vs Python reading and listing",
         rf"BM_RegistryEnumerate/{_keys}\b.*", f"python-hive:enumerate:{_keys}", None),
    ]

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def figures(path):
    """Seconds per iteration by benchmark name: the median of the repetitions where there are
    several, otherwise the single run's."""
    with open(path, encoding="utf-8") as file:
        report = json.load(file)
    found = {}
    medians = {}
    for run in report.get("benchmarks", []):
        if run.get("error_occurred"):
            continue
        seconds = run["real_time"] * UNIT_SECONDS[run["time_unit"]]
        if run.get("run_type", "iteration") == "iteration":
            found.setdefault(run["name"], seconds)
        elif run.get("aggregate_name") == "median":
            medians[run.get("run_name", run["name"])] = seconds
    found.update(medians)
    return found


def matplotlib_seconds(classes):
    script = os.path.join(HERE, "contour_matplotlib.py")
    try:
        # The system's Python, which has the Debian packages numpy and matplotlib.
        run = subprocess.run(["/usr/bin/python3", script, str(classes)], capture_output=True,
                             text=True, timeout=600, check=False)
    except (OSError, subprocess.TimeoutExpired):
        return None
    for match in re.finditer(r"(\d+) classes: ([0-9.]+) s", run.stdout):
        if int(match.group(1)) == classes:
            return float(match.group(2))
    return None


def python_hive_seconds(bench_json, what, keys):
    hive = os.path.join(os.path.dirname(os.path.abspath(bench_json)), "registry-bench", str(keys),
                        "HKEY_CURRENT_USER.hive")
    reader = os.path.join(HERE, "..", "tests", "platform", "registry", "hive_reader.py")
    try:
        run = subprocess.run(["/usr/bin/python3", reader, "--time", hive], capture_output=True,
                             text=True, timeout=600, check=False)
    except (OSError, subprocess.TimeoutExpired):
        return None
    match = re.search(r"read: ([0-9.]+) s, enumerated \d+ subkeys: ([0-9.]+) s", run.stdout)
    return None if match is None else float(match.group(1 if what == "read" else 2))


def lookup(found, pattern):
    if pattern.startswith("matplotlib:"):
        return matplotlib_seconds(int(pattern.split(":")[1]))
    if pattern.startswith("python-hive:"):
        _, what, keys = pattern.split(":")
        return python_hive_seconds(sys.argv[1], what, int(keys))
    expression = re.compile(pattern + "$")
    for name, seconds in found.items():
        if expression.match(name):
            return seconds
    return None


def shown(seconds):
    if seconds is None:
        return "-"
    for unit, size in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= size:
            return f"{seconds / size:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = figures(sys.argv[1])
    rows = []
    for what, ours_pattern, peer_pattern, goal in COMPARISONS:
        ours, peer = lookup(found, ours_pattern), lookup(found, peer_pattern)
        ratio = ours / peer if ours is not None and peer else None
        verdict = "" if goal is None or ratio is None else ("met" if ratio <= goal else "MISSED")
        rows.append((what, shown(ours), shown(peer), "-" if ratio is None else f"{ratio:.2f}" if ratio >= 0.1 else f"{ratio:.2g}",
                     "-" if goal is None else f"<= {goal:g}", verdict))
    header = ("comparison", "ours", "peer", "ratio", "goal", "")
    widths = [max(len(row[i]) for row in rows + [header]) for i in range(len(header))]
    print()
    print("Peer comparisons (ratio = our time / the peer's time, same run)")
    for row in [header] + rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


if __name__ == "__main__":
    main()
