#!/usr/bin/env python3
"""Generates the font table uc::fontInfo from the curated file fonttable.tsv.

    gen_fonttable.py --curated CURATED_DIR --out OUT_DIR

Writes OUT_DIR/UcAutoFonts.cpp: the 252 rows of uc::fontInfo as a constinit array of uc::Font
(UcFonts.h), field by field: family, flags2, recode function, probe code point, flags (the
uc::Ffg bits FFG below, FALL_TO_NEXT from the chain column, the plane bits from the planes
column), style sheet (top, bottom padding), size percent, alternative-glyph delta and QA
version (a row of uc::versionInfo). Beside the table, static_asserts tie every constant this
generator knows to the C++ enumerations. Writes OUT_DIR/uc/UcAutoFontRows.h too: the rows the
code names (uc::efont), found by family and chain start (NAMED_ROWS).

gen_ucdata.py reads the same file through load_fonts() for the chain starts of scripts and
blocks. Fails with the file and line on anything it does not understand.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import curated  # noqa: E402  (the curated tables' loader beside this file)
import gentools  # noqa: E402
from gentools import Cell, fail  # noqa: E402

TABLE = "fonttable.tsv"

N_FONTS = 252
N_FAMILIES = 145
COLUMNS = ["row", "family", "chain", "size", "pad", "flags", "planes", "flags2", "recode",
           "probe", "altDelta", "qa", "starts"]

FFG = {
    "BOLD": 0x1, "SEMIBOLD": 0x2, "LIGHT": 0x4, "MARK_ALONE": 0x8, "DESC_BIG": 0x10,
    "DESC_SMALL": 0x20, "FALL_TO_NEXT": 0x40, "ONLY_FLAGGED": 0x80, "SKIP_FLAGGED": 0x100,
    "CELL_SMALLER": 0x200, "CELL_BIGGER": 0x400, "CUSTOM_PROXY": 0x800,
    "DOUBLE_SAMPLE": 0x1000, "NO_HINT_SMALL": 0x2000, "NEXT_IS_ALT": 0x4000,
    "SKIP_MARKS": 0x8000, "DESC_SKIP": 0x10000, "GRAPHIC_SAMPLE": 0x20000,
    "NOT_COUNTED": 0x40000, "PLANE_0": 0x80000, "DESC_PER_CHAR": 0x800000,
    "QA_TRUSTED": 0x1000000,
}
FLAG_NAMES = {k: v for k, v in FFG.items() if k not in ("FALL_TO_NEXT", "PLANE_0")}
WEIGHT_BITS = FFG["BOLD"] | FFG["SEMIBOLD"] | FFG["LIGHT"]
N_PLANE_BITS = 4
# flags2 bits that rows sharing a family must agree on: dehinting, no font merging
FLAGS2_SHARED = 0x01 | 0x04
RECODES = ["recodeHebrew", "recodeBengali", "recodeOriya", "recodePseudographica"]
FONT_SUFFIXES = (".ttf", ".otf", ".ttc")


# Rows the code names (uc::efont in UcAutoFontRows.h), each found by its family and a chain start
# of its starts column, so that rows added or moved never leave a name on the wrong row.
NAMED_ROWS = [  # (name, family, start, what the code does with it)
    ("MARKS", "NotoSerif-Regular.ttf", "U+2DE0", "combining marks of blocks with MARK_FONT"),
    ("ENCLOSING_MARKS", "GlypharyFunky.ttf", "U+0300", "their enclosing marks"),
    ("FUNKY", "GlypharyFunky.ttf", "U+0300", "the program's symbol font"),
    ("DEJAVU_SERIF", "DejaVuSerif.ttf", "U+2500", "arrows of the block pages and the showcase"),
    ("HAN", "GlypharyHan.ttf", "U+2F00", "Han radicals of the character pages"),
    ("VERSION_TEXT", "NotoSerif-Regular.ttf", "Grek", "script samples of the version pages"),
    ("SUTTON", "GlypharySutton-Regular.ttf", "Sgnw", "SignWriting tables"),
    ("PRELOAD1", "Segoe UI Historic", "Brah", "loaded before the first program font"),
    ("PRELOAD2", "NotoSansTamilSupplement-Regular.ttf", "U+11FC0", "loaded right after PRELOAD1"),
]


def named_rows(path, rows):
    """[(name, row, what)] of NAMED_ROWS; fails when a key finds no row."""
    out = []
    for name, family, start, what in NAMED_ROWS:
        found = [r for r in rows if r["family"] == family and start in r["starts"]]
        if len(found) != 1:
            fail(path, 0, f"uc::efont::{name}: no row of {family} starts {start}")
        out.append((name, found[0]["row"], what))
    return out


def is_file_font(family):
    return len(family) > 3 and family[-4:].lower() in FONT_SUFFIXES


def load_fonts(curated_dir, version_names):
    """Rows of fonttable.tsv as dicts; version_names are the rows of uc::versionInfo."""
    path = os.path.join(curated_dir, TABLE)
    rows = []
    for n, c in gentools.read_tsv(path, COLUMNS):
        row = curated.p_int(c["row"], 0, N_FONTS - 1)
        if row != len(rows):
            c["row"].fail(f"row {row} out of order, expected {len(rows)}")
        family = c["family"].text
        if not family or family != family.strip() or ",," in family:
            c["family"].fail(f"bad family {family!r}")
        if c["chain"].text not in (">", "."):
            c["chain"].fail("expected '>' or '.'")
        flags = curated.p_flags(c["flags"], FLAG_NAMES)
        if c["chain"].text == ">":
            flags |= FFG["FALL_TO_NEXT"]
        if c["planes"].text != "-":
            for p in c["planes"].text.split(","):
                plane = curated.p_int(Cell(path, n, "planes", p), 0, N_PLANE_BITS - 1)
                flags |= FFG["PLANE_0"] << plane
        top, bottom = 0, 0
        if c["pad"].text != "-":
            t, sep, b = c["pad"].text.partition("/")
            if not sep:
                c["pad"].fail("expected TOP/BOTTOM")
            top = curated.p_int(Cell(path, n, "pad", t), 0, 100)
            bottom = curated.p_int(Cell(path, n, "pad", b), 0, 100)
        flags2 = 0
        if c["flags2"].text != "-":
            try:
                flags2 = int(c["flags2"].text, 16)
            except ValueError:
                c["flags2"].fail("not a hexadecimal byte")
            if not 0 < flags2 < 0x20:
                c["flags2"].fail("flags2 out of range")
        recode = curated.p_str(c["recode"])
        if recode and recode not in RECODES:
            c["recode"].fail(f"unknown recode function {recode!r}")
        probe = 0 if c["probe"].text == "-" else curated.p_cp(c["probe"])
        alt = 0
        if c["altDelta"].text != "-":
            try:
                alt = int(c["altDelta"].text, 16)
            except ValueError:
                c["altDelta"].fail("not a hexadecimal number")
        qa = 0
        if c["qa"].text != "-":
            if c["qa"].text not in version_names:
                c["qa"].fail(f"unknown version {c['qa'].text!r}")
            qa = version_names.index(c["qa"].text)
        starts = [] if c["starts"].text == "-" else c["starts"].text.split()
        rows.append({"line": n, "row": row, "family": family, "flags": flags,
                     "size": curated.p_int(c["size"], 50, 200), "top": top, "bottom": bottom,
                     "flags2": flags2, "recode": recode, "probe": probe, "altDelta": alt,
                     "qa": qa, "starts": starts})
    check_fonts(path, rows)
    return rows


def check_fonts(path, rows):
    if len(rows) != N_FONTS:
        fail(path, 0, f"{len(rows)} rows, expected {N_FONTS}")
    if rows[-1]["flags"] & FFG["FALL_TO_NEXT"]:
        fail(path, rows[-1]["line"], "the last row continues a chain")
    families = {}
    for r in rows:
        first = families.setdefault(r["family"], r)
        for what, mask in (("weight flags", WEIGHT_BITS), ("flags2 0x01/0x04", FLAGS2_SHARED)):
            a = r["flags"] if what.startswith("weight") else r["flags2"]
            b = first["flags"] if what.startswith("weight") else first["flags2"]
            if a & mask != b & mask:
                fail(path, r["line"], f"{what} differ from row {first['row']} "
                                              f"of the same family")
        if r["probe"] != first["probe"]:
            fail(path, r["line"], f"probe differs from row {first['row']}")
        if r["probe"] and is_file_font(r["family"]):
            fail(path, r["line"], "a program font has no probe")
    if len(families) != N_FAMILIES:
        fail(path, 0, f"{len(families)} distinct families, expected {N_FAMILIES}")
    seen = {}
    for r in rows:
        for s in r["starts"]:
            if s in seen:
                fail(path, r["line"], f"start {s} is also on row {seen[s]}")
            seen[s] = r["row"]


def chain_starts(rows):
    """{script id: row}, {first code point of a block: row}."""
    scripts, blocks = {}, {}
    for r in rows:
        for s in r["starts"]:
            if s.startswith("U+"):
                blocks[int(s[2:], 16)] = r["row"]
            else:
                scripts[s] = r["row"]
    return scripts, blocks


HEADER = "// Generated by tools/gen_fonttable.py from tools/curated/fonttable.tsv. Do not edit.\n\n"


def make_cpp(rows):
    checks = gentools.enum_checks("uc::Ffg", FFG, cast="uint32_t")
    checks.append(("uint32_t(uc::Ffg::PLANE_MASK)", ((1 << N_PLANE_BITS) - 1) * FFG["PLANE_0"]))
    checks.append(("uc::N_FONTS", N_FONTS))
    o = [HEADER, '#include "uc/UcFonts.h"\n\n#include <iterator>\n\n']
    o += [line + "\n" for line in gentools.static_asserts("tools/gen_fonttable.py", checks, hexa=True)]
    o.append("\nnamespace uc {\n\nconstinit Font fontInfo[N_FONTS] = {\n")
    for r in rows:
        recode = f"&{r['recode']}" if r["recode"] else "nullptr"
        o.append(f"    {{ .family = {gentools.char_literal(r['family'])}, "
                 f".flags2 = 0x{r['flags2']:02X}, .recode = {recode}, "
                 f".probeCp = 0x{r['probe']:X},\n"
                 f"      .flags = Flags<Ffg>(0x{r['flags']:X}u), "
                 f".styleSheet = {{ {r['top']}, {r['bottom']} }}, .sizePercent = {r['size']}, "
                 f".altDelta = 0x{r['altDelta']:X}, .qaVersion = EcVersion({r['qa']}) }}, "
                 f"// {r['row']}\n")
    o.append("};\n")
    o.append(gentools.size_check("fontInfo", len(rows), "tools/gen_fonttable.py") + "\n")
    o.append("\n} // namespace uc\n")
    return "".join(o)


def make_rows_header(named):
    o = [HEADER, "#pragma once\n\n", '#include "uc/UcData.h"\n\n', "namespace uc::efont {\n\n"]
    for name, row, what in named:
        o.append(f"inline constexpr EcFont {name}{{{row}}}; // {what}\n")
    o.append("\n} // namespace uc::efont\n")
    return "".join(o)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--curated", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    versions = curated.load_versions(os.path.join(args.curated, "versions.tsv"))
    rows = load_fonts(args.curated, [v["name"] for v in versions])
    os.makedirs(args.out, exist_ok=True)
    gentools.write_if_changed(os.path.join(args.out, "UcAutoFonts.cpp"), make_cpp(rows))
    named = named_rows(os.path.join(args.curated, TABLE), rows)
    os.makedirs(os.path.join(args.out, "uc"), exist_ok=True)
    gentools.write_if_changed(os.path.join(args.out, "uc", "UcAutoFontRows.h"),
                              make_rows_header(named))


if __name__ == "__main__":
    sys.exit(gentools.run("gen_fonttable", main))
