#!/usr/bin/env python3
"""Generates the compiled-in character database from the Unicode Character Database.

    gen_ucdata.py --ucd UCD_DIR --unicode-version X.Y.Z --out OUT_DIR --curated CURATED_DIR

The program's own curation (script, block, version and term rows, naming rules, per-character
draw fields, flags and texts) comes from CURATED_DIR through its loader, curated.py, beside it;
the font rows of scripts, blocks and terms from the font table's chain starts (gen_fonttable.py).

Writes into OUT_DIR:

cpinfo.bin   the code-point records: N_CPS records of 16 bytes in ascending code order, then one
             record of 16 zero bytes. Record layout (offsets in bytes, little-endian):
               0..2  code point (24 bits)
               3..5  offset of the code point's text list in strings.bin (24 bits; 0 = empty)
               6     general category, row of uc::categoryInfo (CATEGORIES below)
               7     version of encoding, row of uc::versionInfo (1..32)
               8     bidirectional class, row of uc::bidiClassInfo (BIDI_CLASSES below)
               9     script, row of uc::scriptInfo
               10    numeric value, row of uc::allNumerics (0 = none)
               11    line-break class, row of uc::breakInfo (BREAK_CLASSES below)
               12..13 flags: the draw field (CFG_DRAW_MASK), the other bits curated.CHAR_FLAGS
               14    Hani: Kangxi radical 1..214; Egyp: reliability (EGYP_* below); else 0
               15    Hani: residual stroke count, signed; else 0
strings.bin  the text pool. Offset 0 is a lone 0 byte, the empty list. A list is a run of
             entries ended by a 0 byte; an entry is the role byte (ROLES below), the text length
             L (one byte when L < LEN2_FIRST, otherwise two bytes: LEN2_FIRST + (L >> 8), L & 0xFF)
             and L bytes of UTF-8. Identical lists are stored once.
UcAuto.cpp   the two blobs above (assembler .incbin, under the symbols uc/UcData.h names), the
             numeric values, versions, scripts and terms, and static_asserts that tie every
             constant shared with the C++ code (and the sizes of its tables) to the values here.
UcBlocks.cpp the block table.
stats.txt    counts of records, lists and pool roles, for people reading the build.

Fails with the file and line on input it does not understand.
"""

import argparse
import html.entities
import os
import re
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import curated  # noqa: E402  (the curated tables' loader beside this file)
import gentools  # noqa: E402
from curated import CATEGORIES, N_BLOCKS, N_SCRIPTS, PSEUDO_SCRIPTS  # noqa: E402
from gentools import fail  # noqa: E402
import gen_fonttable  # noqa: E402  (the font table, for the chain starts)

N_CPS = 172873

BIDI_CLASSES = "DIR AL AN B BN CS EN ES ET L NSM ON NM R S WS".split()
BIDI_DIR = set("LRE LRO RLE RLO PDF LRI RLI FSI PDI".split())
BREAK_CLASSES = ("BK CM WJ ZW GL SP ZWJ B2 BA BB HY HH CB CL CP EX IN NS OP QU IS NU PO PR SY "
                 "AK AP AS SA VF VI AI CJ ID H2 H3 JL JV JT EB EM RI AL HL UNK").split()
BREAK_ALIASES = {"LF": "BK", "CR": "BK", "NL": "BK", "XX": "UNK"}

# Version rows; None marks an emoji-only release. Row 0 is "none"; the last row is the pinned
# Unicode version.
VERSIONS = [None, "1.1", "2.0", "2.1", "3.0", "3.1", "3.2", "4.0", "4.1", "5.0", "5.1", "5.2",
            "6.0", "6.1", "6.2", "6.3", "7.0", "8.0", None, "9.0", None, "10.0", "11.0", "12.0",
            "12.1", "13.0", None, "14.0", "15.0", "15.1", "16.0", "17.0", "18.0"]
# Script rows the C++ enumeration names; checked against the rows made here.
SCRIPT_ANCHORS = {"Zyyy": 0, "Copt": 39, "Cyrl": 42, "Egyp": 48, "Grek": 59, "Hani": 64,
                  "Hent": 68, "Hira": 69, "Jurc": 76, "Kits": 83, "Latn": 89, "Nshu": 119,
                  "Ogam": 120, "Seal": 144, "Tang": 165, "Zinh": 190}
# Scripts whose code points may go without a name of their own.
AUTO_NAMED_SCRIPTS = {"Egyp", "Hani", "Jurc", "Kits", "Nshu", "Seal", "Tang"}

ROLES = {"MAIN_NAME": 1, "ALT_NAME": 2, "ABBREV": 3, "HTML": 4, "DEP_INSTEAD": 5,
         "DEP_INSTEAD2": 6, "EMOJI_NAME": 7, "EGYP_SHORT": 8, "EGYP_DESC": 9, "EGYP_EQUIV": 10,
         "EGYP_FUNCTION": 11, "EGYP_INDEX": 12, "EGYP_TRANSLIT": 13}
LEN2_FIRST = 160
MAX_TEXT = ((256 - LEN2_FIRST) << 8) - 1

