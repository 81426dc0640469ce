"""Checks of the library generator that the C++ tables cannot show."""

import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import gen_library as g  # noqa: E402


def node(codes, text=""):
    return g.Node([int(c, 16) for c in codes.split()], text)


class Emoji(unittest.TestCase):
    def test_variants_go_under_their_emoji(self):
        sub = g.Node()
        thumbs, kiss = node("1F44D"), node("1F469 200D 2764 FE0F 200D 1F48B 200D 1F468")
        handshake = node("1F91D")
        sub.children = [thumbs, node("1F44D 1F3FB"), kiss,
                        node("1F469 1F3FB 200D 2764 FE0F 200D 1F48B 200D 1F468 1F3FC"),
                        handshake, node("1F91D 1F3FB"),
                        node("1FAF1 1F3FB 200D 1FAF2 1F3FC")]  # no toneless form: follows 1F91D
        g.nest_skin_tones(sub)
        self.assertEqual(sub.children, [thumbs, kiss, handshake])
        self.assertEqual([len(n.children) for n in sub.children], [1, 1, 2])

    def test_flags(self):
        cases = [  # (codes, name, flags that must be set, flags that must be clear)
            ("1F600", "grinning face", g.LFG_GRAPHIC_EMOJI, g.LFG_SEQ_INDEXED | g.LFG_SEARCHABLE),
            ("2764 FE0F", "red heart", g.LFG_SEQ_INDEXED, g.LFG_SEARCHABLE),
            ("1F44D 1F3FB", "thumbs up", g.LFG_SKIN_OR_COMPONENT | g.LFG_SEQ_INDEXED,
             g.LFG_SEARCHABLE),
            ("1F469 200D 2764 FE0F 200D 1F468", "couple with heart: woman, man",
             g.LFG_COUPLE | g.LFG_SEARCHABLE, g.LFG_MISRENDER_FAMILY),
            ("1F468 1F3FB 200D 1F91D 200D 1F468 1F3FC", "men holding hands", 0, g.LFG_COUPLE),
            ("1F468 200D 1F469 200D 1F467 200D 1F466", "family: man, woman, girl, boy",
             g.LFG_MISRENDER_FAMILY | g.LFG_FAMILY_BOY_GIRL | g.LFG_COUPLE, 0),
            ("1F469 200D 1F469 200D 1F467 200D 1F466", "family: woman, woman, girl, boy",
             g.LFG_FAMILY_BOY_GIRL, g.LFG_COUPLE),
            ("1F468 200D 1F469 200D 1F467", "family: man, woman, girl",
             g.LFG_MISRENDER_FAMILY, g.LFG_FAMILY_BOY_GIRL),
        ]
        for codes, name, must, must_not in cases:
            flags = g.emoji_flags(node(codes).seq, name)
            self.assertEqual(flags & must, must, name)
            self.assertEqual(flags & must_not, 0, name)


    def test_equivalent_zwj(self):
        cases = [  # (single emoji, its ZWJ equivalent or "")
            ("1F46C", "1F468 200D 1F91D 200D 1F468"),
            ("1F46B 1F3FD", "1F469 1F3FD 200D 1F91D 200D 1F468 1F3FD"),
            ("1F48F 1F3FB", "1F9D1 1F3FB 200D 2764 FE0F 200D 1F48B 200D 1F9D1 1F3FB"),
            ("1F46A", "1F468 200D 1F469 200D 1F466"),
            ("1F46A FE0F", ""),
            ("1F600", ""),
        ]
        for codes, expected in cases:
            self.assertEqual(g.equivalent_zwj(node(codes).seq), node(expected).seq, codes)


