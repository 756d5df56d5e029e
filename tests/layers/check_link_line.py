#!/usr/bin/env python3
"""Fails when the link line of a program names a library it must not link.

The link line is read from the build, not from the built file: the linker drops a library that
the program does not use from the file's needed libraries, yet a part that names it hands it on to
every program above it. Each program is given by its file; the build tells its link command.

Usage:
  check_link_line.py --forbid REGEX --ninja NINJA BUILD_DIR PROGRAM_FILE...
  check_link_line.py --forbid REGEX --link-file LINK_TXT...
Exit 0: no program names a forbidden library; 1: one does (each program and library is printed);
2: a link line could not be read.
"""
import argparse
import os
import re
import shlex
import subprocess
import sys


def ninja_link_line(ninja, build_dir, program):
    """The command that links the program, as the build file of Ninja holds it."""
    target = os.path.relpath(os.path.abspath(program), os.path.abspath(build_dir))
    done = subprocess.run([ninja, "-C", build_dir, "-t", "commands", "-s", target],
                          capture_output=True, text=True)
    lines = [line for line in done.stdout.splitlines() if line.strip()]
    if done.returncode != 0 or not lines:
        raise LookupError(f"{target}: no link command in {build_dir} ({done.stderr.strip()})")
    return lines[-1]


def file_link_line(path):
    """The command that links the program, as a build of Makefiles holds it (link.txt)."""
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as e:
        raise LookupError(f"{path}: {e.strerror}")


def forbidden_in(line, pattern):
    """The words of the link line that match the pattern, each once, in order."""
    found = []
    for word in shlex.split(line):
        if pattern.search(word) and word not in found:
            found.append(word)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--forbid", required=True)
    parser.add_argument("--ninja")
    parser.add_argument("--link-file", action="store_true")
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()
    pattern = re.compile(args.forbid)
    if args.link_file:
        lines = [(p, lambda p=p: file_link_line(p)) for p in args.paths]
        name = lambda p: os.path.basename(os.path.dirname(p))
    elif args.ninja and len(args.paths) >= 2:
        build_dir = args.paths[0]
        lines = [(p, lambda p=p: ninja_link_line(args.ninja, build_dir, p)) for p in args.paths[1:]]
        name = os.path.basename
    else:
        parser.error("give --link-file, or --ninja with a build folder and the programs")
    status = 0
    for program, read in lines:
        try:
            line = read()
        except LookupError as e:
            print(e)
            return 2
        for word in forbidden_in(line, pattern):
            print(f"{name(program)} links {word}")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
