"""Checks of the generators' toolkit that the generated tables cannot show."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import gentools  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(__file__), "..", "fixtures")
UCD = None  # the pinned Unicode data folder, the first argument


class PinnedVersion(unittest.TestCase):
    def test_files_of_another_version_stop(self):
        old = os.path.join(FIXTURES, "ucd_old_version")
        cases = [  # (folder, file, pinned version, expected error or None)
            (UCD, "Blocks.txt", "18.0.0", None),
            (UCD, "emoji/emoji-test.txt", "18.0.0", None),    # "# Version: 18.0"
            (UCD, "NamesList.txt", "18.0.0", None),           # its own title line
            (UCD, "Blocks.txt", "17.0.0", r"Blocks.txt:1: Unicode 18.0.0, the build pins 17.0.0"),
            (UCD, "emoji/emoji-test.txt", "17.0.0", r"emoji-test.txt:8: Unicode 18.0, "),
            # UnicodeData.txt carries no version: the folder's DerivedAge.txt answers for it
            (old, "UnicodeData.txt", "18.0.0", r"DerivedAge.txt:1: Unicode 17.0.0, "),
        ]
        for folder, name, version, error in cases:
            ucd = gentools.Ucd(folder, version)
            if error is None:
                self.assertTrue(ucd.path(name).endswith(name))
            else:
                with self.assertRaisesRegex(gentools.InputError, error, msg=name):
                    ucd.path(name)


class Readers(unittest.TestCase):
    def write(self, name, text):
        path = os.path.join(self.tmp.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def test_unicode_data_ranges(self):
        ok = ("3400;<CJK Ideograph Extension A, First>;Lo;0;L;;;;;N;;;;;\n"
              "4DBF;<CJK Ideograph Extension A, Last>;Lo;0;L;;;;;N;;;;;\n"
              "E000;<Private Use, First>;Co;0;L;;;;;N;;;;;\n"
              "F8FF;<Private Use, Last>;Co;0;L;;;;;N;;;;;\n"
              "F900;CJK COMPATIBILITY IDEOGRAPH-F900;Lo;0;L;8C48;;;;N;;;;;\n")
        self.write("UnicodeData.txt", ok)
        entries = gentools.read_unicode_data(gentools.Ucd(self.tmp.name, None))
        self.assertEqual([(e.line, e.first, e.last, e.name) for e in entries],
                         [(1, 0x3400, 0x4DBF, "<CJK Ideograph Extension A>"),
                          (3, 0xE000, 0xF8FF, "<Private Use>"),
                          (5, 0xF900, 0xF900, "CJK COMPATIBILITY IDEOGRAPH-F900")])
        self.assertEqual(len(gentools.encoded_code_points(entries)), 0x4DC0 - 0x3400 + 1)
        bad = [  # (UnicodeData.txt, expected error)
            ("0041;A;Lu\n", r"UnicodeData.txt:1: expected 15 fields"),
            (ok.split("\n", 1)[1], r"UnicodeData.txt:1: range end without its start"),
            (ok.split("\n", 1)[0] + "\n" + ok.split("\n")[4] + "\n",
             r"UnicodeData.txt:2: range start without its end"),
        ]
        for text, error in bad:
            self.write("UnicodeData.txt", text)
            with self.assertRaisesRegex(gentools.InputError, error):
                gentools.read_unicode_data(gentools.Ucd(self.tmp.name, None))

    def test_curated_table(self):
        cases = [  # (table text, expected error or None)
            ("# comment\na\tb\n1\t2\n\n3\t-\n", None),
            ("a\tc\n1\t2\n", r"t.tsv:1: columns \['a', 'c'\], expected \['a', 'b'\]"),
            ("# only a comment\n", r"t.tsv:0: no column header"),
            ("a\tb\n1\t2\n1\n", r"t.tsv:3: 1 cells, expected 2"),
        ]
        for text, error in cases:
            path = self.write("t.tsv", text)
            if error is None:
                rows = gentools.read_tsv(path, ["a", "b"])
                self.assertEqual([(n, r["a"].text, r["b"].text) for n, r in rows],
                                 [(3, "1", "2"), (5, "3", "-")])
                with self.assertRaisesRegex(gentools.InputError, r"t.tsv:5: column b: no dash"):
                    rows[1][1]["b"].fail("no dash")
            else:
                with self.assertRaisesRegex(gentools.InputError, error):
                    gentools.read_tsv(path, ["a", "b"])

    def test_unihan_tagged_form(self):
        path = self.write("Unikemet.txt",
                          "# U+13000\tkEH_Desc\tcommented out\n"
                          "U+13000\tkEH_Desc\tMan, seated # not a comment \n"
                          "\n"
                          "U+13001\tkEH_Core\t\n")
        self.assertEqual(list(gentools.unihan_fields(path)),
                         [(2, 0x13000, "kEH_Desc", "Man, seated # not a comment"),
                          (4, 0x13001, "kEH_Core", "")])
        bad = [  # (line, expected error)
            ("13000\tkEH_Desc\tx\n", r"Unikemet.txt:1: expected 'U\+code<TAB>tag<TAB>value'"),
            ("U+13000\tkEH_Desc\n", r"Unikemet.txt:1: expected"),
            ("U+13000\t\tx\n", r"Unikemet.txt:1: expected"),
            ("U+1300G\tkEH_Desc\tx\n", r"Unikemet.txt:1: "),
        ]
        for text, error in bad:
            path = self.write("Unikemet.txt", text)
            with self.assertRaisesRegex(gentools.InputError, error, msg=text):
                list(gentools.unihan_fields(path))


class Output(unittest.TestCase):
    def test_u8_literals(self):
        cases = [  # (text, C++ literal)
            ("Latin", 'u8"Latin"'),
            ('a "b" \\', 'u8"a \\"b\\" \\\\"'),
            ("??=", 'u8"\\077\\077="'),                        # no trigraph
            ("\u00e91", 'u8"\\303\\2511"'),                     # the digit after stays a digit
            ("\n", 'u8"\\012"'),
        ]
        for text, literal in cases:
            self.assertEqual(gentools.u8_literal(text), literal, repr(text))
        with self.assertRaises(ValueError):
            gentools.char_literal("\u00e9")

    def test_write_if_changed(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "sub", "out.cpp")
            self.assertTrue(gentools.write_if_changed(path, "a\n"))
            os.utime(path, (1, 1))
            self.assertFalse(gentools.write_if_changed(path, "a\n"))
            self.assertEqual(os.stat(path).st_mtime, 1)   # untouched: the build sees no change
            self.assertTrue(gentools.write_if_changed(path, b"b"))
            with open(path, "rb") as f:
                self.assertEqual(f.read(), b"b")
            self.assertEqual(os.listdir(os.path.dirname(path)), ["out.cpp"])  # no leftovers


if __name__ == "__main__":
    UCD = sys.argv.pop(1)
    unittest.main()
