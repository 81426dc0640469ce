"""Every include of our code against the link order that CMake knows.

    layering.test.py SOURCE_DIR LAYERS_TSV

LAYERS_TSV is written at configure time: one library a line, with its folder, its direct links
and its sources. A file may include "folder/header.h" only when the header's library is its own
or one it links, and when no library with sources in that folder links the file's own: a lower
library never reaches into a higher library's folder.
"""

import os
import re
import sys
import tempfile
import unittest

SOURCE = None
LAYERS = None

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/([^"]+)"', re.M)
CODE_SUFFIXES = (".cpp", ".h")


def read_layers(source, path):
    """{library: (folder, set of linked libraries, set of source paths relative to SOURCE)}; the
    build tree is the folder of the layers file."""
    build = os.path.dirname(os.path.abspath(path))
    raw = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, folder, links, sources = line.rstrip("\n").split("\t")
            raw[name] = (os.path.relpath(folder, source), links, sources)
    layers = {}
    for name, (folder, links, sources) in raw.items():
        linked = {x for x in links.split(";") if x in raw}
        files = set()
        for s in sources.split(";"):
            if s.startswith("$<") or s.endswith("-NOTFOUND"):
                continue
            full = os.path.normpath(s if os.path.isabs(s) else os.path.join(source, folder, s))
            rel = os.path.relpath(full, source)
            if full.startswith(build + os.sep):
                continue  # generated (a build tree may lie inside the source tree)
            if not rel.startswith("..") and os.path.exists(full):
                files.add(rel)
        layers[name] = (folder, linked, files)
    return layers


def closure(layers, name):
    seen, todo = set(), [name]
    while todo:
        for x in layers[todo.pop()][1]:
            if x not in seen:
                seen.add(x)
                todo.append(x)
    return seen


def check(source, layers):
    """Faults as strings; empty when the includes follow the link order."""
    faults = []
    below = {name: closure(layers, name) for name in layers}
    owner = {}
    folder_libs = {}
    for name, (folder, _, files) in layers.items():
        for f in files:
            owner[f] = name
            folder_libs.setdefault(os.path.dirname(f), set()).add(name)
    for path, name in sorted(owner.items()):
        if not path.endswith(CODE_SUFFIXES):
            continue
        with open(os.path.join(source, path), encoding="utf-8") as f:
            text = f.read()
        for m in INCLUDE.finditer(text):
            folder, header = m.group(1), m.group(2)
            libs = folder_libs.get(folder)
            if not libs:
                continue  # not one of our code folders
            if not os.path.exists(os.path.join(source, folder, header)):
                continue  # generated into the build tree, such as uc/UcAutoFontRows.h
            target = owner.get(f"{folder}/{header}")
            if target is None:  # a header that only its source lists beside it
                target = owner.get(f"{folder}/{os.path.splitext(header)[0]}.cpp")
            if target is None:
                faults.append(f"{path}: includes {folder}/{header}, which no library lists")
                continue
            if target != name and target not in below[name]:
                faults.append(f"{path} ({name}): includes {folder}/{header} of {target}, "
                              f"which {name} does not link")
            if folder == os.path.dirname(path):
                continue  # a leaf beside its folder's library (core's file dialogs)
            for x in sorted(libs):
                if x != name and name in below[x]:
                    faults.append(f"{path} ({name}): includes from {folder}/, the folder of {x}, "
                                  f"which lies above {name}")
    return faults


class Layering(unittest.TestCase):
    def test_includes_follow_the_link_order(self):
        layers = read_layers(SOURCE, LAYERS)
        for lib in ("core", "skin", "myht", "uc", "draw", "wiki", "widgets", "app"):
            self.assertIn(lib, layers)
        faults = check(SOURCE, layers)
        self.assertEqual(faults, [], "\n".join(faults))

    def test_an_upward_include_is_found(self):
        # Folder a holds a leaf and the library above mid: mid may not include from a/
        layers = {
            "low": ("a", set(), {"a/low.h"}),
            "mid": ("b", {"low"}, {"b/mid.cpp"}),
            "high": ("a", {"mid", "low"}, {"a/high.h"}),
        }
        src = {"a/low.h": "", "a/high.h": '#include "b/loose.h"\n', "b/loose.h": "",
               "b/mid.cpp": '#include "a/low.h"\n'}
        with tempfile.TemporaryDirectory() as tmp:
            for rel, text in src.items():
                os.makedirs(os.path.join(tmp, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(tmp, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            faults = check(tmp, layers)
        self.assertTrue(any("b/mid.cpp (mid): includes from a/" in x for x in faults), faults)
        self.assertTrue(any("b/loose.h, which no library lists" in x for x in faults), faults)


if __name__ == "__main__":
    SOURCE, LAYERS = os.path.abspath(sys.argv[1]), sys.argv[2]
    unittest.main(argv=sys.argv[:1])
