#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers, lowest first, are the program's folders; inside query/ and output/ the pure part
(model, report) sits below the data part (engine), which sits below the windows (ui). A file may
include headers of its own layer and of the layers below it. Tests and benchmarks may include
anything. Usage: check_layers.py ROOT  (exit 0: clean; exit 1: every offending line is printed).
"""
import os
import re
import sys

LAYERS = ["platform", "engines", "controls", "services", "grid", "lots", "query", "output",
          "entry", "suite", "tools"]
SUBLAYERS = {"model": 0, "report": 0, "engine": 1, "ui": 2}
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def rank(path):
    """(layer rank, sublayer rank) of a path relative to the root, or None outside the layers."""
    parts = path.replace("\\", "/").split("/")
    if parts[0] not in LAYERS:
        return None
    sub = SUBLAYERS.get(parts[1], 0) if len(parts) > 2 and parts[0] in ("query", "output") else 0
    return (LAYERS.index(parts[0]), sub)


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
                own = rank(own_path)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = rank(m.group(1))
                        if target is None or own is None:
                            continue
                        if target[0] > own[0] or (target[0] == own[0] and target[1] > own[1]):
                            found.append(f"{own_path}:{number}: includes {m.group(1)} from a layer above")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    found = offences(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