# Flags of a record (uc::Cfg): the draw field in the low bits, the rest as curated.CHAR_FLAGS
CFG_DRAW_MASK = 0x7
CFG_STYLE_MASK = 0xF00
CFG = curated.CHAR_FLAGS
DRAWS = curated.DRAWS
# Invisible characters with an abbreviation show the abbreviation in a dashed box
ABBREVIATION_DRAWN = {"Cc", "Cf", "Mn", "Zl", "Zp"}

EGYP_RELIABILITY = ["EXTENDED", "LEGACY", "CORE", "SPECIAL"]
EGYP_EXTENDED, EGYP_LEGACY, EGYP_CORE, EGYP_SPECIAL = range(4)

NUM_TYPES = {"Decimal": 1, "Digit": 2, "Numeric": 3}
NUM_CJK_OTHER, NUM_CJK_ACCOUNT, NUM_CJK_ZHUANG, NUM_CJK_VIET, NUM_CJK_TAY, NUM_CJK_ZHUANG_TAY = \
    range(4, 10)
N_NUM_TYPES = NUM_CJK_ZHUANG_TAY + 1

# Short names of the conjoining jamo, for the algorithmic Hangul syllable names.
JAMO_L = "G GG N D DD R M B BB S SS _ J JJ C K T P H".split()
JAMO_V = "A AE YA YAE EO E YEO YE O WA WAE OE YO U WEO WE WI YU EU YI I".split()
JAMO_T = ("_ G GG GS N NJ NH D L LG LM LB LS LT LP LH M B BS S SS NG J C K T P H").split()


class Char:
    __slots__ = ("cp", "name", "gc", "bidi", "mirrored", "version", "script", "lb", "numeric",
                 "flags", "special1", "special2", "texts")

    def __init__(self, cp, name, gc, bidi, mirrored):
        self.cp = cp
        self.name = name
        self.gc = gc
        self.bidi = bidi
        self.mirrored = mirrored
        self.version = 0
        self.script = None
        self.lb = None
        self.numeric = 0
        self.flags = 0
        self.special1 = 0
        self.special2 = 0
        self.texts = []  # (role, text)


def hangul_name(cp):
    s = cp - 0xAC00
    l, v, t = s // (21 * 28), (s % (21 * 28)) // 28, s % 28
    parts = [JAMO_L[l], JAMO_V[v], JAMO_T[t]]
    return "HANGUL SYLLABLE " + "".join(p for p in parts if p != "_")


def read_chars(ucd):
    """The records of UnicodeData.txt, ranges expanded, private use and surrogates left out."""
    path = ucd.path("UnicodeData.txt")
    chars = {}
    for e in gentools.read_unicode_data(ucd):
        gc, bidi, mirrored = e.fields[2], e.fields[4], e.fields[9]
        if gc not in CATEGORIES and gc not in gentools.NO_RECORD_CATEGORIES:
            fail(path, e.line, f"unknown category '{gc}'")
        if mirrored not in ("Y", "N"):
            fail(path, e.line, f"bad Bidi_Mirrored '{mirrored}'")
        if gc in gentools.NO_RECORD_CATEGORIES:
            continue
        for cp in range(e.first, e.last + 1):
            if e.first != e.last:
                # Hangul syllables get their names by rule; the rest are named automatically
                name = hangul_name(cp) if e.name.startswith("<Hangul Syllable") else None
            elif e.name.endswith("-%04X" % cp):
                name = None  # algorithmic name, such as CJK COMPATIBILITY IDEOGRAPH-F900
            else:
                name = e.name
            chars[cp] = Char(cp, name, gc, bidi, mirrored)
    if len(chars) != N_CPS:
        fail(path, 0, f"{len(chars)} encoded code points, expected {N_CPS}")
    return chars


def read_ages(ucd, chars):
    path = ucd.path("DerivedAge.txt")
    ages = gentools.read_ages(ucd)
    newest = max(ages.values(), key=version_key)
    if newest != VERSIONS[-1]:
        fail(path, 0, f"the last version row is {VERSIONS[-1]}, the data reaches {newest}")
    vrow = {v: i for i, v in enumerate(VERSIONS) if v}
    for c in chars.values():
        age = ages.get(c.cp)
        if age not in vrow:
            fail(path, 0, f"U+{c.cp:04X} has unknown age '{age}'")
        c.version = vrow[age]


def version_key(name):
    return tuple(int(x) for x in name.split("."))


def read_scripts(ucd, chars):
    """Fills Char.script; returns the script ids in row order and the long names."""
    path = ucd.path("Scripts.txt")
    long2id = gentools.read_script_aliases(ucd)
    scripts = gentools.read_property(ucd, "Scripts.txt")
    for s in set(scripts.values()):
        if s not in long2id:
            fail(path, 0, f"script '{s}' missing in PropertyValueAliases")
    iso = sorted({long2id[s] for s in scripts.values()} - {"Zyyy", "Zinh"} | {"Hent"})
    ids = ["Zyyy"] + PSEUDO_SCRIPTS + iso + ["Zinh"]
    if len(ids) != N_SCRIPTS:
        fail(path, 0, f"{len(ids)} scripts, expected {N_SCRIPTS}")
    for sid, row in SCRIPT_ANCHORS.items():
        if ids[row] != sid:
            fail(path, 0, f"script {sid} lands in row {ids.index(sid)}, the code expects {row}")
    srow = {s: i for i, s in enumerate(ids)}
    for c in chars.values():
        s = scripts.get(c.cp, "Unknown")
        if s not in long2id or long2id[s] not in srow:
            fail(path, 0, f"U+{c.cp:04X} has unknown script '{s}'")
        c.script = srow[long2id[s]]
        # Hentaigana has a row of its own; the UCD files put it under Hiragana
        if c.name and c.name.startswith("HENTAIGANA LETTER"):
            c.script = srow["Hent"]
    return ids, long2id


