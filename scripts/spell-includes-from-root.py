#!/usr/bin/env python3
"""Spells every include of one of our own headers from the tree root.

    scripts/spell-includes-from-root.py [--check] [ROOT]

Reads the C++ files of engine/, ui_pro/, editor/, plugin/, resources/, tests/
and bench/ and rewrites each include line that reaches one of our headers (by a
bare file name, a path relative to the including file or to an include folder,
in quotes or angle brackets) as a quoted path from the tree root, for example
`#include "engine/dsp/Biquad.h"`. Includes of JUCE, the system and generated
headers stay as they are. Running it again changes nothing.

--check changes no file: it prints the include lines that are not spelled from
the root yet and fails when there is one. A path that climbs out of a folder
("engine/dsp/../lane/X.h") is not spelled from the root. An include whose header
a macro names is printed and fails the run, with or without --check. Without it the script prints how many
include lines of ours it found, how many were spelled otherwise before, and
fails when an include could name more than one of our headers (it is left as
it was then).
"""

import os
import re
import sys

SOURCE_FOLDERS = ("engine", "ui_pro", "editor", "plugin", "resources", "tests", "bench")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".inc", ".mm")
HEADER_ENDINGS = (".h", ".hpp", ".inc")
# Small trees that are wrong on purpose, for the tests of the tree's own checks
# (tests/support/wrong-include-trees, tests/support/silent-header-tree, ...).
PLANTED_TREE = re.compile(r"^tests/support/[^/]+-trees?(/|$)")

INCLUDE = re.compile(r'^(?P<lead>\s*#\s*include\s*)(?P<open>["<])(?P<path>[^">]+)(?P<close>[">])(?P<rest>.*)$')
# An include whose header a macro names: it cannot be spelled from the root.
MACRO_INCLUDE = re.compile(r'^\s*#\s*include\s+(?P<macro>[A-Za-z_]\w*)')


def own_files(root):
    found = []
    for folder in SOURCE_FOLDERS:
        for directory, subfolders, names in os.walk(os.path.join(root, folder)):
            relative_directory = os.path.relpath(directory, root).replace(os.sep, "/")
            if PLANTED_TREE.match(relative_directory):
                subfolders[:] = []
                continue
            for name in names:
                if name.endswith(SOURCE_ENDINGS):
                    found.append(relative_directory + "/" + name)
    return sorted(found)


def resolve(spelled, including_file, headers, headers_by_name):
    """The header of ours that an include names, its ambiguity, or None."""
    if spelled in headers:
        return spelled, []
    # "engine/dsp/../lane/X.h" names engine/lane's header.
    climbed = os.path.normpath(spelled).replace(os.sep, "/")
    if climbed in headers:
        return climbed, []
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), spelled)).replace(os.sep, "/")
    if beside in headers:
        return beside, []
    name = spelled.rsplit("/", 1)[-1]
    candidates = [h for h in headers_by_name.get(name, []) if h.endswith("/" + spelled.lstrip("./"))]
    if len(candidates) == 1:
        return candidates[0], []
    if len(candidates) > 1:
        # The nearest one when the including file's own folder tree holds exactly one.
        area = including_file.split("/")[0]
        nearby = [c for c in candidates if c.split("/")[0] == area]
        if len(nearby) == 1:
            return nearby[0], []
        return None, candidates
    return None, []


def main(arguments):
    check_only = "--check" in arguments
    positional = [a for a in arguments if not a.startswith("--")]
    root = os.path.abspath(positional[0] if positional else os.path.join(os.path.dirname(__file__), ".."))

    files = own_files(root)
    headers = {f for f in files if f.endswith(HEADER_ENDINGS)}
    headers_by_name = {}
    for header in sorted(headers):
        headers_by_name.setdefault(header.rsplit("/", 1)[-1], []).append(header)

    own_includes = 0
    spelled_otherwise = 0
    ambiguous = 0
    macro_includes = 0
    for file in files:
        path = os.path.join(root, file)
        with open(path, encoding="utf-8", newline="") as handle:
            lines = handle.read().split("\n")
        changed = False
        for index, line in enumerate(lines):
            match = INCLUDE.match(line)
            if not match:
                through_macro = MACRO_INCLUDE.match(line)
                if through_macro:
                    print(f"{file}:{index + 1}: #include {through_macro.group('macro')} names its header "
                          "through a macro; spell the header from the root")
                    macro_includes += 1
                continue
            spelled = match.group("path")
            target, candidates = resolve(spelled, file, headers, headers_by_name)
            if candidates:
                print(f"{file}:{index + 1}: {spelled} could be any of {', '.join(candidates)}")
                ambiguous += 1
                continue
            if target is None:
                continue
            own_includes += 1
            if match.group("open") == '"' and spelled == target:
                continue
            spelled_otherwise += 1
            if check_only:
                print(f"{file}:{index + 1}: {match.group('open')}{spelled}{match.group('close')} "
                      f"is spelled \"{target}\" from the root")
                continue
            lines[index] = f'{match.group("lead")}"{target}"{match.group("rest")}'
            changed = True
        if changed:
            with open(path, "w", encoding="utf-8", newline="") as handle:
                handle.write("\n".join(lines))

    verb = "are" if check_only else "were"
    print(f"{own_includes} includes of our own headers in {len(files)} files; "
          f"{spelled_otherwise} {verb} not spelled from the tree root")
    if ambiguous or macro_includes or (check_only and spelled_otherwise):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
