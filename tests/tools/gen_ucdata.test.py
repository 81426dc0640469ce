"""Checks of the character database generator that the C++ tables cannot show."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import gen_ucdata  # noqa: E402
import gentools  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(__file__), "..", "fixtures")


class TextPool(unittest.TestCase):
    def test_length_bytes(self):
        cases = [  # (text length, expected length bytes)
            (0, bytes([0])),
            (159, bytes([159])),
            (160, bytes([160, 160])),
            (300, bytes([161, 44])),
            (gen_ucdata.MAX_TEXT, bytes([255, 255])),
        ]
        for n, expected in cases:
            lst = gen_ucdata.encode_list([("ALT_NAME", "x" * n)], "test")
            self.assertEqual(lst[0], gen_ucdata.ROLES["ALT_NAME"], n)
            self.assertEqual(lst[1:1 + len(expected)], expected, n)
            self.assertEqual(len(lst), 1 + len(expected) + n + 1, n)

    def test_too_long_text_fails(self):
        with self.assertRaises(gentools.InputError):
            gen_ucdata.encode_list([("ALT_NAME", "x" * (gen_ucdata.MAX_TEXT + 1))], "test")

    def test_main_name_comes_first(self):
        lst = gen_ucdata.encode_list([("HTML", "&a;"), ("MAIN_NAME", "a")], "test")
        self.assertEqual(lst[0], gen_ucdata.ROLES["MAIN_NAME"])


class FailsLoudly(unittest.TestCase):
    def test_unaligned_block(self):
        with self.assertRaisesRegex(gentools.InputError, r"Blocks.txt:3: .*aligned"):
            gentools.read_blocks(gentools.Ucd(os.path.join(FIXTURES, "ucd_bad_blocks"), None))


class Names(unittest.TestCase):
    def test_hangul_syllables(self):
        self.assertEqual(gen_ucdata.hangul_name(0xAC00), "HANGUL SYLLABLE GA")
        self.assertEqual(gen_ucdata.hangul_name(0xD7A3), "HANGUL SYLLABLE HIH")


if __name__ == "__main__":
    unittest.main()