def read_line_breaks(ucd, chars):
    path = ucd.path("LineBreak.txt")
    lbreak = gentools.read_property(ucd, "LineBreak.txt")
    missing = gentools.read_missing(ucd, "LineBreak.txt")
    bindex = {b: i for i, b in enumerate(BREAK_CLASSES)}
    for c in chars.values():
        lb = lbreak.get(c.cp)
        if lb is None:
            for lo, hi, v in missing:
                if lo <= c.cp <= hi:
                    lb = v
        lb = BREAK_ALIASES.get(lb, lb)
        if lb not in bindex:
            fail(path, 0, f"U+{c.cp:04X} has unknown line-break class '{lb}'")
        c.lb = bindex[lb]


def read_bidi_classes(ucd, chars):
    """Bidi classes of UnicodeData.txt, the explicit formatting classes as one, mirrored
    neutrals apart."""
    path = ucd.path("UnicodeData.txt")
    for c in chars.values():
        bidi = "DIR" if c.bidi in BIDI_DIR else c.bidi
        if bidi == "ON" and c.mirrored == "Y":
            bidi = "NM"
        if bidi not in BIDI_CLASSES:
            fail(path, 0, f"U+{c.cp:04X} has unknown bidi class '{c.bidi}'")
        c.bidi = BIDI_CLASSES.index(bidi)


def read_blocks(ucd, chars):
    """Blocks.txt: exactly N_BLOCKS blocks, each holding a character of chars."""
    path = ucd.path("Blocks.txt")
    blocks = gentools.read_blocks(ucd)
    if len(blocks) != N_BLOCKS:
        fail(path, 0, f"{len(blocks)} blocks, expected {N_BLOCKS}")
    bi = 0
    filled = set()
    for cp in sorted(chars):
        while bi < len(blocks) and blocks[bi].last < cp:
            bi += 1
        if bi == len(blocks) or blocks[bi].first > cp:
            fail(path, 0, f"U+{cp:04X} lies outside every block")
        filled.add(bi)
    for i, b in enumerate(blocks):
        if i not in filled:
            fail(path, b.line, f"block {b.name} holds no character")
    return blocks


def parse_fraction(path, no, text):
    n, _, d = text.partition("/")
    try:
        return int(n), int(d) if d else 1
    except ValueError:
        fail(path, no, f"bad number '{text}'")


def read_numerics(ucd, chars):
    """Fills Char.numeric with rows of the returned table [(num, denom, alt, type)]."""
    values, types = {}, {}
    pv = ucd.path("extracted/DerivedNumericValues.txt")
    for no, f in gentools.ucd_lines(pv):
        lo, hi = gentools.parse_range(pv, no, f[0])
        frac = parse_fraction(pv, no, f[3])
        for cp in range(lo, hi + 1):
            values[cp] = frac
    pt = ucd.path("extracted/DerivedNumericType.txt")
    for cp, t in gentools.read_property(ucd, "extracted/DerivedNumericType.txt", NUM_TYPES).items():
        types[cp] = NUM_TYPES[t]
    unihan = {}
    for key in ("Primary", "Accounting", "Other", "Zhuang", "Vietnamese", "Tay"):
        path = ucd.path(f"Unihan/k{key}Numeric.txt")
        for no, lo, hi, vals in gentools.unihan_lines(path):
            nums = [parse_fraction(path, no, v) for v in vals]
            for cp in range(lo, hi + 1):
                unihan.setdefault(cp, {})[key] = nums
    rows = [(0, 0, 0, 0)]
    index = {rows[0]: 0}
    for cp in sorted(set(values) | set(unihan)):
        u = unihan.get(cp)
        alt = 0
        if u is None:
            if cp not in types:
                fail(pt, 0, f"U+{cp:04X} has a value but no type")
            (num, den), t = values[cp], types[cp]
        elif "Primary" in u:
            (num, den), t = u["Primary"][0], NUM_TYPES["Numeric"]
            if len(u["Primary"]) > 1:
                alt = u["Primary"][1][0]
        elif "Accounting" in u:
            (num, den), t = u["Accounting"][0], NUM_CJK_ACCOUNT
        elif "Other" in u:
            (num, den), t = u["Other"][0], NUM_CJK_OTHER
        elif "Zhuang" in u:
            (num, den) = u["Zhuang"][0]
            t = NUM_CJK_ZHUANG_TAY if "Tay" in u else NUM_CJK_ZHUANG
        elif "Vietnamese" in u:
            (num, den), t = u["Vietnamese"][0], NUM_CJK_VIET
        else:
            (num, den), t = u["Tay"][0], NUM_CJK_TAY
        if cp not in chars:
            fail(pv, 0, f"numeric value of unencoded U+{cp:04X}")
        row = (num, den, alt, t)
        if row not in index:
            index[row] = len(rows)
            rows.append(row)
        chars[cp].numeric = index[row]
    if len(rows) > 256:
        fail(pv, 0, f"{len(rows)} numeric values do not fit in a byte")
    return rows


