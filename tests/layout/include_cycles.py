#!/usr/bin/env python3
"""Fails when the sources under a folder include each other in a circle.

A header and its source file are one unit (saved_log_source.h and saved_log_source.cpp), so a
circle counts whether it runs through headers alone or through a unit's source file: a.cpp
including b.h while b.h includes a.h ties the two units as tightly as two headers would.
Includes in quotes are taken relative to the folder, as the build's include path has them.

Usage: include_cycles.py FOLDER
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCES = {".h", ".cpp"}


def unit_of(path: pathlib.Path, root: pathlib.Path) -> str:
    return path.relative_to(root).with_suffix("").as_posix()


def include_graph(root: pathlib.Path) -> dict[str, set[str]]:
    units: dict[str, set[str]] = {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        unit = unit_of(path, root)
        edges = units.setdefault(unit, set())
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            target = root / included
            if target.is_file() and unit_of(target, root) != unit:
                edges.add(unit_of(target, root))
    return units


def find_cycle(graph: dict[str, set[str]]) -> list[str]:
    """One circle of units, its first unit repeated at its end; empty when there is none."""
    done: set[str] = set()
    for start in sorted(graph):
        if start in done:
            continue
        # Depth first without recursion: a long chain of includes must not exhaust the stack.
        path = [start]
        on_path = {start}
        pending = [iter(sorted(graph[start]))]
        while pending:
            following = next(pending[-1], None)
            if following is None:
                finished = path.pop()
                on_path.discard(finished)
                done.add(finished)
                pending.pop()
                continue
            if following in on_path:
                return path[path.index(following):] + [following]
            if following in done or following not in graph:
                continue
            path.append(following)
            on_path.add(following)
            pending.append(iter(sorted(graph[following])))
    return []


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    cycle = find_cycle(include_graph(pathlib.Path(sys.argv[1])))
    if cycle:
        print("include circle: " + " -> ".join(cycle), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
