"""The font table generator refuses inconsistent rows with the file and line."""

import os
import shutil
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(__file__), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import curated  # noqa: E402
import gentools  # noqa: E402
import gen_fonttable  # noqa: E402

CURATED = os.path.join(TOOLS, "curated")
VERSIONS = [v["name"] for v in curated.load_versions(os.path.join(CURATED, "versions.tsv"))]


def edited(row, column, value):
    """A copy of the curated folder's fonttable.tsv with one cell changed."""
    d = tempfile.mkdtemp()
    with open(os.path.join(CURATED, "fonttable.tsv"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        cells = line.split("\t")
        if cells[0] == str(row):
            cells[gen_fonttable.COLUMNS.index(column)] = value
            lines[i] = "\t".join(cells)
            no = i + 1
    with open(os.path.join(d, "fonttable.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return d, no


class FontTable(unittest.TestCase):
    def test_curated_table_loads(self):
        rows = gen_fonttable.load_fonts(CURATED, VERSIONS)
        self.assertEqual(len(rows), 252)
        scripts, blocks = gen_fonttable.chain_starts(rows)
        self.assertEqual((scripts["Latn"], scripts["Hani"], blocks[0x1D100]), (0, 72, 26))

    def test_bad_rows(self):
        cases = [
            (9, "flags", "LIGHT", "weight flags differ from row 1"),      # a GlypharyFunky row
            (100, "flags2", "-", "flags2 0x01/0x04 differ from row 57"),
            (18, "probe", "U+3042", "probe differs from row 7"),
            (251, "chain", ">", "the last row continues a chain"),
            (5, "flags", "FALL_TO_NEXT", "unknown flag"),
            (5, "recode", "recodeGreek", "unknown recode function"),
            (5, "qa", "99.0", "unknown version"),
            (5, "starts", "Latn", "start Latn is also on row 0"),
        ]
        for row, column, value, message in cases:
            d, no = edited(row, column, value)
            try:
                with self.assertRaises(gentools.InputError) as e:
                    gen_fonttable.load_fonts(d, VERSIONS)
                self.assertIn(message, str(e.exception))
                if "differ" in message or "unknown" in message:
                    self.assertIn(f"fonttable.tsv:{no}:", str(e.exception))
            finally:
                shutil.rmtree(d)

    def test_named_rows_follow_their_keys(self):
        rows = gen_fonttable.load_fonts(CURATED, VERSIONS)
        named = {name: row for name, row, _ in gen_fonttable.named_rows("t", rows)}
        self.assertEqual((named["FUNKY"], named["MARKS"], named["SUTTON"]), (33, 8, 211))
        # A row put in before them moves the names with their rows
        extra = dict(rows[0], starts=[])
        moved = [extra] + [dict(r, row=r["row"] + 1) for r in rows]
        renamed = {name: row for name, row, _ in gen_fonttable.named_rows("t", moved)}
        self.assertEqual(renamed, {k: v + 1 for k, v in named.items()})
        # A start taken away leaves the name without its row
        rows[33] = dict(rows[33], starts=[s for s in rows[33]["starts"] if s != "U+0300"])
        with self.assertRaisesRegex(gentools.InputError, r"uc::efont::ENCLOSING_MARKS: no row"):
            gen_fonttable.named_rows("t", rows)


if __name__ == "__main__":
    unittest.main()
