#!/usr/bin/env python3
"""Stages the program's Fonts/ folder from the map tools/fonts.tsv.

    gen_fonts.py --out RUNTIME/Fonts --download-dir DIR
                 [--state FILE] [--depfile FILE --stamp FILE]
        builds every font the map lists into the output folder; inputs are
        Debian font files and npm tarballs under DIR/npm/ (as tools/setup.sh
        packs them), never the network.  A file whose inputs, transformation
        and generator are unchanged since the last run (recorded in the state
        file) is left alone, so a rebuild costs only the check.  The depfile
        lists every input, for Ninja; the stamp is touched last.

    gen_fonts.py --check --out RUNTIME/Fonts [--table-src DIR]
        checks that every staged name of the map is in the folder, that the
        map's absent names are not, and that every font file named by a
        string literal in the C++ sources under DIR (the font table) has a
        row of the map.  Exits non-zero with one line per fault.

Run with Debian's Python (/usr/bin/python3): it needs python3-fonttools.
"""

import argparse
import hashlib
import io
import json
import logging
import os
import re
import shutil
import sys
import tarfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gentools  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_MAP = os.path.join(HERE, "fonts.tsv")
TRANSFORMS = ("copy", "woff", "merge", "funky", "absent")
FONT_NAME = re.compile(r"^[A-Za-z0-9_.-]+\.(ttf|otf|ttc)$")
NPM_SPEC = re.compile(r"^(@[a-z0-9-]+/)?[a-z0-9.-]+@[0-9][0-9A-Za-z.+-]*$")


class Row:
    def __init__(self, name, package, file, transform, line):
        self.name, self.package, self.file = name, package, file
        self.transform, self.line = transform, line

    @property
    def is_npm(self):
        return self.package.startswith("@") or "@" in self.package


def read_map(path):
    """Rows of the map, grouped by file name in first-seen order."""
    groups = {}
    for no, cells in gentools.read_tsv(path, ["name", "package", "file", "transform"]):
        row = Row(*(cells[c].text for c in ("name", "package", "file", "transform")), no)
        if not FONT_NAME.match(row.name):
            gentools.fail(path, no, f"bad font file name {row.name!r}")
        if row.transform not in TRANSFORMS:
            gentools.fail(path, no, f"unknown transform {row.transform!r}")
        needs_input = row.transform in ("copy", "woff", "merge")
        if needs_input != (row.package != "-" and row.file != "-"):
            gentools.fail(path, no, f"transform {row.transform} "
                          + ("needs" if needs_input else "takes no") + " package and file")
        if row.transform == "woff" and not (row.is_npm and NPM_SPEC.match(row.package)):
            gentools.fail(path, no, "woff inputs come from an npm package NAME@VERSION")
        if row.transform in ("copy", "merge") and not os.path.isabs(row.file):
            gentools.fail(path, no, "a Debian input is an absolute path")
        group = groups.setdefault(row.name, [])
        if group and (row.transform != "merge" or group[0].transform != "merge"):
            gentools.fail(path, no, f"{row.name} listed twice")
        group.append(row)
    return groups


def npm_tarball(download_dir, spec):
    """Where `npm pack SPEC` leaves its tarball: @scope/name@1.2 -> scope-name-1.2.tgz."""
    name = spec.lstrip("@").replace("/", "-").replace("@", "-")
    return os.path.join(download_dir, "npm", name + ".tgz")


def inputs(rows, download_dir):
    """(row, path) of every file the rows read."""
    pairs = []
    for row in rows:
        if row.transform == "woff":
            pairs.append((row, npm_tarball(download_dir, row.package)))
        elif row.transform in ("copy", "merge"):
            pairs.append((row, row.file))
        elif row.transform == "funky":
            pairs += [(row, path) for path in funky_font().SOURCES.values()]
    return pairs


def input_paths(rows, download_dir):
    return [path for _, path in inputs(rows, download_dir)]


def funky_font():
    sys.path.insert(0, HERE)
    import funky_font as module
    return module


def read_npm_member(download_dir, spec, member):
    with tarfile.open(npm_tarball(download_dir, spec), "r:gz") as tar:
        f = tar.extractfile("package/" + member)
        if f is None:
            raise KeyError(member)
        return f.read()


def generator_digest():
    h = hashlib.sha256()
    for name in ("gen_fonts.py", "funky_font.py"):
        with open(os.path.join(HERE, name), "rb") as f:
            h.update(f.read())
    return h.hexdigest()


def signature(rows, download_dir, gen_digest):
    parts = [gen_digest]
    for row in rows:
        parts.append(f"{row.package}\t{row.file}\t{row.transform}")
    for path in input_paths(rows, download_dir):
        st = os.stat(path)
        parts.append(f"{path}\t{st.st_size}\t{st.st_mtime_ns}")
    return hashlib.sha256("\n".join(parts).encode()).hexdigest()


def set_own_names(font, family):
    """Names of a font we make ourselves: one family, Regular, Windows and Mac records."""
    style = "Regular"
    ps_name = family.replace(" ", "") + "-" + style
    names = {1: family, 2: style, 3: ps_name, 4: family, 6: ps_name}
    table = font["name"]
    table.names = []
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)


def family_of(file_name):
    """KyvSansFranken.ttf -> "Kyv Sans Franken"."""
    stem = os.path.splitext(file_name)[0].split("-")[0]
    return re.sub(r"(?<=[a-z])(?=[A-Z])", " ", stem)