def read_radicals(ucd, chars, hani_row):
    """Kangxi radical and residual strokes of Hani code points."""
    path = ucd.path("Unihan/kRSUnicode.txt")
    rx = re.compile(r"^(\d+)'{0,3}\.(-?\d+)$")
    for no, lo, hi, vals in gentools.unihan_lines(path):
        m = rx.match(vals[0])
        if not m:
            fail(path, no, f"bad radical-stroke value '{vals[0]}'")
        rad, strokes = int(m.group(1)), int(m.group(2))
        if not 1 <= rad <= 214 or not -128 <= strokes <= 127:
            fail(path, no, f"radical-stroke value out of range '{vals[0]}'")
        for cp in range(lo, hi + 1):
            c = chars.get(cp)
            if c is None:
                fail(path, no, f"unencoded U+{cp:04X}")
            if c.script == hani_row:
                c.special1, c.special2 = rad, strokes
    # The radicals themselves carry their own number
    path = ucd.path("CJKRadicals.txt")
    for no, f in gentools.ucd_lines(path):
        m = re.match(r"^(\d+)'{0,3}$", f[0])
        if not m:
            fail(path, no, f"bad radical number '{f[0]}'")
        rad = int(m.group(1))
        if f[1]:
            c = chars.get(int(f[1], 16))
            if c is not None and c.script == hani_row and c.special1 == 0:
                c.special1 = rad


def read_unikemet(ucd, chars, egyp_row):
    path = ucd.path("Unikemet.txt")
    fields = {"kEH_Desc": "EGYP_DESC", "kEH_AltSeq": "EGYP_EQUIV", "kEH_Func": "EGYP_FUNCTION",
              "kEH_UniK": "EGYP_INDEX", "kEH_FVal": "EGYP_TRANSLIT"}
    ignored = {"kEH_Cat", "kEH_JSesh", "kEH_HG", "kEH_IFAO", "kEH_NoMirror", "kEH_NoRotate"}
    core = {}
    for no, cp, tag, value in gentools.unihan_fields(path):
        c = chars.get(cp)
        if c is None:
            fail(path, no, f"unencoded U+{cp:04X}")
        if tag in fields:
            if value:
                c.texts.append((fields[tag], value))
        elif tag == "kEH_Core":
            if value not in ("C", "L", "N", ""):
                fail(path, no, f"unknown kEH_Core '{value}'")
            core[cp] = value
        elif tag not in ignored:
            fail(path, no, f"unknown tag '{tag}'")
    for c in chars.values():
        if c.script != egyp_row:
            continue
        if c.gc != "Lo":
            c.special1 = EGYP_SPECIAL  # format controls
        else:
            c.special1 = {"C": EGYP_CORE, "L": EGYP_LEGACY}.get(core.get(c.cp), EGYP_EXTENDED)


def read_emoji(ucd, chars):
    name = "emoji/emoji-data.txt"
    path = ucd.path(name)
    emoji = gentools.read_binary_property(ucd, name, "Emoji")
    presentation = gentools.read_binary_property(ucd, name, "Emoji_Presentation")
    component = gentools.read_binary_property(ucd, name, "Emoji_Component")
    vpath = ucd.path("emoji/emoji-variation-sequences.txt")
    with_vs = set()
    for no, f in gentools.ucd_lines(vpath):
        seq = f[0].split()
        if len(seq) != 2 or seq[1] not in ("FE0E", "FE0F"):
            fail(vpath, no, "expected 'code FE0E|FE0F'")
        with_vs.add(int(seq[0], 16))
    for cp in emoji:
        c = chars.get(cp)
        if c is None:
            fail(path, 0, f"emoji U+{cp:04X} is not encoded")
        # ASCII digits, # and * are emoji only in keycap sequences
        if cp < 0x80 or (cp in component and cp not in presentation and cp not in with_vs):
            continue
        c.flags = (c.flags & ~CFG_DRAW_MASK) | DRAWS["SVG_EMOJI"]
        if cp not in presentation:
            c.flags |= CFG["VS15_EMOJI"]


class NamingRules:
    """Main names in the program's sentence case, by the curated rules."""

    def __init__(self, cur, script_names):
        # The proper nouns of the script names merged once, not at every name
        self.naming = dict(cur.naming)
        self.naming["proper"] = {w.lower(): w for long in script_names for w in long.split("_")
                                 if w.lower() not in cur.naming["common"]}
        self.naming["proper"].update(cur.naming["proper"])
        self.exceptions = cur.nameExceptions  # cp -> whole main name

    def __call__(self, name):
        return curated.sentence_case(name, self.naming, ())


def read_informal_aliases(ucd):
    """Informal aliases ('= ...' lines) of NamesList."""
    path = ucd.path("NamesList.txt")
    out = {}
    cp = None
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            m = re.match(r"^([0-9A-F]{4,6})\t", line)
            if m:
                cp = int(m.group(1), 16)
            elif line.startswith("\t= "):
                if cp is None:
                    fail(path, no, "alias before any character")
                out.setdefault(cp, []).append(line[3:].strip())
            elif line.startswith("@"):
                cp = None
    return out


