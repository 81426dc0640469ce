"""Checks of the Fonts/ stager: map validation, incremental staging, the staged-or-absent check."""

import contextlib
import filecmp
import io
import os
import subprocess
import sys
import tempfile
import time
import types
import unittest
import unittest.mock

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import gen_fonts as g  # noqa: E402

HEADER = "name\tpackage\tfile\ttransform\n"


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class MapRows(unittest.TestCase):
    def test_bad_rows_stop_with_file_and_line(self):
        cases = [  # (rows after the header, line: message)
            ("A.ttf\tfonts-x\t/a.ttf", "3: 3 cells, expected 4"),
            ("A.woff2\tfonts-x\t/a.ttf\tcopy", "3: bad font file name"),
            ("A.ttf\tfonts-x\t/a.ttf\tsubset", "3: unknown transform"),
            ("A.ttf\t-\t-\tcopy", "3: transform copy needs package and file"),
            ("A.ttf\tfonts-x\t/a.ttf\tabsent", "3: transform absent takes no package and file"),
            ("A.ttf\tfonts-x\tfiles/a.woff\twoff", "3: woff inputs come from an npm package NAME@VERSION"),
            ("A.ttf\tfonts-x\ta.ttf\tcopy", "3: a Debian input is an absolute path"),
            ("A.ttf\t-\t-\tabsent\nA.ttf\tfonts-x\t/a.ttf\tcopy", "4: A.ttf listed twice"),
            ("A.ttf\tfonts-x\t/a.ttf\tcopy\nA.ttf\tfonts-x\t/b.ttf\tmerge", "4: A.ttf listed twice"),
            ("A.ttf\t-\t-\tabsent\nA.ttf\tfonts-x\t/b.ttf\tfill:0041", "4: A.ttf listed twice"),
            ("A.ttf\tfonts-x\t/a.ttf\tfill", "3: transform fill needs argument"),
            ("A.ttf\tfonts-x\t/a.ttf\tcopy:x", "3: transform copy takes no argument"),
            ("A.ttf\tfonts-x\t/a.ttf\tfill:41-5A", "3: bad code point ranges"),
            ("A.ttf\tfonts-x\t/a.ttf\tcopy\nA.ttf\t-\t-\tgsub:thaa,Taml", "4: bad OpenType script tags"),
            ("A.ttf\t-\t-\tgsub:thaa", "3: a gsub row follows the rows of the font it changes"),
            ("A.ttf\tfonts-x\t/a.ttf\tcopy\nA.ttf\tfonts-x\t/b.ttf\tgsub:thaa",
             "4: transform gsub takes no package and file"),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "map.tsv")
            for row, message in cases:
                write(path, "# comment\n" + HEADER + row + "\n")
                with self.assertRaises(g.gentools.InputError, msg=row) as err:
                    g.read_map(path)
                self.assertIn("map.tsv:" + message, str(err.exception))

    def test_merge_rows_group_and_npm_tarball_names(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "map.tsv")
            write(path, HEADER + "M.ttf\tfonts-x\t/a.ttf\tmerge\nM.ttf\tfonts-x\t/b.ttf\tmerge\n"
                  "K.ttf\t@fontsource/noto-sans-kawi@5.3.0\tfiles/k.woff\twoff\n")
            groups = g.read_map(path)
        self.assertEqual([r.file for r in groups["M.ttf"]], ["/a.ttf", "/b.ttf"])
        self.assertEqual(g.npm_tarball("/dl", groups["K.ttf"][0].package),
                         "/dl/npm/fontsource-noto-sans-kawi-5.3.0.tgz")


