#!/usr/bin/env python3
"""Generates the tables of legacy computers, code pages and the Velmar layout.

Inputs:
  curated/oldcomp.tsv        the legacy computers (rows of uc::old::info)
  curated/oldcomp_chars.tsv  which computer had which characters
  curated/dos_pictures.tsv   pictures of the DOS control bytes
  curated/velmar.tsv         the Velmar typographic layout
  UnicodeData.txt            which code points are assigned
  DerivedAge.txt             checks each computer's Unicode version
  Python's own codecs        the upper halves of the one-byte code pages

Output: UcAutoOldComp.cpp, defining (types in uc/UcOldInput.h), beside static_asserts that tie
the constants shared with the C++ code (computer bits, notes, code page counts) to these:
  uc::old::info[N_OLD_COMPS]  one row per computer, bit i of uc::OldComp = row i.
  uc::oldCompSpans[]          runs of code points {bits, count, first}; bits[c - first]
                              is the set of computers having c (0 in gaps).
  uc::cmap::*                 one DoubleCmap per code page, built from its characters
                              by byte (0 = no character): DOS pages hold only what differs
                              from the common DOS table at that byte, Windows pages the whole
                              upper half; the common DOS table holds the control-byte
                              pictures, and code page 437's box-drawing and block characters
                              and U+00A0 in the upper half.
  uc::kmVelmar[]              {code, keys, flags} sorted by code; keys = first key | second
                              key << 8 (ASCII; 0 = none).
Exits non-zero with "file:line: message" on anything it does not understand.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gentools  # noqa: E402
from gentools import fail  # noqa: E402

DOS_PAGES = ["cp437", "cp850", "cp866", "cp737", "cp857", "cp855"]  # uc::DosLang order
WIN_PAGES = ["cp1252", "cp1250", "cp1251", "cp1253", "cp1254", "cp1257", "cp1255"]  # uc::WinLang

COUNTRIES = ["DD", "EU", "FR", "GB", "JP", "SU", "US", "USHK"]
TYPES = ["Home", "Desk", "Adv", "Term", "TermSvc", "Info", "Prog"]
GRAPHICS = ["-", "No", "Lim", "Later", "Yes"]
COLOURS = ["-", "Bw", "Later", "Dis", "Yes"]
SALES = ["-", "10k", "30k", "100k", "300k", "1M", "3M", "10M"]
BITS = ["0", "8", "16", "32"]
NOTES = {"Sales": 0x1, "Year": 0x2, "More": 0x4, "Mem": 0x8}  # uc::old::Ocfg: SALES_NOTE ...
CHAR_TYPES = ["Typ", "Arr", "Mat", "Alp", "Dig", "Lin", "Blk", "Sha", "Con", "Gam", "Mul",
              "Eng", "Img", "UI"]
# Row order = bit order of uc::OldComp in uc/UcOldInput.h: (key, enumerator)
COMPUTERS = [("AmstradCpc", "AMSTRAD_CPC"), ("Apple2", "APPLE2"), ("Aquarius", "AQUARIUS"),
             ("Atari400", "ATARI400"), ("AtariSt", "ATARI_ST"), ("Minitel", "MINITEL"),
             ("Msx", "MSX"), ("Oric", "ORIC"), ("C64", "C64"), ("RiscOs", "RISC_OS"),
             ("Zx80", "ZX80"), ("Teletext", "TELETEXT"), ("Trs80", "TRS80"), ("CoCo", "COCO"),
             ("Korvet", "KORVET"), ("Smalltalk", "SMALLTALK"), ("SharpMz", "SHARP_MZ"),
             ("Ohio", "OHIO"), ("Robotron", "ROBOTRON"), ("Hp", "HP"), ("Kaypro", "KAYPRO"),
             ("Ibm", "IBM"), ("Mac", "MAC"), ("Spectrum", "SPECTRUM"),
             ("BbcMaster", "BBC_MASTER")]
COMP_KEYS = [key for key, _ in COMPUTERS]
VELMAR_DEAD_KEY = 1
ORIGIN = "tools/gen_oldcomp.py"
# A run of code points without computers longer than this starts a new span.
SPAN_GAP = 16


def read_rows(path, columns):
    """Rows of a curated table as (line number, {column: text})."""
    return [(no, {k: c.text for k, c in cells.items()})
            for no, cells in gentools.read_tsv(path, columns)]


def pick(path, no, value, allowed, what):
    if value not in allowed:
        fail(path, no, f"unknown {what} '{value}'")
    return allowed.index(value)


def read_assigned(ucd):
    return gentools.encoded_code_points(gentools.read_unicode_data(ucd))


def read_ages(ucd):
    """{code point: (major, minor)} of DerivedAge.txt."""
    return {cp: tuple(int(x) for x in age.split("."))
            for cp, age in gentools.read_ages(ucd).items()}


def dos_pictures(path):
    pics = {}
    for no, row in read_rows(path, ["byte", "code", "char"]):
        b = gentools.parse_code(path, no, row["byte"])
        if not (1 <= b <= 31 or b == 127):
            fail(path, no, f"byte {b:02X} is no control byte")
        pics[b] = gentools.parse_code(path, no, row["code"])
    if len(pics) != 32:
        fail(path, 0, f"{len(pics)} pictures, 32 expected")
    return pics


def upper_half(codec):
    """Characters of bytes 0x80..0xFF, 0 where the page has none."""
    r = []
    for b in range(0x80, 0x100):
        try:
            s = bytes([b]).decode(codec)
        except UnicodeDecodeError:
            r.append(0)
            continue
        if len(s) != 1 or ord(s) > 0xFFFF:
            fail(codec, None, f"byte {b:02X} gives {s!r}")
        r.append(ord(s))
    return r


def code_pages(pictures):
    common = [0] * 256
    for b, c in pictures.items():
        common[b] = c
    for i, c in enumerate(upper_half("cp437")):
        if 0x2500 <= c <= 0x25FF or c == 0xA0:
            common[0x80 + i] = c
    pages = {}
    for name in DOS_PAGES:
        pages[name] = [0 if c == common[0x80 + i] else c for i, c in enumerate(upper_half(name))]
    for name in WIN_PAGES:
        pages[name] = upper_half(name)
    for name, chars in list(pages.items()) + [("common", common)]:
        real = [c for c in chars if c]
        if len(real) != len(set(real)):
            fail(name, None, "a character stands at two bytes")
    return common, pages


def page_chars(name, pictures):
    """Characters above ASCII that a code page shows, for the computer sets."""
    r = set(c for c in upper_half(name) if c)
    if name in DOS_PAGES:
        r.update(pictures.values())
    return r


def read_comps(path):
    comps = []
    columns = ["key", "short", "long", "country", "type", "graphics", "colour", "sales", "bits",
               "version", "notes", "year", "chars", "mem"]
    for no, row in read_rows(path, columns):
        key = row["key"]
        if len(comps) >= len(COMP_KEYS) or key != COMP_KEYS[len(comps)]:
            fail(path, no, f"'{key}' out of place: the rows follow uc::OldComp")
        notes = 0
        if row["notes"] != "-":
            for n in row["notes"].split(","):
                if n not in NOTES:
                    fail(path, no, f"unknown note '{n}'")
                notes |= NOTES[n]
        types = 0
        for t in row["chars"].split(","):
            types |= 1 << pick(path, no, t, CHAR_TYPES, "character type")
        mem = row["mem"]
        if mem == "-":
            mem1, mem2 = 0, 0
        else:
            lo, _, hi = mem.partition("..")
            if not lo.isdigit() or (hi and not hi.isdigit()):
                fail(path, no, f"bad memory '{mem}'")
            mem1, mem2 = int(lo), int(hi or 0)
            if mem1 > 0xFFFF or mem2 > 0xFFFF:
                fail(path, no, "memory figure too big")
        version = row["version"]
        parts = version.split(".")
        if len(parts) != 2 or not all(p.isdigit() for p in parts):
            fail(path, no, f"bad version '{version}'")
        year = row["year"]
        if not year.isdigit():
            fail(path, no, f"bad year '{year}'")
        comps.append({
            "no": no, "key": key,
            "short": "" if row["short"] == "-" else row["short"].replace("~", "\u00A0"),
            "long": "" if row["long"] == "-" else row["long"].replace("~", "\u00A0"),
            "country": pick(path, no, row["country"], COUNTRIES, "country"),
            "type": pick(path, no, row["type"], TYPES, "type"),
            "graphics": pick(path, no, row["graphics"], GRAPHICS, "graphics"),
            "colour": pick(path, no, row["colour"], COLOURS, "colour"),
            "sales": pick(path, no, row["sales"], SALES, "sales"),
            "bits": int(BITS[pick(path, no, row["bits"], BITS, "CPU width")]),
            "version": version, "notes": notes, "year": int(year), "types": types,
            "mem": mem1, "mem2": mem2,
        })
    if len(comps) != len(COMP_KEYS):
        fail(path, 0, f"{len(comps)} computers, {len(COMP_KEYS)} expected")
    return comps


def read_comp_chars(path, comps, assigned, pictures):
    index = {c["key"]: i for i, c in enumerate(comps)}
    sets = {}
    for no, row in read_rows(path, ["chars", "computers", "what"]):
        bits = 0
        for k in row["computers"].split(","):
            if k not in index:
                fail(path, no, f"unknown computer '{k}'")
            bits |= 1 << index[k]
        spec = row["chars"]
        if spec.startswith("codepage "):
            name = spec[len("codepage "):]
            try:
                cps = page_chars(name, pictures)
            except LookupError:
                fail(path, no, f"unknown code page '{name}'")
        else:
            cps = []
            for item in spec.split():
                lo, hi = gentools.parse_range(path, no, item)
                cps.extend(range(lo, hi + 1))
        for cp in cps:
            if cp >= 0xA0 and cp in assigned:
                sets[cp] = sets.get(cp, 0) | bits
    return sets


def check_versions(path, comps, sets, ages):
    for i, c in enumerate(comps):
        mine = [ages[cp] for cp, bits in sets.items() if bits & (1 << i)]
        if not mine:
            fail(path, c["no"], f"{c['key']} has no characters")
        latest = "%d.%d" % max(mine)
        if latest != c["version"]:
            fail(path, c["no"], f"{c['key']}: its characters reach {latest}, not {c['version']}")


def make_spans(sets):
    spans = []
    for cp in sorted(sets):
        if spans and cp - spans[-1][1] <= SPAN_GAP:
            spans[-1][1] = cp
        else:
            spans.append([cp, cp])
    return spans


def read_velmar(path, assigned):
    rows = []
    for no, row in read_rows(path, ["code", "keys", "flags", "char"]):
        cp = gentools.parse_code(path, no, row["code"])
        if cp > 0xFFFF or cp < 0xA0 or cp not in assigned:
            fail(path, no, f"{row['code']}: not an assigned BMP character above ASCII")
        keys = row["keys"].split(" ")
        if not 1 <= len(keys) <= 2:
            fail(path, no, "one or two keys expected")
        packed = 0
        for i, k in enumerate(keys):
            k = " " if k == "space" else k
            if len(k) != 1 or not 0x20 <= ord(k) < 0x7F:
                fail(path, no, f"bad key '{k}'")
            packed |= ord(k) << (8 * i)
        flags = row["flags"]
        if flags not in ("0", "1"):
            fail(path, no, f"bad flags '{flags}'")
        if rows and rows[-1][0] >= cp:
            fail(path, no, "rows must be sorted by code, each code once")
        rows.append((cp, packed, int(flags)))
    return rows


def chars_array(chars):
    lines = []
    for i in range(0, len(chars), 16):
        lines.append("        " + ", ".join("0x%04X" % c for c in chars[i:i + 16]) + ",")
    return "\n".join(lines)


def write(out, comps, sets, spans, common, pages, velmar):
    o = []
    o.append("// Generated by tools/gen_oldcomp.py; do not edit.")
    o.append('#include "uc/UcOldInput.h"\n')
    o.append("#include <iterator>\n")
    o += constant_checks()
    o.append(gentools.size_check("uc::old::info", len(comps), ORIGIN))
    o.append("")
    o.append("namespace uc {\n")
    o.append("namespace old {\n")
    o.append("const Info info[N_OLD_COMPS] {")
    for c in comps:
        ver = "EcVersion::V_" + c["version"].replace(".", "_")
        o.append(f"    {{ {gentools.char_literal(c['key'])}, {gentools.u8_literal(c['short'])}, "
                 f"{gentools.u8_literal(c['long'])}, "
                 f"{c['country']}, {c['type']}, {c['graphics']}, {c['colour']}, {c['sales']}, "
                 f"{c['bits']}, {ver}, Flags<Ocfg>(uint8_t({c['notes']})), {c['year']}, "
                 f"0x{c['types']:04X}, {c['mem']}, {c['mem2']} }},")
    o.append("};\n")
    o.append("} // namespace old\n")
    o.append("namespace {")
    for i, (lo, hi) in enumerate(spans):
        o.append(f"constexpr uint32_t SPAN_{i}[] {{")
        vals = [sets.get(cp, 0) for cp in range(lo, hi + 1)]
        for j in range(0, len(vals), 8):
            o.append("    " + ", ".join("0x%07X" % v for v in vals[j:j + 8]) + ",")
        o.append("};")
    o.append("} // namespace\n")
    o.append("const OldCompSpan oldCompSpans[] {")
    for i, (lo, hi) in enumerate(spans):
        o.append(f"    {{ SPAN_{i}, {hi - lo + 1}, 0x{lo:X} }},")
    o.append("};")
    o.append("const size_t nOldCompSpans = std::size(oldCompSpans);\n")
    o.append("namespace cmap {")
    for name in DOS_PAGES + WIN_PAGES:
        o.append(f"constinit const Upper {name} {{ std::array<char16_t, 128> {{")
        o.append(chars_array(pages[name]))
        o.append("} };")
    o.append("constinit const DosCommon dosCommon { std::array<char16_t, 256> {")
    o.append(chars_array(common))
    o.append("} };")
    o.append("} // namespace cmap\n")
    o.append("const VelmarKey kmVelmar[] {")
    for cp, keys, flags in velmar:
        o.append(f"    {{ 0x{cp:04X}, 0x{keys:04X}, {flags} }},")
    o.append("};")
    o.append("const size_t nVelmar = std::size(kmVelmar);\n")
    o.append("} // namespace uc")
    gentools.write_if_changed(os.path.join(out, "UcAutoOldComp.cpp"), "\n".join(o) + "\n")


def constant_checks():
    checks = [("uc::N_DOS_LANGS", len(DOS_PAGES)), ("uc::N_WIN_LANGS", len(WIN_PAGES)),
              ("uc::old::N_OLD_COMPS", len(COMPUTERS)),
              ("uc::VelmarKey::DEAD_KEY", VELMAR_DEAD_KEY)]
    flags = (gentools.enum_checks("uc::OldComp", {e: 1 << i for i, (_, e) in enumerate(COMPUTERS)},
                                  "unsigned")
             + gentools.enum_checks("uc::old::Ocfg", {k.upper() + "_NOTE": v
                                                      for k, v in NOTES.items()}, "unsigned"))
    return (gentools.static_asserts(ORIGIN, checks)
            + gentools.static_asserts(ORIGIN, flags, hexa=True))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    gentools.add_ucd_arguments(ap)
    ap.add_argument("--curated", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--stats", action="store_true", help="print counts")
    args = ap.parse_args()
    ucd = gentools.ucd_of(args)
    assigned = read_assigned(ucd)
    ages = read_ages(ucd)
    cur = lambda name: os.path.join(args.curated, name)
    pictures = dos_pictures(cur("dos_pictures.tsv"))
    comps = read_comps(cur("oldcomp.tsv"))
    sets = read_comp_chars(cur("oldcomp_chars.tsv"), comps, assigned, pictures)
    check_versions(cur("oldcomp.tsv"), comps, sets, ages)
    spans = make_spans(sets)
    common, pages = code_pages(pictures)
    velmar = read_velmar(cur("velmar.tsv"), assigned)
    write(args.out, comps, sets, spans, common, pages, velmar)
    if args.stats:
        print(f"{len(sets)} code points in {len(spans)} spans, "
              f"U+{min(sets):04X}..U+{max(sets):04X}; {len(velmar)} Velmar rows")
        for name, chars in list(pages.items()) + [("common DOS", common)]:
            print(f"{name}: {sum(1 for c in chars if c)}")


if __name__ == "__main__":
    sys.exit(gentools.run("gen_oldcomp", main))