def read_emoji_names(ucd):
    """Names of single-character emoji in emoji-test.txt (the variation selector dropped)."""
    out = {}
    for row in gentools.read_emoji_test(ucd):
        if row.kind != "emoji" or row.status not in ("fully-qualified", "component"):
            continue
        codes = [c for c in row.codes if c != 0xFE0F]
        if len(codes) == 1:
            out.setdefault(codes[0], row.name)
    return out


def build_texts(chars, aliases, informal, emoji_names, naming, curated_texts):
    for c in chars.values():
        main = None
        alts, abbrevs = [], []
        is_control = c.name is not None and c.name.startswith("<")
        for kind, alias in aliases.get(c.cp, ()):
            if kind == "abbreviation":
                abbrevs.append(alias)
            elif kind == "correction":
                # the corrected name is the name; the published one stays findable
                alts.append(naming(c.name))
                main = alias
            elif is_control and main is None:
                main = alias
            else:
                alts.append(naming(alias))
        if is_control and main is None:
            fail(f"U+{c.cp:04X}", None, "neither a name nor an alias")
        if main is None:
            main = c.name
        # "LINE FEED (LF)" adds nothing to the alias "line feed" and the abbreviation "LF"
        known = {x.lower() for x in alts + [main or ""]}
        alts += [a for a in informal.get(c.cp, ())
                 if a.split(" (")[0].lower() not in known]
        texts = []
        if main is not None:
            texts.append(("MAIN_NAME", naming.exceptions.get(c.cp) or naming(main)))
        texts += [("ALT_NAME", a) for a in alts]
        texts += [("ABBREV", a) for a in abbrevs]
        own = curated_texts.get(c.cp, [])
        texts += own
        emoji = emoji_names.get(c.cp)
        if emoji and texts and not any(r == "EMOJI_NAME" for r, _ in own) \
                and emoji.lower() != texts[0][1].lower():
            texts.append(("EMOJI_NAME", emoji))
        texts += c.texts
        c.texts = texts


def add_html_entities(chars):
    by_cp = {}
    for name, value in html.entities.html5.items():
        if name.endswith(";") and len(value) == 1:
            by_cp.setdefault(ord(value), []).append(name)
    for cp, names in by_cp.items():
        if cp not in chars:
            fail("html.entities", None, f"U+{cp:04X} is not encoded")
        # lower case before upper case: &amp; then &AMP;
        names.sort(key=lambda n: (n.lower(), [ch.isupper() for ch in n]))
        chars[cp].texts += [("HTML", "&" + n) for n in names]


def encode_list(texts, where):
    out = bytearray()
    order = sorted(texts, key=lambda t: ROLES[t[0]])
    if sum(1 for r, _ in order if r == "MAIN_NAME") > 1:
        fail(where, None, "more than one main name")
    for role, text in order:
        b = text.encode("utf-8")
        if len(b) > MAX_TEXT:
            fail(where, None, f"text of {len(b)} bytes is too long")
        out.append(ROLES[role])
        if len(b) < LEN2_FIRST:
            out.append(len(b))
        else:
            out += bytes((LEN2_FIRST + (len(b) >> 8), len(b) & 0xFF))
        out += b
    out.append(0)
    return bytes(out)


def build_pool(chars):
    pool = bytearray(b"\0")
    offsets = {b"\0": 0}
    counts = {r: 0 for r in ROLES}
    for cp in sorted(chars):
        c = chars[cp]
        for role, _ in c.texts:
            counts[role] += 1
        lst = encode_list(c.texts, f"U+{cp:04X}")
        off = offsets.get(lst)
        if off is None:
            off = offsets[lst] = len(pool)
            pool += lst
        if off >= 1 << 24:
            fail("strings.bin", None, "text pool exceeds 24-bit offsets")
        c.texts = off
    return bytes(pool), counts, len(offsets)


def apply_curated_chars(cur, chars):
    for row in cur.chars:
        n = 0
        for cp in range(row["first"], row["last"] + 1):
            c = chars.get(cp)
            if c is None:
                continue
            n += 1
            if row["draw"] is not None:
                c.flags = (c.flags & ~CFG_DRAW_MASK) | row["draw"]
            c.flags |= row["flags"]
        if n == 0:
            fail(os.path.join(cur.folder, "chars.tsv"), row["line"], "no encoded code point")
    for cp in cur.texts:
        if cp not in chars:
            fail(os.path.join(cur.folder, "texts.tsv"), 0, f"U+{cp:04X} is not encoded")


def read_properties(ucd, chars):
    """Flags that follow from binary properties."""
    for cp in gentools.read_binary_property(ucd, "PropList.txt", "Deprecated"):
        chars[cp].flags |= CFG["DEPRECATED"]
    for cp in gentools.read_binary_property(ucd, "DerivedCoreProperties.txt",
                                            "Default_Ignorable_Code_Point"):
        if cp in chars:
            chars[cp].flags |= CFG["NO_GLYPH"]


def read_abbreviations(chars, aliases):
    """Invisible characters with an abbreviation are drawn as it, unless drawn otherwise."""
    for cp, lst in aliases.items():
        c = chars[cp]
        if c.gc in ABBREVIATION_DRAWN and any(k == "abbreviation" for k, _ in lst) \
                and c.flags & CFG_DRAW_MASK == 0:
            c.flags |= DRAWS["ABBREVIATION"]