class Transforms(unittest.TestCase):
    """The transforms that change a font, on small fonts made here."""

    @staticmethod
    def font(path, cmap, cubic=False, upm=1000):
        from fontTools.fontBuilder import FontBuilder
        from fontTools.pens.t2CharStringPen import T2CharStringPen
        from fontTools.pens.ttGlyphPen import TTGlyphPen
        names = [".notdef"] + [f"g{cp:X}" for cp in cmap]
        fb = FontBuilder(upm, isTTF=not cubic)
        fb.setupGlyphOrder(names)
        fb.setupCharacterMap({cp: f"g{cp:X}" for cp in cmap})

        def draw(pen, size):
            pen.moveTo((0, 0))
            pen.lineTo((0, size))
            pen.lineTo((size, size))
            pen.lineTo((size, 0))
            pen.closePath()

        if cubic:
            glyphs = {}
            for n in names:
                pen = T2CharStringPen(upm // 2, None)
                draw(pen, upm // 2)
                glyphs[n] = pen.getCharString()
            fb.setupCFF("T", {}, glyphs, {})
        else:
            glyphs = {}
            for n in names:
                pen = TTGlyphPen(None)
                draw(pen, upm // 2)
                glyphs[n] = pen.glyph()
            fb.setupGlyf(glyphs)
        fb.setupHorizontalMetrics({n: (upm // 2, 0) for n in names})
        fb.setupHorizontalHeader(ascent=upm, descent=0)
        fb.setupNameTable({"familyName": "T", "styleName": "Regular"})
        fb.setupOS2()
        fb.setupPost()
        fb.save(path)

    def test_fill_adds_what_the_font_lacks_in_range_at_its_em(self):
        from fontTools.ttLib import TTFont
        with tempfile.TemporaryDirectory() as tmp:
            base, source = os.path.join(tmp, "base.ttf"), os.path.join(tmp, "src.otf")
            self.font(base, [0x41, 0x42])
            # PostScript outlines at another em, one of them beyond the BMP
            self.font(source, [0x42, 0x43, 0x44, 0x1F40D], cubic=True, upm=64)
            font = TTFont(base)
            added = g.fill(font, source, g.parse_ranges("42-43,1F40D"))
            self.assertEqual(added, [0x43, 0x1F40D])
            out = os.path.join(tmp, "out.ttf")
            font.save(out)
            font = TTFont(out)
            cmap = font.getBestCmap()
            self.assertEqual(sorted(cmap), [0x41, 0x42, 0x43, 0x1F40D])
            self.assertEqual(cmap[0x42], "g42")  # the font's own glyph stays
            glyph = font["glyf"][cmap[0x1F40D]]
            self.assertEqual((glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax), (0, 0, 500, 500))
            self.assertEqual(font["hmtx"][cmap[0x43]], (500, 0))

    def test_gsub_names_the_script_once(self):
        from fontTools.ttLib import TTFont
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "a.ttf")
            self.font(path, [0x0780])
            font = TTFont(path)
            g.add_gsub_script(font, "thaa")
            g.add_gsub_script(font, "thaa")
            font.save(path)
            records = TTFont(path)["GSUB"].table.ScriptList.ScriptRecord
        self.assertEqual([r.ScriptTag for r in records], ["thaa"])


class Staging(unittest.TestCase):
    def run_tool(self, fn, **kw):
        args = dict(download_dir="/nonexistent", state=None, depfile=None, stamp=None,
                    table_src=None)
        args = types.SimpleNamespace(**{**args, **kw})
        err = io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            rc = fn(args)
        return rc, err.getvalue()

    def test_rebuild_redoes_only_changed_inputs_and_drops_removed_rows(self):
        with tempfile.TemporaryDirectory() as tmp:
            src_a, src_b = os.path.join(tmp, "a.ttf"), os.path.join(tmp, "b.ttf")
            write(src_a, "A1")
            write(src_b, "B1")
            out = os.path.join(tmp, "Fonts")
            path = os.path.join(tmp, "map.tsv")
            write(path, HEADER + f"A.ttf\tfonts-x\t{src_a}\tcopy\nB.ttf\tfonts-x\t{src_b}\tcopy\n")
            self.assertEqual(self.run_tool(g.stage, map=path, out=out), (0, ""))
            staged_b = os.stat(os.path.join(out, "B.ttf")).st_mtime_ns

            time.sleep(0.01)
            write(src_a, "A2")
            self.assertEqual(self.run_tool(g.stage, map=path, out=out)[0], 0)
            with open(os.path.join(out, "A.ttf")) as f:
                self.assertEqual(f.read(), "A2")
            self.assertEqual(os.stat(os.path.join(out, "B.ttf")).st_mtime_ns, staged_b)

            # A row turned absent: its old copy goes; a file staged by someone else stays.
            write(os.path.join(out, "emoji.zip"), "")
            write(path, HEADER + f"A.ttf\tfonts-x\t{src_a}\tcopy\nB.ttf\t-\t-\tabsent\n")
            self.assertEqual(self.run_tool(g.stage, map=path, out=out)[0], 0)
            self.assertEqual(sorted(os.listdir(out)), [".staged.json", "A.ttf", "emoji.zip"])
            self.assertEqual(self.run_tool(g.check, map=path, out=out)[0], 0)

    def test_missing_input_names_the_package_to_install(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "map.tsv")
            write(path, HEADER + "A.ttf\tfonts-x\t/nonexistent/a.ttf\tcopy\n"
                  "K.ttf\t@fontsource/k@5.3.0\tfiles/k.woff\twoff\n")
            rc, err = self.run_tool(g.stage, map=path, out=os.path.join(tmp, "Fonts"))
        self.assertEqual(rc, 1)
        self.assertIn("map.tsv:2: A.ttf: input /nonexistent/a.ttf is missing; "
                      "install the Debian package fonts-x", err)
        self.assertIn("K.ttf: input /nonexistent/npm/fontsource-k-5.3.0.tgz is missing; "
                      "run tools/setup.sh", err)

    def test_check_finds_unstaged_absent_present_and_unmapped_table_names(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "Fonts")
            os.makedirs(out)
            write(os.path.join(out, "Gone.ttf"), "x")
            src = os.path.join(tmp, "uc")
            os.makedirs(src)
            write(os.path.join(src, "UcFonts.cpp"),
                  'Font{ "Staged.ttf" }, Font{ "Gone.ttf" }, Font{ "New.otf" }, Font{ "Arial" }\n')
            path = os.path.join(tmp, "map.tsv")
            write(path, HEADER + "Staged.ttf\tfonts-x\t/s.ttf\tcopy\nGone.ttf\t-\t-\tabsent\n")
            rc, err = self.run_tool(g.check, map=path, out=out, table_src=[src])
        self.assertEqual(rc, 1)
        lines = err.splitlines()
        self.assertEqual(len(lines), 3, err)
        self.assertIn("Staged.ttf: not staged", lines[0])
        self.assertIn("Gone.ttf: listed absent but found", lines[1])
        self.assertTrue(lines[2].endswith("UcFonts.cpp:1: New.otf is neither staged nor listed absent"))


class Reproducible(unittest.TestCase):
    """Two stagings of the same inputs give the same bytes. Plain copies aside, every kind of
    file the real map builds is staged (the one with the smallest inputs of each kind): copies
    changed by gsub or fill rows, woff files with and without fill rows, the merge, the funky
    font and a file filled from nothing. The whole map takes about a minute per staging."""

    DOWNLOAD_DIR = os.environ.get("GLYPHARY_DOWNLOAD_DIR", "/var/cache/glyphary")

    @classmethod
    def setUpClass(cls):
        groups = g.read_map(g.DEFAULT_MAP)
        smallest = {}
        for name, rows in groups.items():
            kind = (rows[0].transform, tuple(sorted({r.transform for r in rows[1:]} - {"merge"})))
            if kind[0] == "absent":
                continue
            paths = g.input_paths(rows, cls.DOWNLOAD_DIR)
            if not all(os.path.isfile(p) for p in paths):
                continue
            size = sum(os.path.getsize(p) for p in paths)
            if kind not in smallest or size < smallest[kind][0]:
                smallest[kind] = (size, name)
        cls.names = sorted(name for _, name in smallest.values())
        cls.groups = groups

    def stage(self, tmp, folder, env):
        map_path = os.path.join(tmp, "map.tsv")
        if not os.path.exists(map_path):
            lines = [HEADER]
            for name in self.names:
                lines += [f"{r.name}\t{r.package}\t{r.file}\t{r.spec}\n" for r in self.groups[name]]
            write(map_path, "".join(lines))
        out = os.path.join(tmp, folder)
        subprocess.run([sys.executable, os.path.join(g.HERE, "gen_fonts.py"), "--map", map_path,
                        "--out", out, "--download-dir", self.DOWNLOAD_DIR,
                        "--state", os.path.join(tmp, folder + ".json")],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        return out

    def test_two_stagings_are_byte_identical(self):
        kinds = {self.groups[n][0].transform for n in self.names}
        if not {"copy", "woff", "merge", "funky", "fill"} <= kinds:
            self.skipTest(f"inputs missing (tools/setup.sh); staged kinds: {sorted(kinds)}")
        from fontTools.ttLib import TTFont
        env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
        with tempfile.TemporaryDirectory() as tmp:
            # Another second on the clock, and another order of Python's sets
            start = time.monotonic()
            first = self.stage(tmp, "one", {**env, "PYTHONHASHSEED": "1"})
            time.sleep(max(0.0, 1.1 - (time.monotonic() - start)))
            second = self.stage(tmp, "two", {**env, "PYTHONHASHSEED": "2"})
            match, mismatch, errors = filecmp.cmpfiles(first, second, self.names, shallow=False)
            self.assertEqual((mismatch, errors), ([], []), f"staged: {self.names}")

            for name in self.names:
                rows = self.groups[name]
                with TTFont(os.path.join(first, name), lazy=True) as font:
                    modified = font["head"].modified
                if g.is_sourceless(rows):
                    from fontTools.misc.timeTools import timestampSinceEpoch
                    self.assertEqual(modified, timestampSinceEpoch(g.FIXED_DATE), name)
                elif rows[0].transform != "woff":
                    with TTFont(rows[0].file, lazy=True) as source:
                        self.assertEqual(modified, source["head"].modified, name)

    def test_source_date_epoch_dates_fonts_made_from_nothing(self):
        from fontTools.ttLib import TTFont
        from fontTools.misc.timeTools import timestampSinceEpoch
        fill_only = [n for n in self.names if self.groups[n][0].transform == "fill"]
        if not fill_only:
            self.skipTest("inputs missing (tools/setup.sh)")
        with tempfile.TemporaryDirectory() as tmp, \
                unittest.mock.patch.dict(os.environ, {"SOURCE_DATE_EPOCH": "1600000000"}):
            dest = os.path.join(tmp, fill_only[0])
            g.build(fill_only[0], self.groups[fill_only[0]], self.DOWNLOAD_DIR, dest)
            with TTFont(dest, lazy=True) as font:
                self.assertEqual(font["head"].modified, timestampSinceEpoch(1600000000))
                self.assertEqual(font["head"].created, timestampSinceEpoch(1600000000))


class RealMap(unittest.TestCase):
    def test_every_input_is_installed_by_the_setup_script(self):
        with open(os.path.join(g.HERE, "setup.sh"), encoding="utf-8") as f:
            setup = f.read()
        for name, rows in g.read_map(g.DEFAULT_MAP).items():
            for row in rows:
                if row.package != "-":
                    self.assertTrue(row.package in setup, f"{name}: {row.package} not in tools/setup.sh")


if __name__ == "__main__":
    unittest.main()
