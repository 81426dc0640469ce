"""Draws GlypharyFunky.ttf, the program's symbol font (called by gen_fonts.py).

Private-use glyphs and who uses them:
    U+E002..U+E005  pictures of the Miao tone marks U+16F8F..U+16F92
    U+E006, U+E007  pictures of the shorthand format controls U+1BCA0, U+1BCA1
    U+E008          picture of the Egyptian horizontal joiner U+13431
    U+E009          tag outline, drawn over the text of tag characters
    U+E00A          search icon of query links
    U+E00B..U+E00E  pictures of the Egyptian enclosure controls U+1343C..U+1343F
    U+E00F          the duplicate-categories picture of descriptions
    U+E010          picture of the ideographic variation indicator U+303E
    U+E011          virama drawn under a dotted circle: zero advance, ink
                    centred on the origin, which the caller places
    U+E012          an enclosing mark (the Arabic end of ayah) shown alone
    U+E013, U+E014  the Hebrew marks U+05C8 and U+05C9, zero advance, placed
                    over the dotted circle U+25CC that precedes them
Marks that recode functions of the font table send here, zero advance and
centred over the dotted circle as the Hebrew ones:
    U+0307, U+0308  dot and diaeresis above, for the Oriya U+0B53 and U+0B54
Pictures are taken from Noto fonts where one draws the character; the rest
are drawn here.  Outlines are TrueType quadratic contours, 1000 units/em.
"""

import math

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

UPM = 1000
ASCENT, DESCENT = 900, -250
ADVANCE = 1000
# Pictures fill this box, keeping their proportions.
BOX = (80, -120, 920, 840)

NOTO = "/usr/share/fonts/truetype/noto/"
SOURCES = {
    "miao": NOTO + "NotoSansMiao-Regular.ttf",
    "duployan": NOTO + "NotoSansDuployan-Regular.ttf",
    "symbols2": NOTO + "NotoSansSymbols2-Regular.ttf",
    "naskh": NOTO + "NotoNaskhArabic-Regular.ttf",
    "serif": NOTO + "NotoSerif-Regular.ttf",
    "hanamin": "/usr/share/fonts/truetype/hanazono/HanaMinA.ttf",
}

# Picture glyph -> (source font, code point in it).
COPIED = {
    0xE002: ("miao", 0x16F8F), 0xE003: ("miao", 0x16F90),
    0xE004: ("miao", 0x16F91), 0xE005: ("miao", 0x16F92),
    0xE006: ("duployan", 0x1BCA0), 0xE007: ("duployan", 0x1BCA1),
    0xE00A: ("symbols2", 0x1F50D),
    0xE010: ("hanamin", 0x303E),
    0xE012: ("naskh", 0x06DD),
}


class Sources:
    def __init__(self):
        self.fonts = {}

    def glyph(self, key, cp):
        """(glyph set, glyph name) of cp in the source font `key`."""
        font = self.fonts.get(key)
        if font is None:
            font = self.fonts[key] = TTFont(SOURCES[key], lazy=True)
        name = font.getBestCmap().get(cp)
        if name is None:
            raise KeyError(f"{SOURCES[key]} has no U+{cp:04X}")
        return font.getGlyphSet(), name


def recorded(sources, key, cp):
    """The source glyph's outline as a recording, its ink bounds and its advance."""
    gs, name = sources.glyph(key, cp)
    rec = DecomposingRecordingPen(gs)
    gs[name].draw(rec)
    bp = BoundsPen(None)
    rec.replay(bp)
    return rec, bp.bounds, gs[name].width


def transformed(rec, matrix):
    pen = TTGlyphPen(None)
    rec.replay(TransformPen(pen, matrix))
    return pen.glyph()


