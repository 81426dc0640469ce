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

The same inputs give the same bytes: a file made from one source font keeps
its "head" dates, a merge takes its first input's, and a file built from no
source font (funky, fill alone) is dated FIXED_DATE, or SOURCE_DATE_EPOCH
when that is set.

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
TRANSFORMS = ("copy", "woff", "merge", "funky", "absent", "gsub", "fill")
# Transforms that take an argument after a colon, and those that must not
WITH_ARG = ("gsub", "fill")
# Transforms that change the font the rows before them made
MODIFIERS = ("gsub", "fill")
SCRIPT_TAG = re.compile(r"^[a-z0-9]{4}$")
RANGES = re.compile(r"^[0-9A-F]{4,6}(-[0-9A-F]{4,6})?(,[0-9A-F]{4,6}(-[0-9A-F]{4,6})?)*$")
FONT_NAME = re.compile(r"^[A-Za-z0-9_.-]+\.(ttf|otf|ttc)$")
NPM_SPEC = re.compile(r"^(@[a-z0-9-]+/)?[a-z0-9.-]+@[0-9][0-9A-Za-z.+-]*$")
# "head" dates of the files built from no source font, in seconds since 1970
FIXED_DATE = 1704067200  # 2024-01-01 00:00 UTC


class Row:
    def __init__(self, name, package, file, transform, line):
        self.name, self.package, self.file = name, package, file
        self.transform, _, self.arg = transform.partition(":")
        self.spec, self.line = transform, line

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
        if (row.transform in WITH_ARG) != bool(row.arg):
            gentools.fail(path, no, f"transform {row.transform} "
                          + ("needs" if row.transform in WITH_ARG else "takes no") + " argument")
        if row.transform == "gsub" and not all(SCRIPT_TAG.match(t) for t in row.arg.split(",")):
            gentools.fail(path, no, f"bad OpenType script tags {row.arg!r}")
        if row.transform == "fill" and not RANGES.match(row.arg):
            gentools.fail(path, no, f"bad code point ranges {row.arg!r}")
        needs_input = row.transform in ("copy", "woff", "merge", "fill")
        if needs_input != (row.package != "-" and row.file != "-"):
            gentools.fail(path, no, f"transform {row.transform} "
                          + ("needs" if needs_input else "takes no") + " package and file")
        if row.transform == "woff" and not (row.is_npm and NPM_SPEC.match(row.package)):
            gentools.fail(path, no, "woff inputs come from an npm package NAME@VERSION")
        if row.transform in ("copy", "merge", "fill") and not os.path.isabs(row.file):
            gentools.fail(path, no, "a Debian input is an absolute path")
        group = groups.setdefault(row.name, [])
        # A file is one base (one row, or merge rows) and then fill and gsub rows; or fill rows
        # alone over an empty font.
        if row.transform == "gsub" and not group:
            gentools.fail(path, no, "a gsub row follows the rows of the font it changes")
        if group and not (row.transform in MODIFIERS and group[0].transform != "absent"
                          or row.transform == group[-1].transform == "merge"):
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
        elif row.transform in ("copy", "merge", "fill"):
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


def own_date():
    """When a font built from no source font was made, in seconds since 1970."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    return int(epoch) if epoch is not None else FIXED_DATE


def is_sourceless(rows):
    return rows[0].transform in ("funky", "fill")


def set_dates(font, seconds):
    from fontTools.misc.timeTools import timestampSinceEpoch
    font["head"].created = font["head"].modified = timestampSinceEpoch(seconds)


def signature(rows, download_dir, gen_digest):
    parts = [gen_digest]
    if is_sourceless(rows):
        parts.append(str(own_date()))
    for row in rows:
        parts.append(f"{row.package}\t{row.file}\t{row.spec}")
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


def parse_ranges(text):
    """"0B53-0B54,1F40D" -> [(0xB53, 0xB54), (0x1F40D, 0x1F40D)]."""
    r = []
    for piece in text.split(","):
        first, _, last = piece.partition("-")
        r.append((int(first, 16), int(last or first, 16)))
    return r


def empty_font(family):
    """A TrueType font with nothing but .notdef and a space, for fill rows to fill."""
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder([".notdef", "space"])
    fb.setupCharacterMap({0x20: "space"})
    fb.setupGlyf({n: TTGlyphPen(None).glyph() for n in (".notdef", "space")})
    fb.setupHorizontalMetrics({".notdef": (500, 0), "space": (500, 0)})
    fb.setupHorizontalHeader(ascent=900, descent=-250)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=900, sTypoDescender=-250, usWinAscent=900, usWinDescent=250)
    fb.setupPost()
    fb.setupMaxp()
    return fb.font


def set_cmap(font, cmap):
    """Replaces the Unicode maps of a TrueType font by cmap, with a full-range map when needed."""
    from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
    table = font["cmap"]
    table.tables = [t for t in table.tables if t.isUnicode() and t.format in (4, 12)]
    if any(cp > 0xFFFF for cp in cmap) and not any(t.format == 12 for t in table.tables):
        sub = CmapSubtable.newSubtable(12)
        sub.platformID, sub.platEncID, sub.language = 3, 10, 0
        table.tables.append(sub)
    for sub in table.tables:
        sub.cmap = dict(cmap) if sub.format == 12 else {c: g for c, g in cmap.items() if c <= 0xFFFF}


def fill(font, source_path, ranges):
    """Copies into the TrueType font the glyphs that the source maps and the font lacks, for the
    code points of ranges, scaled to the font's em. Returns the code points added."""
    from fontTools.ttLib import TTFont
    with TTFont(source_path, lazy=True) as source:
        return _fill_from(font, source, ranges)


