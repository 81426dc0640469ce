#!/usr/bin/env python3
"""Loader and self-check of the program's own curated tables (tools/curated/).

The files are tab-separated, one row per item.  Lines starting with "#" are
comments; the first other line names the columns.  "-" stands for an empty
cell.  Every symbolic value is checked against the lists below, and anything
unknown stops the load with "file:line: message".

As a module:
    import curated
    cur = curated.load()            # or load("path/to/curated")
    cur.continents, cur.versions, cur.scripts, cur.blocks, cur.terms
        lists of plain dicts in table order; the fields carry the names of
        the program's row fields (ecScript, synthIcon, alphaKey ...) and
        symbolic values are already row numbers or bit sets.
    cur.naming          {"keepUpper": set, "proper": {lower: Form},
                         "common": set of lower-case script-name words,
                         "phrases": [written form], "keepPatterns": [regex]}
    curated.sentence_case(name, cur.naming, script_words)
                        the whole sentence-case rule for a Unicode name
    cur.nameExceptions  {code point: main name}
    cur.chars           [{"first", "last", "draw" (None = derived), "flags"}]
    cur.texts           {code point: [(role name, text), ...]}

As a program:
    curated.py --check UCD_DIR --unicode-version X.Y.Z [--dir CURATED_DIR]
cross-checks the tables against the Unicode data files and exits non-zero
with a message per fault.
"""

import os
import re
import sys

from gentools import fail, read_tsv
import gentools

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DIR = os.path.join(HERE, "curated")

# Row orders of the small label tables; a value's index is its row number.
SCRIPT_TYPES = ["", "Alph", "Argu", "Cons", "Syll", "Asyl", "Abug", "Brah",
                "Hier", "Syhi", "Cohi", "Code", "Nota"]
HIEROGLYPHIC_TYPES = {"Hier", "Syhi", "Cohi"}
LIFES = ["", "Alive", "Danger", "Competing", "Dead", "Conserved",
         "Undeciphered", "Partly", "Deciphered", "Sacred", "New", "Reborn",
         "ForRev", "Exp"]
DIRS = ["", "L", "R", "L_cjk", "L_cunei", "L_ogam", "L_col", "L_most", "TD",
        "Both", "R_col", "R_most", "Sogd"]
LANGSTRS = ["Qty", "QtyNative", "QtyIndia", "QtyTotal", "QtyDecade",
            "QtyDecadeNative"]
DATING_KINDS = ["NONE", "YEAR", "BEFORE", "YEAR_RANGE", "APPROX", "DECADE",
                "CENTURY", "CENTURY_RANGE", "CENTURY_FIRST_INSC", "UNKNOWN",
                "CUSTOM"]
STD_NOTES = ["NONE", "OWN", "FIRST_INSC", "MODERN", "MAYBE_EARLIER"]
STD_NOTE_ENUMERATORS = ["NONE", "CUSTOM", "FIRST_INSC", "MODERN_FORM", "MAYBE_EARLIER"]
# Number of values each dating kind carries.
DATING_ARITY = {"NONE": 0, "YEAR": 1, "BEFORE": 1, "YEAR_RANGE": 2,
                "APPROX": 1, "DECADE": 1, "CENTURY": 1, "CENTURY_RANGE": 2,
                "CENTURY_FIRST_INSC": 2, "UNKNOWN": 0, "CUSTOM": 0}
GLYPH_STYLE_CHANNELS = ["NONE", "GLAG", "VERT", "ARAB"]
# QFontDatabase::WritingSystem values.
WRITING_SYSTEMS = ["Any", "Latin", "Greek", "Cyrillic", "Armenian", "Hebrew",
                   "Arabic", "Syriac", "Thaana", "Devanagari", "Bengali",
                   "Gurmukhi", "Gujarati", "Oriya", "Tamil", "Telugu",
                   "Kannada", "Malayalam", "Sinhala", "Thai", "Lao", "Tibetan",
                   "Myanmar", "Georgian", "Khmer", "SimplifiedChinese",
                   "TraditionalChinese", "Japanese", "Korean", "Vietnamese",
                   "Symbol", "Ogham", "Runic", "Nko"]
SPECIAL_KINDS = ["NONE", "HANI", "EGYP"]
TERM_CATS = ["Encoding", "Serialization", "Scripts", "Chars", "Algos",
             "General", "Styles", "Input", "Misc"]
TERM_CAT_UNLISTED = 9
CATEGORIES = ["Cc", "Cf", "Ll", "Lm", "Lo", "Lt", "Lu", "Mc", "Me", "Mn",
              "Nd", "Nl", "No", "Pc", "Pd", "Pe", "Pf", "Pi", "Po", "Ps",
              "Sc", "Sk", "Sm", "So", "Zl", "Zp", "Zs"]
UP_CATEGORIES = ["CONTROL", "FORMAT", "LETTER", "MARK", "NUMBER",
                 "PUNCTUATION", "SYMBOL", "SEPARATOR"]

# Flag sets: name -> bit.
SCRIPT_FLAGS = {"NONSCRIPT": 0x1, "NO_LANGS": 0x2, "DESC_FROM_PREV": 0x4,
                "KEY_ONLY": 0x8, "RTL_MARK": 0x10, "ALM_MARK": 0x20,
                "NOT_NEW": 0x40, "COPTIC": 0x80}
# Place keys of a speaker record ("Prop.LangLoc." + key), at most.
MAX_PLACES = 3
LANG_FLAGS = {"MORE": 1, "LESS": 2, "BURMESE_PLACES": 4, "NOTE": 8,
              "NO_PAGE_COUNT": 16}