def copy_fitted(sources, key, cp, box=BOX):
    """The source glyph scaled to fill `box` and centred in it."""
    rec, (x0, y0, x1, y1), _ = recorded(sources, key, cp)
    bx0, by0, bx1, by1 = box
    k = min((bx1 - bx0) / (x1 - x0), (by1 - by0) / (y1 - y0))
    dx = (bx0 + bx1) / 2 - k * (x0 + x1) / 2
    dy = (by0 + by1) / 2 - k * (y0 + y1) / 2
    return transformed(rec, (k, 0, 0, k, dx, dy))


def copy_centred(sources, key, cp, centre_x):
    """The source glyph moved so that its ink is centred on centre_x."""
    rec, (x0, _, x1, _), _ = recorded(sources, key, cp)
    return transformed(rec, (1, 0, 0, 1, round(centre_x - (x0 + x1) / 2), 0))


def copy_as_is(sources, key, cp):
    rec, _, width = recorded(sources, key, cp)
    return transformed(rec, (1, 0, 0, 1, 0, 0)), width


# --- drawing: contours are lists of (x, y, on_curve); orientation is fixed up
# so that filled contours run clockwise and holes counter-clockwise.

def _area(points):
    return sum(x0 * y1 - x1 * y0 for (x0, y0, _), (x1, y1, _) in
               zip(points, points[1:] + points[:1])) / 2


def oriented(points, hole=False):
    clockwise = _area(points) < 0
    return points if clockwise != hole else points[::-1]


def poly(*xy):
    return [(x, y, True) for x, y in xy]


def rect(x0, y0, x1, y1):
    return poly((x0, y0), (x0, y1), (x1, y1), (x1, y0))


def ellipse(cx, cy, rx, ry):
    """Eight off-curve points: a close quadratic ellipse."""
    k = 1 / math.cos(math.pi / 8)
    return [(cx + rx * k * math.cos(a), cy + ry * k * math.sin(a), False)
            for a in (i * math.pi / 4 + math.pi / 8 for i in range(8))]


def stroke(x0, y0, x1, y1, width):
    """A straight stroke of the given width between two points."""
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
    return poly((x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny))


def mirrored(points, axis=ADVANCE / 2):
    return [(2 * axis - x, y, on) for x, y, on in points]


def glyph_of(filled, holes=()):
    pen = TTGlyphPen(None)
    for contour, hole in [(c, False) for c in filled] + [(c, True) for c in holes]:
        pts = oriented(contour, hole)
        # Start at an on-curve point where there is one (all-off-curve contours are legal).
        start = next((i for i, p in enumerate(pts) if p[2]), None)
        if start is None:
            pen.qCurveTo(*[(round(x), round(y)) for x, y, _ in pts], None)
            pen.closePath()
            continue
        pts = pts[start:] + pts[:start]
        pen.moveTo((round(pts[0][0]), round(pts[0][1])))
        pending = []
        for x, y, on in pts[1:] + pts[:1]:
            if on:
                if pending:
                    pen.qCurveTo(*pending, (round(x), round(y)))
                    pending = []
                else:
                    pen.lineTo((round(x), round(y)))
            else:
                pending.append((round(x), round(y)))
        pen.closePath()
    return pen.glyph()


def frame(x0, y0, x1, y1, t):
    return [rect(x0, y0, x1, y1)], [rect(x0 + t, y0 + t, x1 - t, y1 - t)]


def horizontal_joiner():
    f1, h1 = frame(120, 230, 400, 510, 50)
    f2, h2 = frame(600, 230, 880, 510, 50)
    return glyph_of(f1 + f2 + [rect(390, 350, 610, 390)], h1 + h2)


def tag_outline():
    """A luggage tag standing on its point, the hole near the point."""
    outer = poly((120, 860), (880, 860), (880, 300), (500, -90), (120, 300))
    inner = poly((170, 810), (830, 810), (830, 320), (500, -20), (170, 320))
    return glyph_of([outer, ellipse(500, 110, 60, 60)], [inner, ellipse(500, 110, 30, 30)])