def check_names(chars, script_ids):
    for c in chars.values():
        has_main = any(r == "MAIN_NAME" for r, _ in c.texts)
        if not has_main and script_ids[c.script] not in AUTO_NAMED_SCRIPTS:
            fail(f"U+{c.cp:04X}", None, "no name, and its script has no automatic name")


def make_records(chars):
    rec = bytearray()
    for cp in sorted(chars):
        c = chars[cp]
        rec += struct.pack("<I", cp)[:3] + struct.pack("<I", c.texts)[:3]
        rec += struct.pack("<BBBBBBHBb", CATEGORIES.index(c.gc), c.version, c.bidi, c.script,
                           c.numeric, c.lb, c.flags, c.special1, c.special2)
    rec += bytes(16)
    assert len(rec) == 16 * (N_CPS + 1)
    return bytes(rec)


def make_stats(chars, pool, n_lists, numerics, role_counts, t0):
    stats = [f"records {N_CPS}", f"pool bytes {len(pool)}", f"distinct lists {n_lists}",
             f"numeric rows {len(numerics)}"]
    stats += [f"role {r} {n}" for r, n in role_counts.items()]
    draws = [0] * 8
    for c in chars.values():
        draws[c.flags & CFG_DRAW_MASK] += 1
    stats += [f"draw {i} {n}" for i, n in enumerate(draws)]
    stats.append(f"flags clear {sum(1 for c in chars.values() if c.flags == 0)}")
    for bit in range(3, 16):
        stats.append(f"flag 0x{1 << bit:X} {sum(1 for c in chars.values() if c.flags >> bit & 1)}")
    stats.append(f"time {time.time() - t0:.2f} s")
    return "\n".join(stats) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    gentools.add_ucd_arguments(ap)
    ap.add_argument("--out", required=True)
    ap.add_argument("--curated", required=True)
    args = ap.parse_args()
    t0 = time.time()
    ucd = gentools.ucd_of(args)
    cur = curated.load(args.curated)

    chars = read_chars(ucd)
    read_ages(ucd, chars)
    script_ids, long2id = read_scripts(ucd, chars)
    read_line_breaks(ucd, chars)
    read_bidi_classes(ucd, chars)
    blocks = read_blocks(ucd, chars)
    check_curated_rows(cur, script_ids, blocks)
    numerics = read_numerics(ucd, chars)
    read_radicals(ucd, chars, script_ids.index("Hani"))
    read_unikemet(ucd, chars, script_ids.index("Egyp"))
    read_properties(ucd, chars)
    read_emoji(ucd, chars)
    aliases = gentools.read_name_aliases(ucd)
    read_abbreviations(chars, aliases)
    font_starts(args.curated, cur, blocks)
    apply_curated_chars(cur, chars)
    build_texts(chars, aliases, read_informal_aliases(ucd), read_emoji_names(ucd),
                NamingRules(cur, long2id.keys()), cur.texts)
    add_html_entities(chars)
    check_names(chars, script_ids)

    pool, role_counts, n_lists = build_pool(chars)
    rec = make_records(chars)
    out = args.out
    cpinfo_path = os.path.join(out, "cpinfo.bin")
    strings_path = os.path.join(out, "strings.bin")
    gentools.write_if_changed(cpinfo_path, rec)
    gentools.write_if_changed(strings_path, pool)
    gentools.write_if_changed(os.path.join(out, "UcAuto.cpp"),
                              make_auto_cpp(cpinfo_path, rec, strings_path, pool, numerics, cur))
    gentools.write_if_changed(os.path.join(out, "UcBlocks.cpp"), make_blocks_cpp(cur))
    gentools.write_if_changed(os.path.join(out, "stats.txt"),
                              make_stats(chars, pool, n_lists, numerics, role_counts, t0))


HEADER = "// Generated by tools/gen_ucdata.py from the Unicode Character Database. Do not edit.\n\n"
ORIGIN = "tools/gen_ucdata.py"


def u8_view(s):
    """An empty view as {}, the member's default."""
    return gentools.u8_literal(s) if s else "{}"


def cpp_date(d):
    return f"{{ {d[0]}, {d[1]} }}"


def version_enumerators(cur):
    """Names of uc::EcVersion by row: V_15_1, or E_13_1 for an emoji-only release."""
    return [("V_" + v["name"] if v["name"] else "E_" + v["emojiName"] if v["row"] else "NONE")
            .replace(".", "_") for v in cur.versions]