VERSION_FLAGS = {"OWN_TEXT": 0x1, "TWO_COLUMNS": 0x2}
TERM_FLAGS = {"NO_ENG_NAME": 0x1}
BLOCK_FLAGS = {
    "COLLAPSIBLE": 0x1, "HAS_32_NONCHARS": 0x2, "FORCE_FONT": 0x4,
    "MARK_FONT": 0x8, "LETTER_CLASS": 0x10, "IDEOGRAPHIC": 0x20,
    "GRAPHIC_EMOJI": 0x40, "HAS_DESCRIPTION": 0x80, "NUMERIC_FIRST": 0x100,
    "VERT_CCW": 0x200, "SHOW_ABBR_FONT": 0x800, "VIRAMA_UP": 0x1000,
    "VIRAMA_BIG": 0x2000, "VIRAMA_MID": 0x4000, "TEXT_OVER_EMOJI": 0x8000,
    "SKIP_MAIN_FONT": 0x10000, "KEEP_MAIN_FONT": 0x20000,
    "STOCK_NAME": 0x40000, "NO_PREPOSITION": 0x80000, "NO_ON": 0x100000,
    "SQUARE_CLASS": 0x200000, "INDEX_ANY_WORD": 0x400000,
    "DESCRIBE_SCRIPT": 0x800000}
# Icon flags; the low three bits are the icon engine (ICON_ENGINES).
ICON_FLAGS = {
    "NO_CONTINENT_CHECK": 0x08, "MISSING_CONTINENT": 0x10, "SMALLER": 0x20,
    "VERTICAL_CW": 0x40, "VERTICAL_CCW": 0x80, "MOVE_LEFT": 0x100,
    "MOVE_RIGHT": 0x200, "MOVE_DOWN": 0x400, "MOVE_UP": 0x800,
    "SCRIPT_SVG": 0x1000, "BIGGER": 0x2000, "BIG_SVG": 0x4000,
    "DOTTED_CIRCLE": 0x8000, "RECOLOR": 0x10000, "PIXEL_CENTER": 0x20000}
ICON_ENGINES = ["STANDARD", "CUSTOM", "FORMAT", "TALL", "BYLONG", "SMALL"]
ICON_ENGINE_MASK = 0x7
# Per-character flags (uc::Cfg) and draw field values.
CHAR_FLAGS = {"NO_SHAPING": 0x8, "DEPRECATED": 0x10, "NO_GLYPH": 0x20,
              "VS15_EMOJI": 0x40, "ALT_FONT": 0x80, "STYLE_0": 0x100,
              "STYLE_1": 0x200, "STYLE_2": 0x400, "STYLE_3": 0x800,
              "MISRENDER": 0x1000, "NO_SEARCH_CLASS": 0x2000}
DRAWS = {"AUTO": 0, "SPACE": 2, "ABBREVIATION": 3, "CUSTOM_CONTROL": 4,
         "SVG_EMOJI": 5, "SAMPLED_CONTROL": 6, "VIRTUAL_VIRAMA": 7}

PSEUDO_SCRIPTS = ["ZARR", "ZMAT", "ZSYM", "ZDIN", "ZDIA", "ZKXI", "ZOLD",
                  "ZVAR", "ZSHP", "ZPUN", "ZMUS", "ZEMO", "ZCJL"]
N_SCRIPTS = 191
N_BLOCKS = 347
N_VERSIONS = 33
N_TERMS = 71
N_CONTINENTS = 9


# ---- cell parsers -------------------------------------------------------

def p_str(cell):
    return "" if cell.text == "-" else cell.text


def p_int(cell, lo=None, hi=None):
    try:
        v = int(cell.text)
    except ValueError:
        cell.fail("not a number: %r" % cell.text)
    if (lo is not None and v < lo) or (hi is not None and v > hi):
        cell.fail("%d out of range %s..%s" % (v, lo, hi))
    return v


def p_enum(cell, values):
    """Row number of a symbolic value; "-" is row 0."""
    t = cell.text
    if t == "-" and values[0] == "":
        return 0
    if t not in values:
        cell.fail("unknown value %r" % t)
    return values.index(t)


def p_flags(cell, names):
    """Bit set from names joined by "|"; "-" is no flag."""
    if cell.text == "-":
        return 0
    v = 0
    for name in cell.text.split("|"):
        if name not in names:
            cell.fail("unknown flag %r" % name)
        v |= names[name]
    return v


def p_cp(cell, text=None):
    t = cell.text if text is None else text
    m = re.fullmatch(r"(?:U\+)?([0-9A-F]{4,6})", t)
    if not m or int(m.group(1), 16) > 0x10FFFF:
        cell.fail("not a code point: %r" % t)
    return int(m.group(1), 16)


def p_date(cell):
    """"YYYY-MM" as (year, month); "-" is (0, 0)."""
    if cell.text == "-":
        return (0, 0)
    m = re.fullmatch(r"(\d{4})-(\d{2})", cell.text)
    if not m or not 1 <= int(m.group(2)) <= 12:
        cell.fail("not a date YYYY-MM: %r" % cell.text)
    return (int(m.group(1)), int(m.group(2)))


# ---- tables ---------------------------------------------------------------