def build(name, rows, download_dir, dest):
    """Writes the staged file `name` to the path dest."""
    transform = rows[0].transform
    if transform == "copy":
        shutil.copyfile(rows[0].file, dest)
        return
    from fontTools.ttLib import TTFont
    if transform == "woff":
        row = rows[0]
        font = TTFont(io.BytesIO(read_npm_member(download_dir, row.package, row.file)))
        font.flavor = None
        font.save(dest)
    elif transform == "merge":
        from fontTools import merge
        # The merger reports every shared glyph (space, NULL ...) it renames.
        logging.getLogger("fontTools.merge").setLevel(logging.ERROR)
        font = merge.Merger().merge([row.file for row in rows])
        set_own_names(font, family_of(name))
        font.save(dest)
    elif transform == "funky":
        font = funky_font().make()
        set_own_names(font, family_of(name))
        font.save(dest)
    else:
        raise AssertionError(transform)


def load_state(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def write_depfile(path, target, deps):
    def esc(p):
        return p.replace("\\", "\\\\").replace(" ", "\\ ").replace("$", "$$")
    gentools.write_if_changed(path, esc(target) + ": " + " \\\n  ".join(esc(d) for d in deps) + "\n")


def stage(args):
    groups = read_map(args.map)
    staged = {n: rows for n, rows in groups.items() if rows[0].transform != "absent"}
    missing = []
    for rows in staged.values():
        missing += [(row, path) for row, path in inputs(rows, args.download_dir)
                    if not os.path.isfile(path)]
    if missing:
        for row, path in missing:
            how = ("run tools/setup.sh to fetch the npm packages" if row.is_npm
                   else "install its Debian package (tools/setup.sh)" if row.package == "-"
                   else f"install the Debian package {row.package} (tools/setup.sh)")
            print(f"{args.map}:{row.line}: {row.name}: input {path} is missing; {how}",
                  file=sys.stderr)
        return 1

    os.makedirs(args.out, exist_ok=True)
    state_path = args.state or os.path.join(args.out, ".staged.json")
    old = load_state(state_path)
    new = {}
    gen_digest = generator_digest()
    start = time.monotonic()
    built = 0
    for name, rows in staged.items():
        sig = signature(rows, args.download_dir, gen_digest)
        dest = os.path.join(args.out, name)
        if old.get(name) == sig and os.path.isfile(dest):
            new[name] = sig
            continue
        tmp = dest + ".part"
        try:
            build(name, rows, args.download_dir, tmp)
            os.replace(tmp, dest)
        except Exception as e:
            if os.path.exists(tmp):
                os.remove(tmp)
            print(f"{args.map}:{rows[0].line}: {name}: {type(e).__name__}: {e}", file=sys.stderr)
            return 1
        new[name] = sig
        built += 1
    # Files staged earlier whose rows are gone (renamed or now absent).
    for name in old:
        if name not in new:
            path = os.path.join(args.out, name)
            if os.path.isfile(path):
                os.remove(path)
    gentools.write_if_changed(state_path, json.dumps(new, indent=0, sort_keys=True))
    if built:
        print(f"Fonts: staged {built} of {len(staged)} files in {time.monotonic() - start:.1f} s")

    if args.depfile and args.stamp:
        deps = [args.map, os.path.join(HERE, "gen_fonts.py"), os.path.join(HERE, "funky_font.py")]
        for rows in staged.values():
            deps += input_paths(rows, args.download_dir)
        write_depfile(args.depfile, args.stamp, deps)
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write("")
    return 0


def table_font_names(src_dir):
    """Font file names in string literals of the C++ sources under src_dir."""
    literal = re.compile(r'"([A-Za-z0-9_.-]+\.(?:ttf|otf|ttc))"')
    names = {}
    for root, _, files in os.walk(src_dir):
        for fname in files:
            if fname.endswith((".cpp", ".h")):
                path = os.path.join(root, fname)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for no, text in enumerate(f, 1):
                        for m in literal.finditer(text):
                            names.setdefault(m.group(1), f"{path}:{no}")
    return names


def check(args):
    groups = read_map(args.map)
    faults = []
    for name, rows in groups.items():
        present = os.path.isfile(os.path.join(args.out, name))
        if rows[0].transform == "absent":
            if present:
                faults.append(f"{name}: listed absent but found in {args.out}")
        elif not present or os.path.getsize(os.path.join(args.out, name)) == 0:
            faults.append(f"{name}: not staged in {args.out}")
    for src in args.table_src or []:
        for name, where in sorted(table_font_names(src).items()):
            if name not in groups:
                faults.append(f"{where}: {name} is neither staged nor listed absent")
    for fault in faults:
        print(fault, file=sys.stderr)
    if not faults:
        staged = sum(1 for rows in groups.values() if rows[0].transform != "absent")
        print(f"{staged} files staged, {len(groups) - staged} absent")
    return 1 if faults else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--map", default=DEFAULT_MAP)
    ap.add_argument("--out", required=True, help="the Fonts/ folder beside the executable")
    ap.add_argument("--download-dir", default="/var/cache/glyphary")
    ap.add_argument("--state")
    ap.add_argument("--depfile")
    ap.add_argument("--stamp")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--table-src", action="append",
                    help="folder of C++ sources whose font-file literals must be in the map")
    args = ap.parse_args()
    return check(args) if args.check else stage(args)


if __name__ == "__main__":
    sys.exit(gentools.run("gen_fonts", main))
