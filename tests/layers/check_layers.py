#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own, or of a sibling.

The layers, lowest first, are the program's folders. Inside a layer the windowless part (model/,
report/) sits below the data part (engine/), which sits below the rest of the layer (ui/, and the
windows of grid/ and lots/ beside their model/). A file may include headers of its own layer and
of the layers below it.

The subfolders of engines/ and suite/ are siblings: independent products that meet the program
only through their C entries and files. A sibling includes nothing of another sibling, except the
shared base of its folder (engines/pages, suite/xls), which itself includes no sibling; the host
(the files of suite/ itself) is a sibling too. Below their folder the siblings stand on the
platform alone, except the suite's lookup library, which shows the program's own search grid and
query window. The suite loads the library by name: it includes nothing of entry/.

Tests and benchmarks may include anything. Usage: check_layers.py ROOT  (exit 0: clean; exit 1:
every offending line is printed).
"""
import os
import re
import sys

LAYERS = ["platform", "engines", "controls", "services", "grid", "lots", "query", "output",
          "entry", "suite", "tools"]
SUBLAYERS = {"model": 0, "report": 0, "engine": 1, "ui": 2}
WINDOWS = 2
SHARED_BASE = {"engines": "pages", "suite": "xls"}
STANDS_ON = "platform"
STANDS_ON_MORE = {("suite", "brenix")}
NOT_INCLUDED_BY = {"suite": ("entry",)}
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def parts_of(path):
    return path.replace("\\", "/").split("/")


def rank(path):
    """(layer rank, sublayer rank) of a path relative to the root, or None outside the layers."""
    parts = parts_of(path)
    if parts[0] not in LAYERS:
        return None
    in_subfolder = len(parts) > 2
    sub = SUBLAYERS.get(parts[1], WINDOWS) if in_subfolder else WINDOWS
    return (LAYERS.index(parts[0]), sub)


def sibling(path):
    """The sibling a path of engines/ or suite/ belongs to ("" for the files of the folder itself),
    or None elsewhere."""
    parts = parts_of(path)
    if parts[0] not in SHARED_BASE:
        return None
    return parts[1] if len(parts) > 2 else ""


def offence(own_path, target_path):
    """Why the file may not include the header, or None when it may."""
    own, target = rank(own_path), rank(target_path)
    if own is None or target is None:
        return None
    if target[0] > own[0] or (target[0] == own[0] and target[1] > own[1]):
        return "from a layer above"
    layer = parts_of(own_path)[0]
    if parts_of(target_path)[0] in NOT_INCLUDED_BY.get(layer, ()):
        return "of the library it loads by name"
    if layer in SHARED_BASE:
        mine, theirs = sibling(own_path), sibling(target_path)
        if target[0] == own[0]:
            if theirs != mine and theirs != SHARED_BASE[layer]:
                return "of a sibling"
        elif parts_of(target_path)[0] != STANDS_ON and (layer, mine) not in STANDS_ON_MORE:
            return "of a layer the sibling does not stand on"
    return None


def offences(root):
    found = []
    for layer in LAYERS:
        top = os.path.join(root, layer)
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if not SOURCE.search(name):
                    continue
                full = os.path.join(folder, name)
                own_path = os.path.relpath(full, root)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        why = offence(own_path, m.group(1))
                        if why:
                            found.append(f"{own_path}:{number}: includes {m.group(1)} {why}")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    found = offences(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