def load_versions(path):
    cols = ["row", "name", "date", "flags", "emoji", "emojiDate",
            "scriptSplit"]
    out = []
    for n, c in read_tsv(path, cols):
        row = p_int(c["row"])
        if row != len(out):
            c["row"].fail("rows must run 0, 1, 2 ...; got %d" % row)
        name = p_str(c["name"])
        if name and not re.fullmatch(r"\d+\.\d+", name):
            c["name"].fail("bad version name %r" % name)
        emoji = p_str(c["emoji"])
        if emoji and not re.fullmatch(r"\d+\.\d+", emoji):
            c["emoji"].fail("bad emoji version %r" % emoji)
        split = None
        if c["scriptSplit"].text != "-":
            m = re.fullmatch(r"(\w{4})>(\w{4}):(\d+)", c["scriptSplit"].text)
            if not m:
                c["scriptSplit"].fail("expected OLD>NEW:kind")
            split = {"old": m.group(1), "new": m.group(2),
                     "kind": int(m.group(3))}
        out.append({"line": n, "row": row, "name": name,
                    "date": p_date(c["date"]),
                    "flags": p_flags(c["flags"], VERSION_FLAGS),
                    "emojiName": emoji, "emojiDate": p_date(c["emojiDate"]),
                    "scriptSplit": split})
    return out


def p_dating(c):
    kind = c["dating"].text
    if kind not in DATING_KINDS:
        c["dating"].fail("unknown dating kind %r" % kind)
    values = [] if c["values"].text == "-" else c["values"].text.split("..")
    if len(values) != DATING_ARITY[kind]:
        c["values"].fail("%s takes %d values" % (kind, DATING_ARITY[kind]))
    nums = []
    for v in values:
        try:
            nums.append(int(v))
        except ValueError:
            c["values"].fail("not a number: %r" % v)
    # The dating text has no form for these; they would show as broken.
    if len(nums) == 2 and (nums[0] > nums[1] or (nums[0] < 0 <= nums[1])):
        c["values"].fail("a range must grow and stay on one side of year 0")
    if "CENTURY" in kind and any(v == 0 or abs(v) > 20 for v in nums):
        c["values"].fail("centuries run 1..20 (negative = BC)")
    nums += [0] * (2 - len(nums))
    return {"kind": DATING_KINDS.index(kind), "kindName": kind,
            "value1": nums[0], "value2": nums[1],
            "note": p_enum(c["note"], STD_NOTES)}


def p_speakers(c):
    """Speaker record: "38e7", "15..22e5", "-" (no count)."""
    rec = {"mantissa": 0, "mantissa2": 0, "exponent": -1,
           "flags": p_flags(c["langFlags"], LANG_FLAGS),
           "phrase": p_enum(c["phrase"], LANGSTRS) if c["phrase"].text != "-" else 0,
           "year": 0, "year2": 0}
    t = c["speakers"].text
    if t != "-":
        m = re.fullmatch(r"(\d+)(?:\.\.(\d+))?e(\d+)", t)
        if not m:
            c["speakers"].fail("expected N[..M]eE, got %r" % t)
        rec["mantissa"] = int(m.group(1))
        rec["mantissa2"] = int(m.group(2) or 0)
        rec["exponent"] = int(m.group(3))
        if rec["mantissa"] > 0xFFFF or rec["mantissa2"] > 0xFFFF \
                or rec["exponent"] > 20:
            c["speakers"].fail("figure out of range")
        if rec["mantissa2"] and rec["mantissa2"] <= rec["mantissa"]:
            c["speakers"].fail("range must grow")
    y = c["year"].text
    if y != "-":
        m = re.fullmatch(r"(\d{4})(?:\.\.(\d{4}))?", y)
        if not m:
            c["year"].fail("expected YYYY or YYYY..YYYY")
        rec["year"] = int(m.group(1))
        rec["year2"] = int(m.group(2) or 0)
    rec["places"] = [] if c["places"].text == "-" else c["places"].text.split(",")
    if len(rec["places"]) > MAX_PLACES or \
            not all(re.fullmatch(r"[A-Z][A-Za-z]+", p) for p in rec["places"]):
        c["places"].fail("expected up to %d place keys joined by \",\"" % MAX_PLACES)
    if rec["places"] and rec["exponent"] < 0:
        c["places"].fail("places name where a count was made; there is no count")
    return rec


def load_scripts(path, continents):
    cols = ["id", "writingSystem", "type", "life", "dir", "continent",
            "dating", "values", "note", "flags", "special", "fontVersion",
            "speakers", "langFlags", "phrase", "year", "places"]
    out = []
    for n, c in read_tsv(path, cols):
        sid = c["id"].text
        if not re.fullmatch(r"[A-Z][A-Za-z]{3}", sid):
            c["id"].fail("bad script id %r" % sid)
        out.append({
            "line": n, "id": sid,
            "writingSystem": p_enum(c["writingSystem"], WRITING_SYSTEMS),
            "ecType": p_enum(c["type"], SCRIPT_TYPES),
            "ecLife": p_enum(c["life"], LIFES),
            "ecDir": p_enum(c["dir"], DIRS),
            "ecContinent": p_enum(c["continent"], continents),
            "dating": p_dating(c),
            "flags": p_flags(c["flags"], SCRIPT_FLAGS),
            "specialKind": p_enum(c["special"], SPECIAL_KINDS),
            "fontVersion": p_str(c["fontVersion"]),
            "langs": p_speakers(c)})
    return out


def p_color(cell, text=None):
    t = cell.text if text is None else text
    if not re.fullmatch(r"#[0-9A-Fa-f]{6}", t):
        cell.fail("not a colour #RRGGBB: %r" % t)
    return t.upper()


def p_bool(cell):
    if cell.text not in ("yes", "no"):
        cell.fail("expected yes or no, got %r" % cell.text)
    return cell.text == "yes"


