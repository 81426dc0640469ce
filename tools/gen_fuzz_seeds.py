"""Makes seeds of the fuzz targets from the staged program files (run by hand; the seeds are
committed under tests/fuzz/<target>/corpus/).

    gen_fuzz_seeds.py --fonts BUILD/Fonts --out tests/fuzz

font/corpus/sub_*.ttf, *.otf
    real program fonts cut to a few characters with fontTools' subsetter, a few KB each, so
    that the reader meets real character maps (formats 4, 12, 14 and the others the subsetter
    keeps), hinting programs and CFF outlines; layout tables are dropped to keep them small
emoji_zip/corpus/*.zip, emoji_svg/corpus/*.svg
    a few real pictures of emoji.zip (a single emoji, a skin-toned base, a kiss of two skin-toned people): each as
    an SVG body, and together as a small archive in the archive's own layout (tape.bin, then
    the block 0.bin), compressed and stored
"""

import argparse
import io
import os
import struct
import sys
import zipfile

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

# (file, characters kept, why)
FONTS = [
    ("DejaVuSerif.ttf", "AB\u00E9\u2460\U0001D400", "formats 4, 6 and 12; hinted"),
    ("BabelStoneHanExtra.ttf", "A\u4E00\U00020000", "formats 0, 4 and 12; hinted"),
    ("GlypharyHan.ttf", "\u4E00\u8FBB\U00020000", "variation sequences (format 14); hinted"),
    ("PadaukBook-Regular.ttf", "\u1000\u1001\u103A", "format 14 without format 12"),
    ("MezenetsUnicode.otf", "\u0410\U0001D000", "CFF outlines"),
    ("ScheherazadeNew-Regular.ttf", "A\u0627\u0628", "format 6; hinted"),
]

EMOJI = ["1f600.svg", "1f466.svg", "1f48f.svg"]


def cut_font(path, text):
    options = subset.Options()
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "DSIG", "kern"]
    options.drop_tables += ["Silf", "Glat", "Gloc", "Feat", "Sill"]  # Graphite
    options.notdef_outline = True
    options.prune_unicode_ranges = False  # some fonts set bits the library does not know
    font = TTFont(path)
    subsetter = subset.Subsetter(options)
    unicodes = [ord(c) for c in text]
    # Variation sequences of the kept characters stay with them
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    # The subsetter writes only formats 4, 12 and 14: the old byte-table formats of the
    # original come back over the glyphs that stayed
    kept = set(font.getGlyphOrder())
    for table in TTFont(path)["cmap"].tables:
        if table.format in (0, 6):
            old = CmapSubtable.newSubtable(table.format)
            old.platformID, old.platEncID, old.language = (
                table.platformID, table.platEncID, table.language)
            old.cmap = {code: glyph for code, glyph in table.cmap.items() if glyph in kept}
            font["cmap"].tables.append(old)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def read_tape(data):
    (count,) = struct.unpack_from("<I", data, 0)
    pos = 4
    tape = {}
    for _ in range(count):
        subtape, offset, length, name_length = struct.unpack_from("<HIIH", data, pos)
        pos += 12
        name = data[pos : pos + name_length].decode()
        pos += name_length
        tape[name] = (subtape, offset, length)
    return tape


def emoji_bodies(archive_path):
    with zipfile.ZipFile(archive_path) as z:
        tape = read_tape(z.read("tape.bin"))
        blocks = {}
        bodies = []
        for name in EMOJI:
            subtape, offset, length = tape[name]
            if subtape not in blocks:
                blocks[subtape] = z.read("%u.bin" % subtape)
            bodies.append((name, blocks[subtape][offset : offset + length]))
    return bodies


def small_archive(bodies, method):
    tape = struct.pack("<I", len(bodies))
    block = b""
    for name, body in bodies:
        tape += struct.pack("<HIIH", 0, len(block), len(body), len(name)) + name.encode()
        block += body
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, data in (("tape.bin", tape), ("0.bin", block)):
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = method
            z.writestr(info, data)
    return out.getvalue()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print("%s: %d bytes" % (path, len(data)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fonts", required=True, help="the staged Fonts/ folder")
    parser.add_argument("--out", required=True, help="tests/fuzz")
    args = parser.parse_args()

    for file, text, _ in FONTS:
        stem, ext = os.path.splitext(file)
        data = cut_font(os.path.join(args.fonts, file), text)
        write(os.path.join(args.out, "font", "corpus", "sub_" + stem + ext), data)

    bodies = emoji_bodies(os.path.join(args.fonts, "emoji.zip"))
    for name, body in bodies:
        write(os.path.join(args.out, "emoji_svg", "corpus", name), body)
    write(os.path.join(args.out, "emoji_zip", "corpus", "deflated.zip"),
          small_archive(bodies, zipfile.ZIP_DEFLATED))
    write(os.path.join(args.out, "emoji_zip", "corpus", "stored.zip"),
          small_archive(bodies, zipfile.ZIP_STORED))
    return 0


if __name__ == "__main__":
    sys.exit(main())