def _fill_from(font, source, ranges):
    from fontTools.pens.cu2quPen import Cu2QuPen
    from fontTools.pens.recordingPen import DecomposingRecordingPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    src_cmap, gs = source.getBestCmap(), source.getGlyphSet()
    cubic = "glyf" not in source
    k = font["head"].unitsPerEm / source["head"].unitsPerEm
    cmap = dict(font.getBestCmap())
    order = list(font.getGlyphOrder())
    names = set(order)
    glyf, hmtx = font["glyf"], font["hmtx"]
    added = []
    for first, last in ranges:
        for cp in range(first, last + 1):
            if cp in cmap or cp not in src_cmap:
                continue
            rec = DecomposingRecordingPen(gs)
            gs[src_cmap[cp]].draw(rec)
            pen = TTGlyphPen(None)
            # PostScript outlines run the other way round and are cubic
            out = Cu2QuPen(pen, 1.0, reverse_direction=True) if cubic else pen
            rec.replay(TransformPen(out, (k, 0, 0, k, 0, 0)))
            name = f"uni{cp:04X}" if cp <= 0xFFFF else f"u{cp:05X}"
            while name in names:
                name += ".fill"
            names.add(name)
            order.append(name)
            glyph = pen.glyph()
            glyf.glyphs[name] = glyph
            glyph.recalcBounds(glyf)
            hmtx.metrics[name] = (round(gs[src_cmap[cp]].width * k), getattr(glyph, "xMin", 0))
            if "vmtx" in font:
                font["vmtx"].metrics[name] = (font["head"].unitsPerEm, 0)
            cmap[cp] = name
            added.append(cp)
    font.setGlyphOrder(order)
    glyf.glyphOrder = order
    # Per-glyph caches of hinted widths, which the new glyphs lack; they are optional
    for tag in ("hdmx", "LTSH"):
        if added and tag in font:
            del font[tag]
    set_cmap(font, cmap)
    return added


def add_gsub_script(font, tag):
    """Gives the font a GSUB that names the script `tag` (with no lookups), or adds the script to
    the one it has: Qt's shaper takes a font for a complex script only when its GSUB names it."""
    from fontTools.ttLib import newTable
    from fontTools.ttLib.tables import otTables as ot
    if "GSUB" not in font:
        table = ot.GSUB()
        table.Version = 0x00010000
        table.ScriptList = ot.ScriptList()
        table.ScriptList.ScriptRecord = []
        table.FeatureList = ot.FeatureList()
        table.FeatureList.FeatureRecord = []
        table.LookupList = ot.LookupList()
        table.LookupList.Lookup = []
        font["GSUB"] = newTable("GSUB")
        font["GSUB"].table = table
    scripts = font["GSUB"].table.ScriptList
    if any(r.ScriptTag == tag for r in scripts.ScriptRecord):
        return
    record = ot.ScriptRecord()
    record.ScriptTag = tag
    record.Script = ot.Script()
    record.Script.DefaultLangSys = ot.LangSys()
    record.Script.DefaultLangSys.ReqFeatureIndex = 0xFFFF
    record.Script.DefaultLangSys.FeatureIndex = []
    record.Script.LangSysRecord = []
    scripts.ScriptRecord.append(record)
    scripts.ScriptRecord.sort(key=lambda r: r.ScriptTag)


def build(name, rows, download_dir, dest):
    """Writes the staged file `name` to the path dest."""
    transform = rows[0].transform
    changes = [row for row in rows if row.transform in MODIFIERS]
    if transform == "copy" and not changes:
        shutil.copyfile(rows[0].file, dest)
        return
    from fontTools.ttLib import TTFont
    if transform == "copy":
        font = TTFont(rows[0].file)
    elif transform == "woff":
        row = rows[0]
        font = TTFont(io.BytesIO(read_npm_member(download_dir, row.package, row.file)))
        font.flavor = None
    elif transform == "merge":
        from fontTools import merge
        # The merger reports every shared glyph (space, NULL ...) it renames.
        logging.getLogger("fontTools.merge").setLevel(logging.ERROR)
        font = merge.Merger().merge([row.file for row in rows if row.transform == "merge"])
        set_own_names(font, family_of(name))
        with TTFont(rows[0].file, lazy=True) as first:
            font["head"].created = first["head"].created
            font["head"].modified = first["head"].modified
    elif transform == "funky":
        font = funky_font().make()
        set_own_names(font, family_of(name))
    elif transform == "fill":
        font = empty_font(family_of(name))
        set_own_names(font, family_of(name))
    else:
        raise AssertionError(transform)
    if is_sourceless(rows):
        set_dates(font, own_date())
    for row in changes:
        if row.transform == "gsub":
            for tag in row.arg.split(","):
                add_gsub_script(font, tag)
        elif not fill(font, row.file, parse_ranges(row.arg)):
            raise ValueError(f"{row.file} adds nothing in {row.arg}")
    # Saving would date the file now
    font.recalcTimestamp = False
    font.save(dest)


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