def load_continents(path):
    cols = ["row", "key", "bg", "fg", "frame", "swap", "ownColors", "collapse"]
    out = []
    for n, c in read_tsv(path, cols):
        if p_int(c["row"]) != len(out):
            c["row"].fail("rows must run 0, 1, 2 ...")
        collapse = []
        if c["collapse"].text != "-":
            collapse = [p_color(c["collapse"], t)
                        for t in c["collapse"].text.split(",")]
            if len(collapse) != 4:
                c["collapse"].fail("four colours expected")
        out.append({"line": n, "row": len(out), "key": c["key"].text,
                    "bg": p_color(c["bg"]), "fg": p_color(c["fg"]),
                    "frame": p_color(c["frame"]), "swap": p_bool(c["swap"]),
                    "ownColors": p_bool(c["ownColors"]),
                    "collapse": collapse})
    return out


def load_blocks(path, continents, script_ids, version_names):
    cols = ["start", "end", "name", "icon", "continent", "iconFlags",
            "svgHint", "alphaKey", "script", "flags", "channel", "resize"]
    out = []
    for n, c in read_tsv(path, cols):
        icon = [p_cp(c["icon"], t) for t in c["icon"].text.split(",")]
        if len(icon) > 2:
            c["icon"].fail("at most two icon code points")
        parts = c["iconFlags"].text.split("|")
        if parts[0] not in ICON_ENGINES:
            c["iconFlags"].fail("must start with an engine of %s" % ICON_ENGINES)
        iflags = ICON_ENGINES.index(parts[0])
        for name in parts[1:]:
            if name not in ICON_FLAGS:
                c["iconFlags"].fail("unknown flag %r" % name)
            iflags |= ICON_FLAGS[name]
        hint = [0, 0, 0, 0]
        if c["svgHint"].text != "-":
            try:
                hint = [int(x) for x in c["svgHint"].text.split(",")]
            except ValueError:
                c["svgHint"].fail("expected four numbers")
            if len(hint) != 4 or not (0 <= hint[0] <= 255 and 0 <= hint[1] <= 255
                                      and -128 <= hint[2] <= 127
                                      and -128 <= hint[3] <= 127):
                c["svgHint"].fail("expected hpos,vpos (0..255),himba,vimba (-128..127)")
        key = c["alphaKey"].text.split(":")
        if key[0] not in script_ids:
            c["alphaKey"].fail("unknown script %r" % key[0])
        sub = 0
        if len(key) == 2:
            if not re.fullmatch(r"[A-Za-z]", key[1]):
                c["alphaKey"].fail("sub-key must be one ASCII letter")
            sub = ord(key[1])
        elif len(key) != 1:
            c["alphaKey"].fail("expected SCRIPT[:LETTER]")
        if c["script"].text not in script_ids:
            c["script"].fail("unknown script %r" % c["script"].text)
        flags = p_flags(c["flags"], BLOCK_FLAGS)
        if flags & BLOCK_FLAGS["STOCK_NAME"] and not (65 <= sub <= 90):
            c["flags"].fail("STOCK_NAME needs an upper-case sub-key")
        old_end, resize_version = 0, 0
        if c["resize"].text != "-":
            m = re.fullmatch(r"([0-9A-F]{4,6})@(\d+\.\d+)", c["resize"].text)
            if not m or m.group(2) not in version_names:
                c["resize"].fail("expected OLDEND@VERSION")
            old_end = int(m.group(1), 16)
            resize_version = version_names.index(m.group(2))
        out.append({
            "line": n, "startingCp": p_cp(c["start"]), "endingCp": p_cp(c["end"]),
            "name": c["name"].text,
            "synthIcon": {"subj": icon[0], "subj2": icon[1] if len(icon) > 1 else 0,
                          "ecContinent": p_enum(c["continent"], continents),
                          "flags": iflags, "svgHint": hint},
            "alphaKey": {"ecScript": script_ids.index(key[0]), "subKey": sub},
            "ecScript": script_ids.index(c["script"].text),
            "flags": flags,
            "ecStyleChannel": p_enum(c["channel"], ["-"] + GLYPH_STYLE_CHANNELS[1:]),
            "oldEndingCp": old_end, "ecResizeVersion": resize_version})
    return out


def load_terms(path):
    cols = ["key", "cat", "engName", "borrowed", "flags", "query"]
    out = []
    for n, c in read_tsv(path, cols):
        if not re.fullmatch(r"[a-z0-9]+", c["key"].text):
            c["key"].fail("bad term key %r" % c["key"].text)
        cat = TERM_CAT_UNLISTED if c["cat"].text == "-" \
            else p_enum(c["cat"], TERM_CATS)
        query = {"ecCategory": len(CATEGORIES), "ecUpCategory": len(UP_CATEGORIES),
                 "cfgMask": 0, "numbersOnly": False}
        if c["query"].text != "-":
            for item in c["query"].text.split(","):
                name, _, value = item.partition("=")
                if name == "cat" and value in CATEGORIES:
                    query["ecCategory"] = CATEGORIES.index(value)
                elif name == "up" and value in UP_CATEGORIES:
                    query["ecUpCategory"] = UP_CATEGORIES.index(value)
                elif name == "cfg" and value in CHAR_FLAGS:
                    query["cfgMask"] |= CHAR_FLAGS[value]
                elif item == "numbers":
                    query["numbersOnly"] = True
                else:
                    c["query"].fail("unknown query item %r" % item)
        out.append({"line": n, "key": c["key"].text, "ecCat": cat,
                    "engName": p_str(c["engName"]),
                    "borrowedTextKey": p_str(c["borrowed"]),
                    "flags": p_flags(c["flags"], TERM_FLAGS), "query": query})
    return out


