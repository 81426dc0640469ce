#!/usr/bin/env python3
"""Draws the block and script icon pictures that the icon engines show.

For every block of tools/curated/blocks.tsv whose icon kind or flags ask for a
picture, the outline of the block's icon character (and its second one) is
taken from the font that the program itself draws that character with, with
the fontTools pen interface, and written as an SVG path in the placeholder
colours that the engines replace:

    PICTURE "#c01c28"   the character itself (the continent's foreground)
    HOLE    "#f9f06b"   parts that must show the background

Both are written lower-case: recolouring replaces the bytes.  A character no
font has gets a plain placeholder, a framed square (listed in the report).

The program's font: the chain walk of uc::Cp::font with match::Normal, over
the font table (tools/curated/fonttable.tsv), the block and script rows, the
character's Unicode properties (--ucd) and flags (chars.tsv), the staged files
(--fonts) and, for rows naming Windows families, the Linux family map that
uc/UcFonts.cpp holds (SYS_FAMILIES, read from that source), resolved to files
as fontconfig lists them.  A mark drawn on a dotted circle takes the circle
from the mark's font when that font has one, else from the circle's own font.
Where no font of the chain has the character (the program shows Qt's
fallback), and for the fixed pictures that are no block's icon character, the
first font of a ranking serves: the staged program fonts first, then the
installed fonts (--system-fonts); within each folder, upright regular faces of
"Noto Sans" first, Unifont last.

What each engine assumes of a picture (sizes in SVG user units):
    Scripts/%04X.svg  kinds STANDARD and FORMAT, and flags SCRIPT_SVG or
                      MISSING_CONTINENT: a 16 x 16 square, the character
                      fitted into 12 x 12 around the centre.
    ScTall/%04X.svg   kind TALL: the character exactly 14 units tall, as wide
                      as it is, no margins.
    ScSmall/%04X.svg  kind SMALL: the character at 15 units per em, cut to its
                      outline's box; the engine sets it on a floor 13.8 units
                      wide and high.
    ScLong/%04X.svg   kind BYLONG: cut to the outline's box, long side 14 (the
                      engine measures it against 16).
    ScBig/%04X.svg    flag BIG_SVG: a 16 x 16 square, the character fitted
                      into 14 x 14.
Stems: the longest vertical edge of the outline (a line at least a third of
the character's height) is moved onto a whole unit, so that the picture is
crisp at 16 and 32 pixels; the uc::SvgHint of the block names that unit (for
TALL: byte 0, in units of the picture; for the others: byte 0 and byte 1 in
sixteenths).  When the table's hint is set, the stem goes to that very unit
(if it lies within one unit of the outline's own); --hints prints the values
the outlines suggest.

ScCustom/: the fixed pictures of single blocks: 3D, 1circ, ffi and sqideo in
placeholder colours; playcard and mahjong in their final colours; chute.svg
with the literal "#000" that dark mode turns into "#CCC"; the margin pictures
limb, cyrlB, osge, zanb, kawi (icon characters of their blocks, in
placeholder colours: their blocks carry RECOLOR); and the pixel art
blockelem, yijing, aegean, legacy, legacy2 as PNG.

Outputs into --out: the folders above, icons.qrc listing them all, and
report.txt: counts, then one line per picture, its name followed by one item
per character drawn, separated by tabs: "U+XXXX=FONT" where FONT is the
program's font for it (a staged file by its name, an installed family by its
family name), or "U+XXXX~FILE" where no font of the program's chain has the
character and the ranking chose FILE; placeholders last.

    gen_icons.py --out DIR --ucd DIR --unicode-version X.Y.Z [--fonts DIR]
                 [--system-fonts DIR] [--hints]
"""

import argparse
import logging
import math
import os
import re
import struct
import subprocess
import sys
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import curated  # noqa: E402
import gen_fonttable  # noqa: E402
import gen_ucdata  # noqa: E402
import gentools  # noqa: E402
from gentools import fail, run, write_if_changed  # noqa: E402

try:
    from fontTools.pens.boundsPen import BoundsPen
    from fontTools.pens.recordingPen import DecomposingRecordingPen
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("gen_icons.py: needs fontTools (Debian package python3-fonttools)")

PICTURE = "#c01c28"
HOLE = "#f9f06b"

ENGINE_MASK = 0x7
ENGINE_STANDARD, ENGINE_CUSTOM, ENGINE_FORMAT, ENGINE_TALL, ENGINE_BYLONG, ENGINE_SMALL = range(6)
IFG = curated.ICON_FLAGS

