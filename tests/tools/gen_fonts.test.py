"""Checks of the Fonts/ stager: map validation, incremental staging, the staged-or-absent check."""

import contextlib
import io
import os
import sys
import tempfile
import time
import types
import unittest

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