def load_naming(path):
    rules = {"keepUpper": set(), "proper": {}, "common": set(),
             "phrases": [], "keepPatterns": []}
    for n, c in read_tsv(path, ["kind", "word"]):
        w = c["word"].text
        kind = c["kind"].text
        if kind == "PHRASE":
            if " " not in w:
                c["word"].fail("a phrase has two or more words")
            rules["phrases"].append(w)
        elif kind == "KEEP_PATTERN":
            try:
                rules["keepPatterns"].append(re.compile(w))
            except re.error as e:
                c["word"].fail("bad pattern: %s" % e)
        elif kind == "KEEP":
            if w != w.upper():
                c["word"].fail("KEEP words are written in capitals")
            rules["keepUpper"].add(w)
        elif kind == "PROPER":
            if w.lower() in rules["proper"]:
                c["word"].fail("%r twice" % w)
            rules["proper"][w.lower()] = w
        elif kind == "COMMON":
            rules["common"].add(w.lower())
        else:
            c["kind"].fail("unknown kind %r (KEEP, KEEP_PATTERN, PROPER, "
                           "COMMON, PHRASE)" % kind)
    for w in rules["common"]:
        if w in rules["proper"]:
            fail(path, 0, "%r is both PROPER and COMMON" % w)
    return rules


def load_names(path):
    out = {}
    for n, c in read_tsv(path, ["code", "name"]):
        cp = p_cp(c["code"])
        if cp in out:
            c["code"].fail("U+%04X twice" % cp)
        if not c["name"].text:
            c["name"].fail("empty name")
        out[cp] = c["name"].text
    return out


def load_chars(path):
    out = []
    for n, c in read_tsv(path, ["code", "draw", "flags"]):
        t = c["code"].text
        if ".." in t:
            a, b = (p_cp(c["code"], x) for x in t.split("..", 1))
            if b < a:
                c["code"].fail("reversed range")
        else:
            a = b = p_cp(c["code"])
        draw = None if c["draw"].text == "-" else DRAWS.get(c["draw"].text)
        if c["draw"].text not in DRAWS and c["draw"].text != "-":
            c["draw"].fail("unknown draw %r" % c["draw"].text)
        out.append({"line": n, "first": a, "last": b, "draw": draw,
                    "flags": p_flags(c["flags"], CHAR_FLAGS)})
    return out


TEXT_ROLES = ["ALT_NAME", "ABBREV", "DEP_INSTEAD", "DEP_INSTEAD2", "EMOJI_NAME"]


def load_texts(path):
    out = {}
    for n, c in read_tsv(path, ["code", "role", "text"]):
        cp = p_cp(c["code"])
        if c["role"].text not in TEXT_ROLES:
            c["role"].fail("unknown role %r" % c["role"].text)
        t = c["text"].text
        if t.startswith("U+"):
            t = "".join(chr(p_cp(c["text"], x)) for x in t.split(" "))
        if not t:
            c["text"].fail("empty text")
        out.setdefault(cp, []).append((c["role"].text, t))
    return out


HEX_SUFFIX = re.compile(r"(.*-)([0-9A-F]{4,6})")


def sentence_case(name, naming, script_words):
    """A Unicode name in the program's sentence case: LATIN CAPITAL LETTER A
    -> Latin capital letter A. script_words are the words of the UCD script
    names (PropertyValueAliases.txt "sc", split at "_"); naming is
    Curated.naming. Whole-name exceptions (names.tsv) are the caller's."""
    proper = {w.lower(): w for w in script_words
              if w.lower() not in naming["common"]}
    proper.update(naming["proper"])

    def word(w, before):
        if w in naming["keepUpper"] or any(p.fullmatch(w) for p in naming["keepPatterns"]):
            return w
        if len(w) == 1 and w.isalpha():
            # a letter's own name keeps the case it names
            return w if "CAPITAL" in before else w.lower()
        m = HEX_SUFFIX.fullmatch(w)
        if m and m.group(1) != "-":
            # a code in the name (IDEOGRAPH-F9DC) stays a code
            return word(m.group(1)[:-1], before) + "-" + m.group(2)
        low = w.lower()
        return proper.get(low, low)

    words = name.split(" ")
    out = [word(w, words[:i]) for i, w in enumerate(words)]
    for phrase in naming["phrases"]:
        pw = phrase.split(" ")
        n = len(pw)
        for i in range(len(out) - n + 1):
            if [w.lower() for w in out[i:i + n]] == [w.lower() for w in pw]:
                out[i:i + n] = pw
    return " ".join(out)