class FailsLoudly(unittest.TestCase):
    def run_library(self, row):
        with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False) as f:
            f.write("folder\tcodes\tflags\tname\talt\n" + row + "\n")
        try:
            g.read_curated_library(f.name, lambda c: c != 0x378)
        finally:
            os.unlink(f.name)

    def test_library_rows(self):
        cases = [  # (row, message)
            ("Typo/Q\t0041\t\tA\t", "root folders without rows"),  # Typo alone is not enough
            ("Nowhere\t0041\t\t\t", 'unknown folder "Nowhere"'),
            ("Typo\t0041\tx\t\t", 'unknown flag letter "x"'),
            ("Typo\t0378\t\t\t", "U+0378 is not encoded"),
            ("Typo\t00G1\t\t\t", "bad code point list"),
            ("Typo\t0041\t\t", "4 cells, expected 5"),
            ("Typo\t-\tt\tname\t", "a folder row has neither name nor alt"),
        ]
        for row, message in cases:
            with self.assertRaisesRegex(g.InputError, r"\.tsv:(2|0): .*" + re.escape(message), msg=row):
                self.run_library(row)

    def test_country_rows(self):
        good = "DE\tRec\tEu\tAut\tDfl\t[De]utschland"
        cases = [  # (rows, message; None = accepted)
            ("DE\tRec\tMars\tAut\tDfl\t", 'unknown location "Mars"'),
            ("DE\tRec\tEu\tAut\tDfl\tDeutschland", "explanation without bracketed letters"),
            ("de\tRec\tEu\tAut\tDfl\t", 'bad region code "de"'),
            (good + "\n" + good, '"DE" is out of order'),
            # the two letters of the code, in order, and no others
            ("DE\tRec\tEu\tAut\tDfl\t[Ö]sterr[e]ich", 'letters "ÖE" are not the code DE'),
            ("DE\tRec\tEu\tAut\tDfl\t[E]uropa [D]eutschland", 'letters "ED" are not'),
            ("DE\tRec\tEu\tOld\tDfl\t[Dea]utschland", 'letters "DEA" are not'),
            ("DE\tRec\tEu\tAut\tDfl\t[D]eutschland", 'letters "D" are not'),
            ("DE\tRec\tEu\tAut\tDfl\t[D]eutschland [E]", None),
            # a code with a story of its own may bracket one letter
            ("XK\tRec\tEu\tXK\tDfl\t[K]osovo", None),
            ("XK\tRec\tEu\tXK\tDfl\t[K]osovo [X]", 'letters "KX" are not the code XK'),
        ]
        for rows, message in cases:
            code = rows[:2]
            with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as iso:
                iso.write('{"3166-1": [{"alpha_2": "%s"}]}' % code.upper())
            with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False) as f:
                f.write("code\tstatus\tlocation\torigin\tpopulation\texplanation\n" + rows + "\n")
            try:
                read = lambda: g.read_countries(f.name, iso.name, {code.upper()})
                if message is None:
                    self.assertEqual(len(read()), 1, rows)
                else:
                    with self.assertRaisesRegex(g.InputError, r"\.tsv:\d: .*" + re.escape(message),
                                                msg=rows):
                        read()
            finally:
                os.unlink(f.name)
                os.unlink(iso.name)



class GeneratedFolders(unittest.TestCase):
    def test_graft_leaves_out_what_the_emoji_tree_holds(self):
        typo, ui = g.Node(text="Typo"), g.Node(text="Ui")
        placed = [("Typo/Scripts/Taml", node("0B95 0BCD", "Tamil consonant k")),
                  ("Ui/EmojiStyle", node("2764 FE0F")),   # the emoji tree has it
                  ("Ui/EmojiStyle", node("231A FE0F")),
                  ("Typo/Scripts/Khmr", node("17D2 1780"))]
        g.graft([typo, ui], placed, {(0x2764, 0xFE0F)})
        scripts = typo.children[0]
        self.assertEqual([f.text for f in scripts.children], ["Taml", "Khmr"])
        self.assertTrue(all(f.flags & g.LFG_TRANSLATE for f in scripts.children))
        self.assertEqual([n.seq for n in ui.children[0].children], [[0x231A, 0xFE0F]])

    def test_titles_and_repeats(self):
        root = g.Node()
        emoji, typo = g.Node(text="Emoji"), g.Node(text="Typo")
        heart, pair, named = node("2764 FE0F"), node("2764 FE0E"), node("0B95 0BCD", "k")
        emoji.children, typo.children = [heart], [pair, named]
        root.children = [emoji, typo]
        rows = g.layout(root)
        g.derive_titles(root)
        self.assertEqual([bool(n.flags & g.LFG_CODE_AS_NAME) for n in (heart, pair, named)],
                         [False, True, False])
        g.check_unique(rows)
        typo.children.append(node("2764 FE0F"))
        with self.assertRaisesRegex(g.InputError, "a sequence is two nodes: 2764 FE0F"):
            g.check_unique(g.layout(root))

    def test_notes_need_their_node(self):
        rows = [node("1F1EE 1F1F4")]
        cases = [("1F1EE 1F1F4\tIO\tx", None), ("1F1EE 1F1F4\tOWNED\tx", 'unknown kind "OWNED"'),
                 ("1F1E9 1F1EC\tIO\tx", "no node holds this sequence")]
        for row, message in cases:
            with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False) as f:
                f.write("codes\tkind\twhy\n" + row + "\n")
            try:
                if message is None:
                    g.read_library_notes(f.name, rows)
                    self.assertEqual(rows[0].flags & 0x700, g.LFG_MISRENDER_IO)
                else:
                    with self.assertRaisesRegex(g.InputError, re.escape(message)):
                        g.read_library_notes(f.name, rows)
            finally:
                os.unlink(f.name)


if __name__ == "__main__":
    unittest.main()