SCRIPT_BOX = 12.0    # Scripts: the character fits this square, centred in 16
BIG_BOX = 14.0       # ScBig
TALL_HEIGHT = 14.0   # ScTall: what the engine maps to the free height
SMALL_PER_EM = 15.0  # ScSmall: units per em; the engine's floor is 13.8
LONG_SIDE = 14.0     # ScLong: the engine shrinks anything shorter than 16
DOTTED_CIRCLE = 0x25CC

# Format characters show a short name instead of their glyph
FORMAT_NAMES = {0xFE00: "VS", 0xE0100: "VS", 0xE0001: "TAG", 0x1BCA0: "SH"}

STYLE_WORDS = ("Bold", "Italic", "Light", "Thin", "Black", "Medium", "SemiBold",
               "ExtraBold", "Condensed", "Oblique", "Display", "Heavy", "Semi",
               "Extra", "Narrow", "Mono", "Slanted")


# ---- fonts ------------------------------------------------------------

def font_rank(path):
    name = os.path.basename(path)
    styled = any(w in name for w in STYLE_WORDS)
    if "unifont" in name.lower():
        family = 9
    elif name.startswith("NotoSans-") or name.startswith("NotoSansSymbols"):
        family = 0
    elif name.startswith("NotoSans"):
        family = 1
    elif name.startswith("Noto"):
        family = 2
    else:
        family = 3
    return (styled, family, len(name), name)


def font_files(folder):
    out = []
    if folder and os.path.isdir(folder):
        for root, _, files in os.walk(folder):
            for f in files:
                if f.lower().endswith((".ttf", ".otf", ".ttc")):
                    out.append(os.path.join(root, f))
    return sorted(out, key=font_rank)


class Fonts:
    """Character maps and outlines of font files; the ranking's first font that has a code point."""

    def __init__(self, folders):
        self.files = []
        for folder in folders:
            self.files += font_files(folder)
        self.cmaps = {}
        self.loaded = {}

    def cmap(self, path, number=0):
        """{code point: glyph name}; empty for a broken file and for one without outlines."""
        key = (path, number)
        if key not in self.cmaps:
            try:
                font = TTFont(path, lazy=True, fontNumber=number)
                # Bitmap-only fonts (colour emoji) have no outline to draw
                has_outlines = any(t in font for t in ("glyf", "CFF ", "CFF2"))
                self.cmaps[key] = (font.getBestCmap() or {}) if has_outlines else {}
            except Exception:  # a broken font is skipped, not fatal
                self.cmaps[key] = {}
        return self.cmaps[key]

    def font_of(self, cp):
        for path in self.files:
            if cp in self.cmap(path):
                return path
        return None

    def font(self, path, number=0):
        if (path, number) not in self.loaded:
            self.loaded[(path, number)] = TTFont(path, fontNumber=number)
        return self.loaded[(path, number)]


# ---- the program's font for a character --------------------------------

FONTS_CPP = os.path.join(HERE, "..", "uc", "UcFonts.cpp")
MARKS_ROW, ENCLOSING_MARKS_ROW = 8, 33  # uc::efont::MARKS and ENCLOSING_MARKS
FFG = gen_fonttable.FFG
BFG = curated.BLOCK_FLAGS
F2_MAIN_FONT = 0x02
PLANE_MASK = ((1 << gen_fonttable.N_PLANE_BITS) - 1) * FFG["PLANE_0"]
MARK_CATEGORIES = ("Mn", "Mc", "Me")
# Scripts for which Qt takes a font only when its GSUB table has one of the script's tags; an
# installed family without them draws boxes, and Qt's coverage test says it lacks the character
QT_OPENTYPE_SCRIPTS = {
    "Syrc": ("syrc",), "Thaa": ("thaa",), "Deva": ("deva", "dev2", "dev3"),
    "Beng": ("beng", "bng2", "bng3"), "Guru": ("guru", "gur2", "gur3"),
    "Gujr": ("gujr", "gjr2", "gjr3"), "Orya": ("orya", "ory2", "ory3"),
    "Taml": ("taml", "tml2", "tml3"), "Telu": ("telu", "tel2", "tel3"),
    "Knda": ("knda", "knd2", "knd3"), "Mlym": ("mlym", "mlm2", "mlm3"), "Sinh": ("sinh",),
    "Khmr": ("khmr",), "Nkoo": ("nko ",)}