class Curated:
    """All curated tables, as lists of plain dicts in table order."""

    def __init__(self, folder):
        self.folder = folder
        j = lambda name: os.path.join(folder, name)
        self.continents = load_continents(j("continents.tsv"))
        ckeys = [c["key"] for c in self.continents]
        self.versions = load_versions(j("versions.tsv"))
        self.scripts = load_scripts(j("scripts.tsv"), ckeys)
        self.blocks = load_blocks(j("blocks.tsv"), ckeys,
                                  [x["id"] for x in self.scripts],
                                  [v["name"] for v in self.versions])
        self.terms = load_terms(j("terms.tsv"))
        self.naming = load_naming(j("naming.tsv"))
        self.nameExceptions = load_names(j("names.tsv"))
        self.chars = load_chars(j("chars.tsv"))
        self.texts = load_texts(j("texts.tsv"))
        self._cross_check()

    def version_row(self, name):
        """Row of a Unicode version name ("15.1"), or None."""
        for v in self.versions:
            if v["name"] == name:
                return v["row"]
        return None

    def script_row(self, sid):
        for i, s in enumerate(self.scripts):
            if s["id"] == sid:
                return i
        return None

    def _is_described(self, b, mains):
        """Which blocks have a description of their own: Basic Latin (its page tells of ASCII,
        not of the Latin script), and the supplements and extensions of a real script, that is
        its blocks other than its main one, unless the block asks for its script's text."""
        if b["startingCp"] == 0:
            return True
        sc = self.scripts[b["ecScript"]]
        if b["ecScript"] == 0 or sc["flags"] & SCRIPT_FLAGS["NONSCRIPT"] \
                or b["flags"] & BLOCK_FLAGS["DESCRIBE_SCRIPT"]:
            return False
        main = mains.get(b["ecScript"])
        return main is not b

    def _cross_check(self):
        """Consistency inside the curation, independent of the UCD files."""
        cpath = os.path.join(self.folder, "continents.tsv")
        if len(self.continents) != N_CONTINENTS:
            fail(cpath, 0, "%d rows, expected %d" % (len(self.continents), N_CONTINENTS))
        vpath = os.path.join(self.folder, "versions.tsv")
        if len(self.versions) != N_VERSIONS:
            fail(vpath, 0, "%d rows, expected %d" % (len(self.versions), N_VERSIONS))
        spath = os.path.join(self.folder, "scripts.tsv")
        if len(self.scripts) != N_SCRIPTS:
            fail(spath, 0, "%d rows, expected %d" % (len(self.scripts), N_SCRIPTS))
        ids = [s["id"] for s in self.scripts]
        expect_head = ["Zyyy"] + PSEUDO_SCRIPTS
        if ids[:14] != expect_head or ids[-1] != "Zinh":
            fail(spath, 0, "rows must start with %s and end with Zinh" % expect_head)
        iso = ids[14:-1]
        if iso != sorted(iso) or len(set(iso)) != len(iso):
            first = next(i for i in range(len(iso) - 1) if iso[i] >= iso[i + 1])
            fail(spath, self.scripts[14 + first + 1]["line"],
                 "ISO codes must be unique and alphabetical (%s after %s)"
                 % (iso[first + 1], iso[first]))
        for s in self.scripts:
            fv = s["fontVersion"]
            if fv and self.version_row(fv) is None:
                fail(spath, s["line"], "unknown version %r" % fv)
            # NO_VALUE, one past the version table, when there is none
            s["ecFontVersion"] = self.version_row(fv) if fv else N_VERSIONS
        tpath = os.path.join(self.folder, "terms.tsv")
        if len(self.terms) != N_TERMS:
            fail(tpath, 0, "%d rows, expected %d" % (len(self.terms), N_TERMS))
        keys = [t["key"] for t in self.terms]
        for t in self.terms:
            if keys.count(t["key"]) > 1:
                fail(tpath, t["line"], "term %r twice" % t["key"])
        bpath = os.path.join(self.folder, "blocks.tsv")
        if len(self.blocks) != N_BLOCKS:
            fail(bpath, 0, "%d rows, expected %d" % (len(self.blocks), N_BLOCKS))
        mains = {}
        for b in self.blocks:
            key = b["alphaKey"]
            if key["subKey"] == 0:
                sc = self.scripts[key["ecScript"]]
                is_main = (b["ecScript"] != 0 and b["ecScript"] == key["ecScript"]) \
                    or (sc["flags"] & SCRIPT_FLAGS["KEY_ONLY"])
                if is_main:
                    if key["ecScript"] in mains:
                        fail(bpath, b["line"], "second main block of %s" % sc["id"])
                    mains[key["ecScript"]] = b
            ic = b["synthIcon"]
            if not ic["flags"] & ICON_FLAGS["NO_CONTINENT_CHECK"] and \
                    ic["ecContinent"] != self.scripts[b["ecScript"]]["ecContinent"]:
                fail(bpath, b["line"], "icon continent differs from the script's; "
                     "set NO_CONTINENT_CHECK if that is meant")
            if b["ecResizeVersion"] and b["oldEndingCp"] == b["endingCp"]:
                fail(bpath, b["line"], "resize record keeps the end")
        for b in self.blocks:
            if bool(b["flags"] & BLOCK_FLAGS["HAS_DESCRIPTION"]) != self._is_described(b, mains):
                fail(bpath, b["line"], "HAS_DESCRIPTION must be %s" % (
                    "clear" if b["flags"] & BLOCK_FLAGS["HAS_DESCRIPTION"] else "set"))
        for v in self.versions:
            split = v["scriptSplit"]
            if split:
                for k in ("old", "new"):
                    if self.script_row(split[k]) is None:
                        fail(vpath, v["line"], "unknown script %r" % split[k])


def load(folder=DEFAULT_DIR):
    return Curated(folder)