def enclosure(walled, end):
    """Left (or, for an end, right) half of a cartouche; walled: a fortress wall."""
    t = 50
    if walled:
        filled = [poly((950, 840), (260, 840), (260, -110), (950, -110), (950, -110 + t),
                       (260 + t, -110 + t), (260 + t, 840 - t), (950, 840 - t))]
        filled += [rect(150, y, 270, y + 110) for y in (690, 420, 150, -110)]
    else:
        filled = [[(950, 840, True), (560, 840, True), (160, 840, False), (160, 365, True),
                   (160, -110, False), (560, -110, True), (950, -110, True),
                   (950, -110 + t, True), (560, -110 + t, True), (160 + t, -110 + t, False),
                   (160 + t, 365, True), (160 + t, 840 - t, False), (560, 840 - t, True),
                   (950, 840 - t, True)]]
    if end:
        filled = [mirrored(c) for c in filled]
    return glyph_of(filled)


def duplicate_categories():
    back, back_hole = frame(100, 240, 660, 800, 55)
    front, front_hole = frame(340, -40, 900, 520, 55)
    return glyph_of(back + front, back_hole + front_hole)


def virama():
    return glyph_of([stroke(70, 90, -70, -90, 70)])


def hebrew_mark(cx, which):
    """U+05C8: sheva with a meteg beside it; U+05C9: a dagesh inside a ring."""
    if which == 0x05C8:
        return glyph_of([ellipse(cx + 40, -110, 42, 42), ellipse(cx + 40, -250, 42, 42),
                         rect(cx - 95, -300, cx - 55, -80)])
    return glyph_of([ellipse(cx, 290, 95, 95), ellipse(cx, 290, 38, 38)],
                    [ellipse(cx, 290, 65, 65)])


def notdef():
    f, h = frame(100, 0, 600, 700, 50)
    return glyph_of(f, h)


def make():
    sources = Sources()
    glyphs = {".notdef": (notdef(), 700), "space": (glyph_of([]), 500)}
    cmap = {0x20: "space"}
    circle, circle_width = copy_as_is(sources, "serif", 0x25CC)
    glyphs["uni25CC"] = (circle, circle_width)
    cmap[0x25CC] = "uni25CC"
    drawn = {
        0xE008: horizontal_joiner,
        0xE009: tag_outline,
        0xE00B: lambda: enclosure(False, False),
        0xE00C: lambda: enclosure(False, True),
        0xE00D: lambda: enclosure(True, False),
        0xE00E: lambda: enclosure(True, True),
        0xE00F: duplicate_categories,
    }
    marks = {
        0xE011: virama,
        0xE013: lambda: hebrew_mark(-circle_width / 2, 0x05C8),
        0xE014: lambda: hebrew_mark(-circle_width / 2, 0x05C9),
    }
    for cp in range(0xE002, 0xE015):
        name = f"uni{cp:04X}"
        if cp in COPIED:
            glyphs[name] = (copy_fitted(sources, *COPIED[cp]), ADVANCE)
        elif cp in drawn:
            glyphs[name] = (drawn[cp](), ADVANCE)
        else:
            glyphs[name] = (marks[cp](), 0)
        cmap[cp] = name

    for cp in (0x0307, 0x0308):
        name = f"uni{cp:04X}"
        glyphs[name] = (copy_centred(sources, "serif", cp, -circle_width / 2), 0)
        cmap[cp] = name

    order = list(glyphs)
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf({n: g for n, (g, _) in glyphs.items()})
    glyf = fb.font["glyf"]
    metrics = {}
    for n, (_, width) in glyphs.items():
        g = glyf[n]
        g.recalcBounds(glyf)
        metrics[n] = (width, getattr(g, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    fb.setupNameTable({"familyName": "Glyphary Funky", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=-DESCENT, fsType=0,
                achVendID="GLPH", ulUnicodeRange1=1, ulUnicodeRange2=1 << 28)
    fb.setupPost()
    fb.setupMaxp()
    return fb.font