FC_REGULAR, FC_NORMAL_WIDTH = 80, 100


def sys_family_map(path=FONTS_CPP):
    """{Windows families of the table: the families that stand for them here}."""
    with open(path, encoding="utf-8") as f:
        src = f.read()
    m = re.search(r"SYS_FAMILIES\[\]\s*\{(.*?)\n\};", src, re.S)
    if not m:
        fail(path, 0, "no table SYS_FAMILIES")
    body = re.sub(r"//[^\n]*", "", m.group(1))
    literals = r'((?:\s*"[^"]*")+)'
    out = {}
    for pair in re.finditer(r"\{" + literals + r"\s*," + literals + r"\s*\}", body):
        windows, here = ("".join(re.findall(r'"([^"]*)"', g)) for g in pair.groups())
        out[windows] = here
    if not out:
        fail(path, 0, "no rows in SYS_FAMILIES")
    return out


def fc_number(text):
    """A fontconfig number; a range ("[50 210]", a variable font) as its (low, high)."""
    m = re.fullmatch(r"\[\s*([\d.]+)\s+([\d.]+)\s*\]", text.strip())
    if m:
        return float(m.group(1)), float(m.group(2))
    try:
        return float(text), float(text)
    except ValueError:
        return None


def distance(value, wanted):
    low, high = value
    return 0 if low <= wanted <= high else min(abs(low - wanted), abs(high - wanted))


def installed_faces(fc_list_output=None):
    """{family: (path, face number)} of each installed family's upright face nearest to regular
    weight and normal width, as fontconfig lists them."""
    if fc_list_output is None:
        fmt = "%{family}\t%{weight}\t%{slant}\t%{width}\t%{index}\t%{file}\n"
        try:
            fc_list_output = subprocess.run(["fc-list", "--format", fmt], check=True,
                                            capture_output=True, text=True).stdout
        except (OSError, subprocess.CalledProcessError):
            return {}
    best = {}
    for line in fc_list_output.splitlines():
        parts = line.split("\t")
        if len(parts) != 6:
            continue
        families, weight, slant, width, index, path = parts
        weight, slant, width = fc_number(weight), fc_number(slant), fc_number(width)
        if None in (weight, slant, width) or not index.isdigit():
            continue
        rank = (distance(slant, 0), distance(weight, FC_REGULAR), distance(width, FC_NORMAL_WIDTH),
                path, int(index))
        for family in families.split(","):
            if family and (family not in best or rank < best[family]):
                best[family] = rank
    return {family: rank[3:] for family, rank in best.items()}


def admits_plane(row, cp):
    planes = row["flags"] & PLANE_MASK
    plane = cp >> 16
    return planes == 0 or (plane < 4 and planes & (FFG["PLANE_0"] << plane) != 0)