def constant_checks():
    """static_asserts of the constants above that the C++ code shares, for a generated source
    that includes uc/UcData.h, <QFontDatabase> and <iterator>."""
    n = lambda values: list(values) + ["NN"]
    checks = (gentools.enum_checks("uc::EcUpCategory", n(UP_CATEGORIES))
              + gentools.enum_checks("uc::DatingKind", DATING_KINDS)
              + gentools.enum_checks("uc::StdNote", STD_NOTE_ENUMERATORS)
              + gentools.enum_checks("uc::EcGlyphStyleChannel", n(GLYPH_STYLE_CHANNELS))
              + gentools.enum_checks("QFontDatabase", WRITING_SYSTEMS)
              + [("int(uc::EcScriptType::NN)", len(SCRIPT_TYPES)),
                 ("int(uc::EcLangLife::NN)", len(LIFES)),
                 ("int(uc::EcWritingDir::NN)", len(DIRS)),
                 ("int(uc::EcTermCat::HIDDEN)", TERM_CAT_UNLISTED),
                 ("std::size(uc::termCats)", len(TERM_CATS)),
                 ("std::size(uc::langstrInfo)", len(LANGSTRS)),
                 ("uc::Script::SPECIAL_HANI", SPECIAL_KINDS.index("HANI")),
                 ("uc::Script::SPECIAL_EGYP", SPECIAL_KINDS.index("EGYP")),
                 ("uc::Term::NO_ENG_NAME_IN_SOME", TERM_FLAGS["NO_ENG_NAME"]),
                 ("int(uc::EcContinent::NN)", N_CONTINENTS),
                 ("uc::N_SCRIPTS", N_SCRIPTS), ("uc::N_BLOCKS", N_BLOCKS),
                 ("uc::N_VERSIONS", N_VERSIONS), ("uc::N_TERMS", N_TERMS),
                 ("uc::LangSpeakers::MAX_PLACES", MAX_PLACES)])
    flags = (gentools.enum_checks("uc::Sfg", SCRIPT_FLAGS, cast="unsigned")
             + gentools.enum_checks("uc::Langfg", LANG_FLAGS, cast="unsigned")
             + gentools.enum_checks("uc::Bfg", BLOCK_FLAGS, cast="unsigned")
             + gentools.enum_checks("uc::Ifg", ICON_FLAGS, cast="unsigned")
             + [("unsigned(uc::Ifg::ENGINE_MASK)", ICON_ENGINE_MASK)])
    origin = "tools/curated.py"
    return gentools.static_asserts(origin, checks) + gentools.static_asserts(origin, flags, True)


# ---- the check against the Unicode data --------------------------------

def ucd_names(ucd):
    """Names (without the ranges) and general categories of UnicodeData.txt; a character
    without a name takes its first alias."""
    names, cats = {}, {}
    for e in gentools.read_unicode_data(ucd):
        for cp in range(e.first, e.last + 1):
            cats[cp] = e.fields[2]
        if not e.name.startswith("<"):
            names[e.first] = e.name
    for cp, aliases in gentools.read_name_aliases(ucd).items():
        names.setdefault(cp, aliases[0][1])
    return names, cats


# (code point, expected main name): one case per rule of naming.tsv.
NAMING_SAMPLES = [
    (0x0000, "null"),                                   # lower case, alias
    (0x0041, "Latin capital letter A"),                 # script word, letter
    (0x00E9, "Latin small letter e with acute"),
    (0x0416, "Cyrillic capital letter zhe"),
    (0x2191, "upwards arrow"),
    (0x25A0, "black square"),                           # COMMON script word
    (0x2F00, "Kangxi radical one"),                     # PROPER
    (0x3001, "ideographic comma"),
    (0x1950, "Tai Le letter ka"),                       # PHRASE
    (0x10C00, "Old Turkic letter Orkhon a"),            # PHRASE and PROPER
    (0x13000, "Egyptian hieroglyph A001"),              # KEEP_PATTERN
    (0xF9DC, "CJK compatibility ideograph-F9DC"),       # KEEP, code kept
    (0x1F44C, "OK hand sign"),                          # KEEP
    (0x0660, "Arabic-Indic digit zero"),                # hyphenated PROPER
]


# Words after which a short word is a letter or syllable, not a preposition.
LETTER_LEADS = {"LETTER", "SYLLABLE", "SYLLABICS", "SIGN", "LIGATURE",
                "CHARACTER", "VOWEL", "CONSONANT", "FINAL", "SMALL", "CAPITAL",
                "KATAKANA", "HIRAGANA", "HANGUL"}


def names_a_letter(words, short):
    """A name uses one of the short words as a letter's or syllable's name:
    at its end or right after LETTER, SYLLABLE and the like."""
    return any(w in short and (i == len(words) - 1 or words[i - 1] in LETTER_LEADS)
               for i, w in enumerate(words))