def constant_checks(cur):
    """static_asserts of every constant this generator shares with the C++ code."""
    n = lambda values: list(values) + ["NN"]
    checks = (gentools.enum_checks("uc::EcCategory", n(CATEGORIES))
              + gentools.enum_checks("uc::EcBidiClass", n(BIDI_CLASSES))
              + gentools.enum_checks("uc::BreakClass", n(BREAK_CLASSES))
              + gentools.enum_checks("uc::EcVersion", n(version_enumerators(cur)))
              + gentools.enum_checks("uc::TextRole", ROLES)
              + gentools.enum_checks("uc::EgypReliability", n(EGYP_RELIABILITY))
              + gentools.enum_checks("uc::EcScript", SCRIPT_ANCHORS)
              + gentools.enum_checks("uc::EcScript", ["Zyyy"] + PSEUDO_SCRIPTS)
              + [("uc::N_CPS", N_CPS), ("uc::LEN2_FIRST", LEN2_FIRST),
                 ("uc::MAX_TEXT_LENGTH", MAX_TEXT), ("uc::N_NUM_TYPES", N_NUM_TYPES),
                 ("sizeof(uc::Cp)", 16)])
    # The code names the first style bit only: the others follow it
    styles = [f"STYLE_{i}" for i in range(1, 4)]
    flags = (gentools.enum_checks("uc::Cfg", {k: v for k, v in CFG.items() if k not in styles},
                                  cast="unsigned")
             + [(f"(unsigned(uc::Cfg::STYLE_0) << {i + 1})", CFG[k]) for i, k in enumerate(styles)]
             + gentools.enum_checks("uc::Cfg", {"DRAW_" + k: v for k, v in DRAWS.items() if v},
                                    cast="unsigned")
             + [("unsigned(uc::Cfg::DRAW_MASK)", CFG_DRAW_MASK),
                ("unsigned(uc::Cfg::STYLE_MASK)", CFG_STYLE_MASK)])
    return ("\n".join(gentools.static_asserts(ORIGIN, checks)
                      + gentools.static_asserts(ORIGIN, flags, hexa=True)
                      + curated.constant_checks()) + "\n")


def make_auto_cpp(cpinfo_path, rec, strings_path, pool, numerics, cur):
    o = [HEADER, '#include "uc/UcData.h"\n\n', "#include <iterator>\n\n", "#include <QFontDatabase>\n\n",
         "// The big tables come in as bytes: fast to compile, laid out as the header says.\n",
         gentools.incbin("UC_CPINFO_SYMBOL", cpinfo_path, gentools.DATA_SECTION, rec), "\n",
         gentools.incbin("UC_ALLSTRINGS_SYMBOL", strings_path, gentools.RODATA_SECTION, pool),
         "\n",
         "// Constants the generator and the code share, and the sizes of what it wrote.\n",
         constant_checks(cur),
         gentools.static_asserts(ORIGIN, [("sizeof(uc::cpInfo)", len(rec))])[0], "\n",
         gentools.size_check("uc::versionInfo", len(cur.versions), ORIGIN), "\n",
         gentools.size_check("uc::scriptInfo", len(cur.scripts), ORIGIN), "\n",
         gentools.size_check("uc::terms", len(cur.terms), ORIGIN), "\n\n",
         "namespace uc {\n\n",
         "const Numeric allNumerics[] = {\n"]
    for num, den, alt, t in numerics:
        o.append(f"    {{ {num}LL, {den}LL, {alt}LL, {t} }},\n")
    o.append(f"}};\nconst size_t nNumerics = {len(numerics)};\n\n")

    script_ids = [x["id"] for x in cur.scripts]
    o.append("constinit Version versionInfo[N_VERSIONS] = {\n")
    for v in cur.versions:
        split = v["scriptSplit"]
        split_cpp = (f"{{ EcScript({script_ids.index(split['old'])}), "
                     f"EcScript({script_ids.index(split['new'])}), {split['kind']} }}"
                     if split else "{}")
        o.append(f"    {{ .name = {u8_view(v['name'])}, .date = {cpp_date(v['date'])}, "
                 f".flags = {v['flags']}, .emojiName = {u8_view(v['emojiName'])}, "
                 f".emojiDate = {cpp_date(v['emojiDate'])}, .scriptSplit = {split_cpp} }},\n")
    o.append("};\n\n")

    o.append("constinit Script scriptInfo[N_SCRIPTS] = {\n")
    for sc in cur.scripts:
        d, lg = sc["dating"], sc["langs"]
        font_version = (VERSIONS.index(sc["fontVersion"]) if sc["fontVersion"]
                        else len(VERSIONS))
        exponent = 255 if lg["exponent"] < 0 else lg["exponent"]
        places = ", ".join(gentools.char_literal(p) for p in lg["places"])
        o.append(f'    {{ .id = "{sc["id"]}", .writingSystem = {sc["writingSystem"]}, '
                 f".ecType = EcScriptType({sc['ecType']}), .ecLife = EcLangLife({sc['ecLife']}), "
                 f".ecDir = EcWritingDir({sc['ecDir']}), "
                 f".ecContinent = EcContinent({sc['ecContinent']}),\n"
                 f"      .dating = {{ DatingKind({d['kind']}), {d['value1']}, {d['value2']}, "
                 f"StdNote({d['note']}) }},\n"
                 f"      .ecFont = EcFont({sc['ecFont']}), "
                 f".flags = Flags<Sfg>(uint8_t({sc['flags']})), "
                 f".specialKind = {sc['specialKind']}, "
                 f".ecFontVersion = EcVersion({font_version}),\n"
                 f"      .langs = {{ {lg['mantissa']}, {lg['mantissa2']}, {exponent}, "
                 f"Flags<Langfg>(uint8_t({lg['flags']})), {lg['phrase']}, {lg['year']}, "
                 f"{lg['year2']}, {len(lg['places'])}, {{{places}}} }} }},\n")
    o.append("};\n\n")

    o.append("constinit Term terms[N_TERMS] = {\n")
    for t in cur.terms:
        q = t["query"]
        o.append(f'    {{ .key = "{t["key"]}", .ecCat = EcTermCat({t["ecCat"]}), '
                 f'.engName = {u8_view(t["engName"])}, '
                 f'.borrowedTextKey = {gentools.char_literal(t["borrowedTextKey"]) if t["borrowedTextKey"] else "{}"}, '
                 f'.ecFont = EcFont({t["ecFont"]}), .flags = {t["flags"]},\n'
                 f"      .query = {{ EcCategory({q['ecCategory']}), EcUpCategory({q['ecUpCategory']}), "
                 f"Flags<Cfg>(uint16_t(0x{q['cfgMask']:X})), {int(q['numbersOnly'])} }} }},\n")
    o.append("};\n\n")
    o.append("} // namespace uc\n")
    return "".join(o)