class ProgramFonts:
    """The font the program draws a code point with: uc::Cp::font with match::Normal, then the
    face of the chosen row that has the code point. Recode functions are not followed: they
    map characters that are no block's icon."""

    def __init__(self, fonts, staged, ucd, cur, curated_dir, sys_map, faces):
        self.fonts, self.staged, self.cur = fonts, staged, cur
        self.rows = gen_fonttable.load_fonts(curated_dir, [v["name"] for v in cur.versions])
        chars = gen_ucdata.read_chars(ucd)
        gen_ucdata.read_ages(ucd, chars)
        gen_ucdata.read_scripts(ucd, chars)
        gen_ucdata.font_starts(curated_dir, cur, gen_ucdata.read_blocks(ucd, chars))
        gen_ucdata.apply_curated_chars(cur, chars)
        self.chars, self.sys_map, self.faces = chars, sys_map, faces
        self.row_faces = {}

    def faces_of(self, row):
        """[(name, (path, face number))] that a row draws from, in order: a staged file by its
        name, installed families by theirs; None when the row fails to load."""
        family = row["family"]
        if family not in self.row_faces:
            if self.is_staged(family):
                file = self.sys_map.get(family, family)  # the map may name a staged file
                path = os.path.join(self.staged or "", file)
                ok = os.path.isfile(path) and self.fonts.cmap(path)
                faces = [(file, (path, 0))] if ok else None
            else:
                names = [f.strip() for f in self.sys_map.get(family, family).split(",")]
                faces = [(n, self.faces[n]) for n in names if n in self.faces]
                probe = row["probe"]
                # Qt probes the first family it finds of the list
                if probe and not (admits_plane(row, probe) and faces
                                  and probe in self.fonts.cmap(*faces[0][1])):
                    faces = None
            self.row_faces[family] = faces
        return self.row_faces[family]

    def is_staged(self, family):
        """Whether a row's family is a program font file, named by the row or by the map."""
        return gen_fonttable.is_file_font(family) or \
            gen_fonttable.is_file_font(self.sys_map.get(family, ""))

    def qt_refuses(self, face, cp):
        tags = QT_OPENTYPE_SCRIPTS.get(self.cur.scripts[self.chars[cp].script]["id"])
        if not tags:
            return False
        font = self.fonts.font(*face)
        gsub = font["GSUB"].table if "GSUB" in font else None
        have = {r.ScriptTag for r in gsub.ScriptList.ScriptRecord} if gsub and gsub.ScriptList \
            else set()
        return not have.intersection(tags)

    def face_with(self, row, cp):
        """(name, face) of the row that has cp, or None."""
        if not admits_plane(row, cp):
            return None
        installed = not self.is_staged(row["family"])
        for name, face in self.faces_of(row) or ():
            if cp in self.fonts.cmap(*face) and not (installed and self.qt_refuses(face, cp)):
                return name, face
        return None

    def first_row(self, c, block):
        scripts = self.cur.scripts
        if block["flags"] & BFG["MARK_FONT"] and c.gc in MARK_CATEGORIES:
            return ENCLOSING_MARKS_ROW if c.gc == "Me" else MARKS_ROW
        if block["ecFont"] or block["flags"] & BFG["FORCE_FONT"]:
            return block["ecFont"]
        if c.script not in (0, len(scripts) - 1) and scripts[c.script]["ecFont"]:
            return scripts[c.script]["ecFont"]
        return scripts[block["ecScript"]]["ecFont"]

    def row_of(self, cp):
        """The font table row that draws cp; None for a code point without a record."""
        c = self.chars.get(cp)
        block = next((b for b in self.cur.blocks if b["startingCp"] <= cp <= b["endingCp"]), None)
        if c is None or block is None:
            return None
        if block["flags"] & BFG["SKIP_MAIN_FONT"]:
            skip_main = True
        elif block["flags"] & BFG["KEEP_MAIN_FONT"]:
            skip_main = False
        else:
            skip_main = c.version > self.cur.scripts[c.script]["ecFontVersion"]
        is_alt = c.flags & curated.CHAR_FLAGS["ALT_FONT"]
        i = self.first_row(c, block)
        while self.rows[i]["flags"] & FFG["FALL_TO_NEXT"]:
            row = self.rows[i]
            flags = row["flags"]
            skip = (flags & FFG["SKIP_FLAGGED"] if is_alt else flags & FFG["ONLY_FLAGGED"]) \
                or (c.gc in MARK_CATEGORIES and flags & FFG["SKIP_MARKS"]) \
                or (skip_main and row["flags2"] & F2_MAIN_FONT)
            if not skip and self.face_with(row, cp):
                return row
            if (self.faces_of(row) is not None and flags & FFG["NEXT_IS_ALT"]
                    and self.rows[i + 1]["flags"] & FFG["FALL_TO_NEXT"]):
                i += 2
            else:
                i += 1
        return self.rows[i]

    def face_of(self, cp):
        """(name, (path, face number)) of the font the program draws cp from; None when the
        row that draws it lacks it."""
        row = self.row_of(cp)
        return self.face_with(row, cp) if row else None


class Outline:
    """A character's outline as pen operations in em units, y upwards."""

    def __init__(self, ops, advance, font):
        self.ops, self.advance, self.font = ops, advance, font


def replay(ops, pen):
    for op, args in ops:
        getattr(pen, op)(*args)


def outline_in(fonts, face, cp, name):
    """cp's outline in the face (path, face number); name goes to the report."""
    font = fonts.font(*face)
    glyphs = font.getGlyphSet()
    glyph = font.getBestCmap()[cp]
    em = font["head"].unitsPerEm
    rec = DecomposingRecordingPen(glyphs)
    glyphs[glyph].draw(rec)
    ops = [(op, tuple((x / em, y / em) for x, y in args)) for op, args in rec.value]
    return Outline(ops, glyphs[glyph].width / em, name)


def glyph_outline(fonts, cp):
    """cp in the ranking's first font that has it."""
    path = fonts.font_of(cp)
    if path is None:
        return None
    return outline_in(fonts, (path, 0), cp, os.path.basename(path))


