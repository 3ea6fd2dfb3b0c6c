#!/usr/bin/env python3
"""Checks the layer rule: a file of src/LAYER includes headers of its own
layer and of the layers it links (the ksd_layer lines of CMakeLists.txt),
the tests of tests/LAYER no higher either, and only src/platform/terminal
includes curses. The test kit is layered like src: tests/testkit/LAYER may
use what LAYER may, its headers count as of LAYER ("testkit/ui/..." is of ui),
and a kit file outside a layer folder is an offence, as is an include with
"..", which the check cannot place. Prints every offending include; exit
status 1 if any.

Usage: layer_rule.py [REPOSITORY]"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
layer_line = re.compile(r"^ksd_layer\(ksd_(\w+) src/(\w+)((?: ksd_\w+)*)\)", re.M)
include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
curses = re.compile(r"^(n?curses|ncursesw/|term\.h|panel\.h|menu\.h|form\.h)")

allowed = {}
for name, folder, deps in layer_line.findall((root / "CMakeLists.txt").read_text()):
    allowed[folder] = {folder} | {d.removeprefix("ksd_") for d in deps.split()}
if not allowed:
    sys.exit("layer_rule: no ksd_layer lines in CMakeLists.txt")

# Test folders that drive the whole program rather than one layer.
whole_program = {"safety", "fuzz", "e2e", "data"}
kit = root / "tests" / "testkit"
problems = []


def check(path, layer, may_use):
    text = path.read_text(errors="replace")
    for kind, header in include.findall(text):
        rel = path.relative_to(root)
        if kind == "<" and curses.match(header) and not str(rel).startswith("src/platform/terminal/"):
            problems.append(f"{rel}: curses <{header}> outside src/platform/terminal")
        if kind != '"':
            continue
        parts = header.split("/")
        top = parts[1] if parts[0] == "testkit" and len(parts) > 2 else parts[0]
        if ".." in parts:
            problems.append(f"{rel}: {header} climbs out of the include folders")
        elif parts[0] == "testkit" and top not in allowed:
            problems.append(f"{rel}: {header} is not in a layer folder of the test kit")
        elif "/" in header and top in allowed and top not in may_use:
            problems.append(f"{rel}: {layer} includes {header} of a higher layer")


for folder, may_use in allowed.items():
    for path in sorted((root / "src" / folder).rglob("*.[ch]pp")):
        check(path, folder, may_use)
    tests = root / "tests" / folder
    if tests.is_dir():
        for path in sorted(tests.rglob("*.[ch]pp")):
            check(path, "tests/" + folder, may_use | whole_program)
    if (kit / folder).is_dir():
        for path in sorted((kit / folder).rglob("*.[ch]pp")):
            check(path, "tests/testkit/" + folder, may_use)

if kit.is_dir():
    for path in sorted(kit.rglob("*.[ch]pp")):
        if path.relative_to(kit).parts[0] not in allowed:
            problems.append(f"{path.relative_to(root)}: not in a layer folder of the test kit")

for p in problems:
    print(p)
print(f"layer_rule: {len(problems)} offending include(s)" if problems else "layer_rule: ok")
sys.exit(1 if problems else 0)