def check_against_ucd(cur, ucd):
    """Faults of the curation against the UCD files, as a list of texts."""
    faults = []

    # Scripts: every script of Scripts.txt, plus Hent, has its row.
    long_to_iso = gentools.read_script_aliases(ucd)
    spath = ucd.path("Scripts.txt")
    used = set()
    for cp, long in gentools.read_property(ucd, "Scripts.txt").items():
        if long not in long_to_iso:
            fail(spath, 0, "script %r missing in PropertyValueAliases" % long)
        used.add(long_to_iso[long])
    want = sorted((used - {"Zyyy", "Zinh"}) | {"Hent"})
    have = [s["id"] for s in cur.scripts[14:-1]]
    for sid in sorted(set(want) - set(have)):
        faults.append("scripts.tsv: no row for script %s" % sid)
    for sid in sorted(set(have) - set(want)):
        faults.append("scripts.tsv: %s is not a script of Scripts.txt" % sid)

    # Blocks: the same ranges and names as Blocks.txt (which the reader checks
    # are aligned to 16), each holding a character; icons point at characters
    # of the block.
    names, cats = ucd_names(ucd)
    encoded = {cp for cp, cat in cats.items() if cat not in gentools.NO_RECORD_CATEGORIES}
    ublocks = gentools.read_blocks(ucd)
    if len(ublocks) != len(cur.blocks):
        faults.append("blocks.tsv: %d rows, Blocks.txt has %d blocks"
                      % (len(cur.blocks), len(ublocks)))
    for b, u in zip(cur.blocks, ublocks):
        where = "blocks.tsv:%d: " % b["line"]
        if (b["startingCp"], b["endingCp"], b["name"]) != \
                (u.first, u.last, u.name):
            faults.append(where + "%04X..%04X %s, Blocks.txt:%d has "
                          "%04X..%04X %s" % (b["startingCp"], b["endingCp"],
                                             b["name"], u.line, u.first,
                                             u.last, u.name))
            continue
        if not any(c in encoded for c in range(b["startingCp"], b["endingCp"] + 1)):
            faults.append(where + "no encoded character")
        for cp in (b["synthIcon"]["subj"], b["synthIcon"]["subj2"]):
            if cp and not (b["startingCp"] <= cp <= b["endingCp"] and cp in encoded):
                faults.append(where + "icon U+%04X is no character of the block" % cp)

    # Per-character curation points at encoded characters of the right kind.
    for r in cur.chars:
        where = "chars.tsv:%d: " % r["line"]
        for cp in {r["first"], r["last"]}:
            if cp not in encoded:
                faults.append(where + "U+%04X is not encoded" % cp)
        if r["draw"] == DRAWS["VIRTUAL_VIRAMA"] and cats.get(r["first"]) != "Mn":
            faults.append(where + "a virtual virama must be a mark (Mn)")
    abbrev = set(cp for cp, lst in cur.texts.items()
                 for role, _ in lst if role == "ABBREV")
    for cp, aliases in gentools.read_name_aliases(ucd).items():
        if any(kind == "abbreviation" for kind, _ in aliases):
            abbrev.add(cp)
    for r in cur.chars:
        if r["draw"] == DRAWS["ABBREVIATION"]:
            for cp in range(r["first"], r["last"] + 1):
                if cp in encoded and cp not in abbrev:
                    faults.append("chars.tsv:%d: U+%04X is drawn as an "
                                  "abbreviation but has none" % (r["line"], cp))
    for cp in sorted(set(cur.texts) | set(cur.nameExceptions)):
        if cp not in encoded:
            faults.append("texts.tsv or names.tsv: U+%04X is not encoded" % cp)
    deprecated = gentools.read_binary_property(ucd, "PropList.txt", "Deprecated")
    replaced = set(cp for cp, lst in cur.texts.items()
                   for role, _ in lst if role == "DEP_INSTEAD")
    for cp in sorted(deprecated ^ replaced):
        faults.append("texts.tsv: U+%04X %s" % (cp, "is deprecated but has no "
                      "DEP_INSTEAD text" if cp in deprecated else
                      "has DEP_INSTEAD text but is not deprecated"))

    # Naming: every word of the rules occurs in some name, so a misspelt
    # word cannot pass unnoticed.
    words = set()
    for n in names.values():
        words.update(n.split(" "))
    for w in sorted(cur.naming["keepUpper"]) + sorted(cur.naming["proper"].values()):
        if w.upper() not in words:
            faults.append("naming.tsv: %r occurs in no character name" % w)

    # NO_PREPOSITION and NO_ON follow from the names of the block.
    for b in cur.blocks:
        sc = cur.scripts[b["ecScript"]]
        real = b["ecScript"] != 0 and not sc["flags"] & SCRIPT_FLAGS["NONSCRIPT"]
        split = [names[cp].split(" ") for cp in range(b["startingCp"], b["endingCp"] + 1)
                 if cp in names] if real else []
        for flag, words in (("NO_PREPOSITION", {"AT", "BY", "IN", "TO"}),
                            ("NO_ON", {"ON"})):
            want = any(names_a_letter(ws, words) for ws in split)
            if want != bool(b["flags"] & BLOCK_FLAGS[flag]):
                faults.append("blocks.tsv:%d: %s must be %s" % (
                    b["line"], flag, "set" if want else "clear"))

    # The rules give the names people expect for a few telling characters.
    script_words = [w for lst in long_to_iso for w in lst.split("_")]
    for cp, want in NAMING_SAMPLES:
        got = sentence_case(names[cp], cur.naming, script_words)
        if got != want:
            faults.append("naming.tsv: U+%04X %r becomes %r, expected %r"
                          % (cp, names[cp], got, want))

    # Versions: every age of DerivedAge.txt names a row.
    ages = gentools.read_ages(ucd)
    for age in sorted(set(ages.values())):
        if cur.version_row(age) is None:
            faults.append("versions.tsv: no row for age %s" % age)

    # TWO_COLUMNS marks the releases that added 15 or more blocks.
    age_of = {c: cur.version_row(age) for c, age in ages.items()}
    new_blocks = [0] * N_VERSIONS
    for blk in ublocks:
        rows = [age_of[c] for c in range(blk.first, blk.last + 1)
                if c in age_of]
        if rows:
            new_blocks[min(rows)] += 1
    for v in cur.versions:
        want_two = new_blocks[v["row"]] >= 15
        if want_two != bool(v["flags"] & VERSION_FLAGS["TWO_COLUMNS"]):
            faults.append("versions.tsv:%d: %s adds %d blocks: TWO_COLUMNS "
                          "must be %s" % (v["line"], v["name"],
                                          new_blocks[v["row"]],
                                          "set" if want_two else "clear"))
    return faults


def main(argv):
    import argparse
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", metavar="UCD_DIR", required=True,
                    help="cross-check against the Unicode data in UCD_DIR")
    ap.add_argument("--unicode-version", required=True,
                    help="the pinned Unicode version the files must carry")
    ap.add_argument("--dir", default=DEFAULT_DIR, help="curated folder")
    args = ap.parse_args(argv)
    cur = load(args.dir)
    faults = check_against_ucd(cur, gentools.Ucd(args.check, args.unicode_version))
    for f in faults:
        print("error: %s" % f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(gentools.run("curated.py", lambda: main(sys.argv[1:])))