def program_outline(program, cp):
    """cp in the font the program draws it with, else as the ranking has it; the outline's
    name is the report item."""
    found = program.face_of(cp)
    if found is None:
        o = glyph_outline(program.fonts, cp)
        if o is not None:
            o.font = "U+%04X~%s" % (cp, o.font)
        return o
    return outline_in(program.fonts, found[1], cp, "U+%04X=%s" % (cp, found[0]))


def circle_outline(program, mark):
    """The dotted circle under a mark: the program draws both in the mark's font, and Qt takes
    the circle from elsewhere only where that font has none."""
    found = program.face_of(mark)
    if found is not None and DOTTED_CIRCLE in program.fonts.cmap(*found[1]):
        return outline_in(program.fonts, found[1], DOTTED_CIRCLE,
                          "U+%04X=%s" % (DOTTED_CIRCLE, found[0]))
    return program_outline(program, DOTTED_CIRCLE)


def text_outline(fonts, text):
    """Characters side by side at their advances, as one outline."""
    ops, x, used = [], 0.0, []
    for ch in text:
        o = glyph_outline(fonts, ord(ch))
        if o is None:
            return None
        ops += shifted(o.ops, x, 0)
        x += o.advance
        used.append(o.font)
    return Outline(ops, x, "+".join(sorted(set(used))))


def shifted(ops, dx, dy):
    return [(op, tuple((px + dx, py + dy) for px, py in args)) for op, args in ops]


def bounds(ops):
    pen = BoundsPen(None)
    replay(ops, pen)
    return pen.bounds


def icon_outline(program, block):
    """The block's icon characters, the dotted circle under marks; None if a font lacks one."""
    icon = block["synthIcon"]
    cps = [icon["subj"]] + ([icon["subj2"]] if icon["subj2"] else [])
    pieces = []
    for cp in cps:
        # Fonts draw format characters as dashed boxes, if at all; the engine draws the box
        if cp in FORMAT_NAMES:
            o = text_outline(program.fonts, FORMAT_NAMES[cp])
        else:
            o = program_outline(program, cp)
        if o is None or not o.ops or bounds(o.ops) is None:
            return None
        if icon["flags"] & IFG["DOTTED_CIRCLE"] and cp not in FORMAT_NAMES:
            circle = circle_outline(program, cp)
            if circle is not None:
                # The mark centred over the circle: good enough without the font's anchors
                cb, mb = bounds(circle.ops), bounds(o.ops)
                dx = (cb[0] + cb[2]) / 2 - (mb[0] + mb[2]) / 2
                o = Outline(circle.ops + shifted(o.ops, dx, 0), circle.advance,
                            circle.font + "\t" + o.font)
        pieces.append(o)
    ops, x = [], 0.0
    for i, o in enumerate(pieces):
        b = bounds(o.ops)
        if i:
            x += 0.08 - b[0]  # a small gap between the two characters
        ops += shifted(o.ops, x, 0)
        x += b[2]
    return Outline(ops, x, "\t".join(o.font for o in pieces))


# ---- placing an outline -----------------------------------------------

class Placed:
    """An outline mapped to picture units: X = x·scale + tx, Y = ty − y·scale."""

    def __init__(self, ops, scale, tx, ty):
        self.ops, self.scale, self.tx, self.ty = ops, scale, tx, ty

    def X(self, x):
        return x * self.scale + self.tx

    def Y(self, y):
        return self.ty - y * self.scale

    def path(self):
        pen = SVGPathPen(None, ntos=lambda v: ("%.3f" % v).rstrip("0").rstrip("."))
        replay(self.ops, TransformPen(pen, (self.scale, 0, 0, -self.scale, self.tx, self.ty)))
        return pen.getCommands()


def segments(ops):
    """Straight edges of the outline as ((x0, y0), (x1, y1))."""
    out, start, cur = [], None, None
    for op, args in ops:
        if op == "moveTo":
            start = cur = args[0]
        elif op == "lineTo":
            out.append((cur, args[0]))
            cur = args[0]
        elif op in ("qCurveTo", "curveTo"):
            cur = args[-1] if args[-1] is not None else cur
        elif op == "closePath" and cur is not None and start is not None:
            out.append((cur, start))
            cur = start
    return out


def stem_x(ops):
    """x of the longest vertical edge at least a third of the outline's height, or None."""
    b = bounds(ops)
    best, best_len = None, (b[3] - b[1]) / 3
    for (x0, y0), (x1, y1) in segments(ops):
        if abs(x1 - x0) < 1e-3 and abs(y1 - y0) >= best_len:
            best, best_len = x0, abs(y1 - y0)
    return best


