"""Checks of the icon generator: the geometry the icon engines assume of each picture."""

import os
import re
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import gen_icons as g  # noqa: E402


def box(x0, y0, x1, y1):
    """A rectangle outline in em units, y upwards."""
    return [("moveTo", ((x0, y0),)), ("lineTo", ((x1, y0),)), ("lineTo", ((x1, y1),)),
            ("lineTo", ((x0, y1),)), ("closePath", ())]


def view_box(svg):
    return [float(v) for v in re.search(r'viewBox="([^"]+)"', svg).group(1).split()]


def path_xs(svg):
    d = re.search(r' d="([^"]+)"', svg).group(1)
    return [float(v) for v in re.findall(r"[ML](-?[\d.]+)", d)]


class Pictures(unittest.TestCase):
    # A stem 0.1 em wide at x = 0.13 em, 0.7 em tall
    stem = g.Outline(box(0.13, 0.0, 0.23, 0.7), 0.36, "test")

    def test_tall_is_14_units_with_the_stem_on_a_whole_unit(self):
        svg, (stem, _) = g.tall_picture(self.stem, (0, 0, 0, 0))
        x, y, w, h = view_box(svg)
        self.assertEqual((x, y, h), (0, 0, 14))
        self.assertEqual(min(path_xs(svg)), stem)
        self.assertGreaterEqual(w, 2.0)
        # The table's hint wins when it lies within one unit to the right
        svg, (stem, _) = g.tall_picture(self.stem, (1, 0, 0, 0))
        self.assertEqual((stem, min(path_xs(svg))), (1, 1))

    def test_square_fits_and_snaps(self):
        svg, (hx, hy) = g.square_picture(self.stem, g.SCRIPT_BOX, (0, 0, 0, 0))
        self.assertEqual(view_box(svg), [0, 0, 16, 16])
        xs = path_xs(svg)
        self.assertEqual(min(xs), hx)  # the stem's left edge on a whole sixteenth
        self.assertTrue(all(1 <= v <= 15 for v in xs))
        svg, (hx, _) = g.square_picture(self.stem, g.SCRIPT_BOX, (hx + 1, 0, 0, 0))
        self.assertEqual(min(path_xs(svg)), hx)

    def test_placeholder_colours_as_the_engines_replace_them(self):
        svg, _ = g.square_picture(self.stem, g.SCRIPT_BOX, (0, 0, 0, 0))
        for text in (svg, g.placeholder(16, 16), g.tall_picture(self.stem, (0,) * 4)[0]):
            self.assertEqual(set(re.findall(r"#[0-9A-Fa-f]{6}", text)), {"#c01c28"})
        self.assertEqual(g.HOLE, "#f9f06b")


class Helpers(unittest.TestCase):
    def test_snap(self):
        cases = [  # (value, table hint, shift, unit)
            (4.3, 0, -0.3, 4), (4.6, 0, 0.4, 5), (4.6, 4, -0.6, 4), (4.6, 7, 0.4, 5)]
        for value, hint, shift, unit in cases:
            d, u = g.snap(value, hint)
            self.assertAlmostEqual(d, shift)
            self.assertEqual(u, unit)

    def test_font_preference(self):
        names = ["/f/unifont_upper.otf", "/f/NotoSans-Bold.ttf", "/f/DejaVuSans.ttf",
                 "/f/NotoSansAdlam-Regular.ttf", "/f/NotoSans-Regular.ttf"]
        self.assertEqual([os.path.basename(n) for n in sorted(names, key=g.font_rank)],
                         ["NotoSans-Regular.ttf", "NotoSansAdlam-Regular.ttf",
                          "DejaVuSans.ttf", "unifont_upper.otf", "NotoSans-Bold.ttf"])

    def test_installed_face_is_the_upright_regular_one(self):
        listing = "\n".join([
            "Caladea\t200\t0\t100\t0\t/f/Caladea-Bold.ttf",
            "Caladea\t80\t100\t100\t0\t/f/Caladea-Italic.ttf",
            "Caladea\t80\t0\t100\t0\t/f/Caladea-Regular.ttf",
            "Noto Sans,Noto Sans Condensed\t80\t0\t75\t0\t/f/NotoSans-Condensed.ttf",
            "Noto Sans\t[0 210]\t0\t[62.5 100]\t0\t/f/NotoSans[wdth,wght].ttf",
            "Noto Serif CJK SC,Noto Serif CJK\t80\t0\t100\t2\t/f/NotoSerifCJK.ttc",
            "broken line"])
        faces = g.installed_faces(listing)
        self.assertEqual(faces["Caladea"], ("/f/Caladea-Regular.ttf", 0))
        self.assertEqual(faces["Noto Sans"], ("/f/NotoSans[wdth,wght].ttf", 0))
        self.assertEqual(faces["Noto Sans Condensed"], ("/f/NotoSans-Condensed.ttf", 0))
        self.assertEqual(faces["Noto Serif CJK SC"], ("/f/NotoSerifCJK.ttc", 2))

    def test_family_map_is_the_programs(self):
        m = g.sys_family_map()
        self.assertEqual(m["Cambria"], "Caladea")
        # A list written over two lines of adjacent literals
        self.assertTrue(m["Segoe UI Historic"].startswith("Noto Sans Brahmi,"))
        self.assertTrue(m["Segoe UI Historic"].endswith(",Unifont"))
        # A staged file in place of families
        self.assertEqual(m["MV Boli"], "NotoSansThaana-Regular.ttf")

    def test_png(self):
        data = g.pixel_art(["#.", ".#", "##"], {"#": (0, 0, 0, 255), ".": g.CLEAR})
        self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", data[16:24])
        self.assertEqual((width, height), (2, 3))
        idat = data.index(b"IDAT")
        size = struct.unpack(">I", data[idat - 4:idat])[0]
        raw = zlib.decompress(data[idat + 4:idat + 4 + size])
        self.assertEqual(len(raw), 3 * (1 + 2 * 4))
        self.assertEqual(raw[1:9], bytes((0, 0, 0, 255, 0, 0, 0, 0)))


if __name__ == "__main__":
    unittest.main()