def make_blocks_cpp(cur):
    o = [HEADER, '#include "uc/UcData.h"\n\n', "#include <iterator>\n\n",
         gentools.size_check("uc::blocks", len(cur.blocks), ORIGIN), "\n\n",
         "namespace uc {\n\n",
         "constinit Block blocks[N_BLOCKS] = {\n"]
    for b in cur.blocks:
        ic = b["synthIcon"]
        h = ic["svgHint"]
        o.append(f"    {{ .startingCp = 0x{b['startingCp']:04X}, .endingCp = 0x{b['endingCp']:04X},\n"
                 f"      .synthIcon = {{ 0x{ic['subj']:04X}, 0x{ic['subj2']:04X}, "
                 f"EcContinent({ic['ecContinent']}), Flags<Ifg>(0x{ic['flags']:X}u), "
                 f"{{ {h[0]}, {h[1]}, {h[2]}, {h[3]} }} }},\n"
                 f"      .name = {gentools.u8_literal(b['name'])},\n"
                 f"      .alphaKey = {{ EcScript({b['alphaKey']['ecScript']}), "
                 f"{b['alphaKey']['subKey']} }}, .ecScript = EcScript({b['ecScript']}), "
                 f".ecFont = EcFont({b['ecFont']}),\n"
                 f"      .flags = Flags<Bfg>(0x{b['flags']:X}u), "
                 f".ecStyleChannel = EcGlyphStyleChannel({b['ecStyleChannel']}), "
                 f".oldEndingCp = 0x{b['oldEndingCp']:04X}, "
                 f".ecResizeVersion = EcVersion({b['ecResizeVersion']}) }},\n")
    o.append("};\n\n} // namespace uc\n")
    return "".join(o)


def font_starts(curated_dir, cur, blocks):
    """Fills ecFont of the script, block and term rows from the chain starts of the font table.
    Every script starts a chain; a block starts one only where the table names it, else it takes
    its script's (0). Terms all show their texts in row 0, the description font: no term text
    holds a character of a script that the description font lacks."""
    path = os.path.join(curated_dir, gen_fonttable.TABLE)
    rows = gen_fonttable.load_fonts(curated_dir, [v["name"] for v in cur.versions])
    scripts, block_starts = gen_fonttable.chain_starts(rows)
    for sc in cur.scripts:
        if sc["id"] not in scripts:
            fail(path, None, f"script {sc['id']} starts no font chain")
        sc["ecFont"] = scripts.pop(sc["id"])
    if scripts:
        fail(path, None, f"unknown scripts {sorted(scripts)}")
    firsts = {b.first for b in blocks}
    unknown = sorted(cp for cp in block_starts if cp not in firsts)
    if unknown:
        fail(path, None, f"no block starts at U+{unknown[0]:04X}")
    for b in cur.blocks:
        b["ecFont"] = block_starts.get(b["startingCp"], 0)
        if b["ecFont"] == 0 and b["startingCp"] in block_starts \
                and not b["flags"] & curated.BLOCK_FLAGS["FORCE_FONT"]:
            fail(os.path.join(curated_dir, "blocks.tsv"), b["line"],
                 f"block {b['name']} starts at font row 0 and needs FORCE_FONT")
    for t in cur.terms:
        t["ecFont"] = 0


def check_curated_rows(cur, script_ids, blocks):
    """The curated rows must be the rows the Unicode data gives."""
    names = [v["name"] or None for v in cur.versions]
    folder = cur.folder
    if names != VERSIONS:
        fail(os.path.join(folder, "versions.tsv"), 0,
             f"version names {names} differ from {VERSIONS}")
    ids = [x["id"] for x in cur.scripts]
    if ids != script_ids:
        bad = next(i for i, (a, b) in enumerate(zip(ids, script_ids)) if a != b)
        fail(os.path.join(folder, "scripts.tsv"), cur.scripts[bad]["line"],
             f"script {ids[bad]}, the Unicode data gives {script_ids[bad]}")
    for b, u in zip(cur.blocks, blocks):
        if (b["startingCp"], b["endingCp"], b["name"]) != (u.first, u.last, u.name):
            fail(os.path.join(folder, "blocks.tsv"), b["line"],
                 f"block {b['name']}, Blocks.txt gives {u.name}")


if __name__ == "__main__":
    sys.exit(gentools.run("gen_ucdata", main))