def stem_y(ops):
    """y of the longest horizontal edge at least a third of the outline's width, or None."""
    b = bounds(ops)
    best, best_len = None, (b[2] - b[0]) / 3
    for (x0, y0), (x1, y1) in segments(ops):
        if abs(y1 - y0) < 1e-3 and abs(x1 - x0) >= best_len:
            best, best_len = y0, abs(x1 - x0)
    return best


def snap(value, wanted):
    """The shift that moves value onto the whole unit wanted (0: the nearest one)."""
    target = wanted if wanted and abs(wanted - value) <= 1 else round(value)
    return target - value, int(target)


def svg(width, height, body):
    w = ("%.3f" % width).rstrip("0").rstrip(".")
    h = ("%.3f" % height).rstrip("0").rstrip(".")
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" '
            'viewBox="0 0 %s %s">%s</svg>\n' % (w, h, w, h, body))


def path_elem(placed, colour=PICTURE):
    return '<path fill="%s" d="%s"/>' % (colour, placed.path())


def square_picture(outline, box, hint):
    """16 × 16, the outline fitted into box × box around the centre; returns (svg, hint)."""
    x0, y0, x1, y1 = bounds(outline.ops)
    scale = box / max(x1 - x0, y1 - y0)
    p = Placed(outline.ops, scale, 8 - (x0 + x1) / 2 * scale, 8 + (y0 + y1) / 2 * scale)
    hx = hy = 0
    sx, sy = stem_x(outline.ops), stem_y(outline.ops)
    if sx is not None:
        d, hx = snap(p.X(sx), hint[0])
        p.tx += d
    if sy is not None:
        d, hy = snap(p.Y(sy), hint[1])
        p.ty += d
    return svg(16, 16, path_elem(p)), (hx, hy)


def tall_picture(outline, hint):
    x0, y0, x1, y1 = bounds(outline.ops)
    scale = TALL_HEIGHT / (y1 - y0)
    p = Placed(outline.ops, scale, -x0 * scale, y1 * scale)
    width = (x1 - x0) * scale
    stem = 16  # the engine's "no snapping"
    sx = stem_x(outline.ops)
    if sx is not None:
        # Only rightwards, so that the picture keeps starting at 0
        x = p.X(sx)
        target = hint[0] if hint[0] and hint[0] != 16 and 0 <= hint[0] - x <= 1 else math.ceil(x)
        p.tx += target - x
        width += target - x
        stem = int(target)
    return svg(width, TALL_HEIGHT, path_elem(p)), (stem, 0)


def cut_picture(outline, scale):
    x0, y0, x1, y1 = bounds(outline.ops)
    p = Placed(outline.ops, scale, -x0 * scale, y1 * scale)
    return svg((x1 - x0) * scale, (y1 - y0) * scale, path_elem(p))


def small_picture(outline):
    return cut_picture(outline, SMALL_PER_EM), (0, 0)


def long_picture(outline):
    x0, y0, x1, y1 = bounds(outline.ops)
    return cut_picture(outline, LONG_SIDE / max(x1 - x0, y1 - y0)), (0, 0)


def placeholder(width, height):
    """A framed square: the block's character is in no font."""
    side = min(width, height) * 0.7
    x, y = (width - side) / 2, (height - side) / 2
    t = side / 8
    d = ("M%.2f %.2fh%.2fv%.2fh%.2fz M%.2f %.2fv%.2fh%.2fv%.2fz"
         % (x, y, side, side, -side, x + t, y + t, side - 2 * t, side - 2 * t, -(side - 2 * t)))
    return svg(width, height, '<path fill="%s" fill-rule="evenodd" d="%s"/>' % (PICTURE, d))


# ---- custom pictures --------------------------------------------------

def png(width, height, rows):
    """RGBA PNG from rows of (r, g, b, a) tuples, with the standard library only."""
    raw = b"".join(b"\0" + b"".join(bytes(px) for px in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def pixel_art(art, colours):
    rows = [[colours[c] for c in line] for line in art]
    return png(len(art[0]), len(art), rows)


CLEAR = (0, 0, 0, 0)

# Block elements: the brush pattern of the middle shade, a 2 × 2 checker
BLOCKELEM = ["#.", ".#"]
# Yijing hexagram: broken and unbroken lines, as on the block's first character
YIJING = ["#######", ".......", "#######", ".......", "###.###", ".......",
          "#######", ".......", "###.###", ".......", "###.###"]
# Aegean numbers: tens as horizontal bars above units as vertical strokes
AEGEAN = ["#######", ".......", "#######", ".......", "#.#.#.#", "#.#.#.#", "#.#.#.#"]
# Legacy computing: a sextant block and a diagonal, on the 2 × 3 cell grid
LEGACY = ["#####.....", "#####.....", "#####.....", "..........", "..........",
          "..........", ".....#####", ".....#####", ".....#####", ".....#####", ".....#####"]
LEGACY2 = ["##......##", "###....###", ".###..###.", "..######..", "...####...",
           "...####...", "..######..", ".###..###.", "###....###", "##......##", ".........."]

FG_CJK = (0x5C, 0x35, 0x66, 255)


def glyph_svg(o, colour=PICTURE, pad=0.0):
    if o is None:
        return None
    x0, y0, x1, y1 = bounds(o.ops)
    scale = 16 / max(x1 - x0, y1 - y0)
    p = Placed(o.ops, scale, -x0 * scale + pad, y1 * scale + pad)
    return svg((x1 - x0) * scale + 2 * pad, (y1 - y0) * scale + 2 * pad,
               path_elem(p, colour)), o.font


def square_glyph_svg(o, colour, box, back=""):
    if o is None:
        return None
    x0, y0, x1, y1 = bounds(o.ops)
    scale = box / max(x1 - x0, y1 - y0)
    p = Placed(o.ops, scale, 8 - (x0 + x1) / 2 * scale, 8 + (y0 + y1) / 2 * scale)
    return svg(16, 16, back + path_elem(p, colour)), o.font


CHUTE = svg(16, 16,
            '<path fill="#000" d="M1 7C1 3 4.5 1 8 1s7 2 7 6c-1-1-2-1-2.4 0-.6-1-1.6-1-2.2 0'
            '-.6-1-1.6-1-2.4 0-.8-1-1.8-1-2.4 0-.6-1-1.6-1-2.2 0C3 6 2 6 1 7z"/>'
            '<path fill="none" stroke="#000" stroke-width=".6" d="M1.3 7.2 7 12.2M14.7 7.2 9 12.2'
            'M5.8 6.6 7.4 12M10.2 6.6 8.6 12"/>'
            '<circle fill="#000" cx="8" cy="11.6" r="1.1"/><path fill="#000" d="M7 12.8h2l-.3 2.2h-1.4z"/>')


def custom_pictures(program, blocks_by_start, report):
    """{relative path: bytes} of the fixed pictures."""
    out = {}
    fonts = program.fonts

    def put(name, result, what):
        if result is None:
            out[name] = placeholder(16, 16).encode()
            report.append("placeholder ScCustom/%s: no font has %s" % (name, what))
        else:
            text, font = result
            out[name] = text.encode()
            report.append("ScCustom/%s from %s" % (name, font))

    for name, start in (("limb", 0x1900), ("cyrlB", 0xA640), ("osge", 0x104B0),
                        ("zanb", 0x11A00), ("kawi", 0x11F00)):
        cp = blocks_by_start[start]["synthIcon"]["subj"]
        put(name + ".svg", glyph_svg(program_outline(program, cp)), "U+%04X" % cp)
    put("3D.svg", glyph_svg(text_outline(fonts, "3D")), "3D")
    put("1circ.svg", square_glyph_svg(text_outline(fonts, "1"), PICTURE, 8.5), "1")
    put("ffi.svg", glyph_svg(text_outline(fonts, "ffi")), "ffi")
    put("sqideo.svg", square_glyph_svg(text_outline(fonts, "\u5b57"), HOLE, 11), "U+5B57")
    put("playcard.svg", square_glyph_svg(text_outline(fonts, "\u2665"), "#d40000", 8),
        "U+2665")
    put("mahjong.svg", square_glyph_svg(text_outline(fonts, "\u4e2d"), "#d40000", 10),
        "U+4E2D")
    out["chute.svg"] = CHUTE.encode()

    black = (0, 0, 0, 255)
    # Opaque: Qt turns it into a one-bit pattern by colour
    out["blockelem.png"] = pixel_art(BLOCKELEM, {"#": black, ".": (255, 255, 255, 255)})
    out["yijing.png"] = pixel_art(YIJING, {"#": FG_CJK, ".": CLEAR})
    out["aegean.png"] = pixel_art(AEGEAN, {"#": (0, 0x40, 0x40, 255), ".": CLEAR})
    out["legacy.png"] = pixel_art(LEGACY, {"#": black, ".": CLEAR})
    out["legacy2.png"] = pixel_art(LEGACY2, {"#": black, ".": CLEAR})
    return out


# ---- blocks -----------------------------------------------------------

def wanted_pictures(block):
    """[(folder, maker)] for the block, maker taking (outline, hint)."""
    icon = block["synthIcon"]
    flags, kind = icon["flags"], icon["flags"] & ENGINE_MASK
    out = []
    if kind in (ENGINE_STANDARD, ENGINE_FORMAT) or kind > ENGINE_SMALL \
            or flags & (IFG["SCRIPT_SVG"] | IFG["MISSING_CONTINENT"]):
        out.append(("Scripts", lambda o, h: square_picture(o, SCRIPT_BOX, h), (16, 16)))
    if kind == ENGINE_TALL:
        out.append(("ScTall", tall_picture, (10, TALL_HEIGHT)))
    if kind == ENGINE_BYLONG:
        out.append(("ScLong", lambda o, h: long_picture(o), (LONG_SIDE, LONG_SIDE)))
    if kind == ENGINE_SMALL:
        out.append(("ScSmall", lambda o, h: small_picture(o), (8, 8)))
    if flags & IFG["BIG_SVG"]:
        out.append(("ScBig", lambda o, h: square_picture(o, BIG_BOX, h), (16, 16)))
    return out


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", required=True)
    gentools.add_ucd_arguments(ap)
    ap.add_argument("--fonts", help="staged program fonts (may be missing)")
    ap.add_argument("--system-fonts", default="/usr/share/fonts")
    ap.add_argument("--curated", default=curated.DEFAULT_DIR)
    ap.add_argument("--hints", action="store_true",
                    help="print the svgHint column the outlines suggest, then stop")
    args = ap.parse_args(argv)

    began = time.time()
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    cur = curated.load(args.curated)
    fonts = Fonts([args.fonts, args.system_fonts])
    program = ProgramFonts(fonts, args.fonts, gentools.ucd_of(args), cur, args.curated,
                           sys_family_map(), installed_faces())
    files, report, counts = {}, [], {}
    by_start = {b["startingCp"]: b for b in cur.blocks}

    for block in cur.blocks:
        hint = block["synthIcon"]["svgHint"]
        outline = None
        for folder, make, size in wanted_pictures(block):
            if outline is None:
                outline = icon_outline(program, block) or False
            name = "%s/%04X.svg" % (folder, block["startingCp"])
            counts[folder] = counts.get(folder, 0) + 1
            if outline:
                text, suggested = make(outline, hint)
                report.append("%s\t%s" % (name, outline.font))
            else:
                text, suggested = placeholder(*size), (0, 0)
                report.append("placeholder %s: no font has U+%04X" %
                              (name, block["synthIcon"]["subj"]))
            if args.hints and folder in ("Scripts", "ScTall"):
                print("%04X\t%s\t%d,%d,0,0" % (block["startingCp"], folder, *suggested))
            files[name] = text.encode()
    if args.hints:
        return 0

    for name, data in custom_pictures(program, by_start, report).items():
        files["ScCustom/" + name] = data

    for name, data in files.items():
        write_if_changed(os.path.join(args.out, name), data)
    qrc = ['<!DOCTYPE RCC><RCC version="1.0">', "<qresource>"]
    qrc += ["  <file>%s</file>" % name for name in sorted(files)]
    qrc += ["</qresource>", "</RCC>", ""]
    write_if_changed(os.path.join(args.out, "icons.qrc"), "\n".join(qrc).encode())

    summary = ["%s: %d" % (k, counts[k]) for k in sorted(counts)]
    summary.append("ScCustom: %d" % sum(1 for n in files if n.startswith("ScCustom/")))
    summary.append("placeholders: %d" % sum(1 for r in report if r.startswith("placeholder")))
    # The same inputs give the same report: the time goes to the console only
    write_if_changed(os.path.join(args.out, "report.txt"),
                     ("\n".join(summary + [""] + report) + "\n").encode())
    print("Icons: %d pictures in %.1f s" % (len(files), time.time() - began))
    return 0


if __name__ == "__main__":
    sys.exit(run("gen_icons.py", lambda: main(sys.argv[1:])))
