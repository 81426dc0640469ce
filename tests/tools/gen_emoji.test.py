"""Checks of the emoji archive builder on small made-up inputs."""

import io
import json
import os
import shutil
import struct
import sys
import tarfile
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import gen_emoji as g  # noqa: E402

RSVG = shutil.which("rsvg-convert") or "rsvg-convert"


def read_archive(path):
    """{name: bytes} of the files in an archive, and its number of blocks."""
    with zipfile.ZipFile(path) as z:
        return read_zip(z)


def read_zip(z):
    tape = z.read("tape.bin")
    (count,) = g.TAPE_COUNT.unpack_from(tape)
    pos, files, blocks = g.TAPE_COUNT.size, {}, {}
    for _ in range(count):
        subtape, offset, length, name_length = g.TAPE_RECORD.unpack_from(tape, pos)
        pos += g.TAPE_RECORD.size
        name = tape[pos:pos + name_length].decode("ascii")
        pos += name_length
        if subtape not in blocks:
            blocks[subtape] = z.read("%u.bin" % subtape)
        files[name] = blocks[subtape][offset:offset + length]
    assert pos == len(tape)
    return files, len(blocks)


class Prepare(unittest.TestCase):
    def test_rewrites_for_qt(self):
        cases = [  # (reason, body, texts the result must hold)
            ("plain href becomes xlink:href",
             '<use href="#a"/><use xlink:href="#b"/>',
             ['<use xlink:href="#a"/>', '<use xlink:href="#b"/>']),
            ("a radial gradient inherits what it lacks, along a chain",
             '<radialGradient id="a" cx="1" cy="2" r="3" gradientUnits="userSpaceOnUse">'
             '<stop offset="0" stop-color="#fff"/></radialGradient>'
             '<radialGradient id="b" cx="9" href="#a"/>'
             '<radialGradient id="c" r="7" href="#b"/>',
             ['<radialGradient id="b" cx="9" xlink:href="#a" gradientUnits="userSpaceOnUse" '
              'cy="2" r="3"/>',
              '<radialGradient id="c" r="7" xlink:href="#b" gradientUnits="userSpaceOnUse" '
              'cx="9" cy="2"/>']),
            ("only shared attributes pass between kinds",
             '<radialGradient id="a" cx="1" gradientTransform="scale(2)"/>'
             '<linearGradient id="b" x1="0" href="#a"/>',
             ['<linearGradient id="b" x1="0" xlink:href="#a" gradientTransform="scale(2)"/>']),
            ("a loop ends",
             '<linearGradient id="a" href="#b"/><linearGradient id="b" x1="1" href="#a"/>',
             ['<linearGradient id="a" xlink:href="#b" x1="1"/>']),
            ("rgba stop colours",
             '<stop offset=".1" stop-color="rgba(68, 182, 234, .14)" stop-opacity=".5"/>'
             '<stop offset=".2" stop-color="rgba(0,0,255,.25)"/>',
             ['<stop offset=".1" stop-color="#44b6ea" stop-opacity=".5"/>',
              '<stop offset=".2" stop-color="#0000ff" stop-opacity=".25"/>']),
        ]
        for reason, body, expected in cases:
            svg = g.SVG_OPEN % "0 0 128 128" + body + "</svg>"
            out, clipped = g.prepare({"x.svg": svg}, RSVG, 1)
            self.assertEqual(clipped, [], reason)
            for text in expected:
                self.assertIn(text, out["x.svg"].decode(), reason)

    def test_pack(self):
        old = g.BLOCK_SIZE
        g.BLOCK_SIZE = 10
        try:
            tape, blocks = g.pack({"b.svg": b"bbbb", "a.svg": b"aaaa", "c.svg": b"c" * 30,
                                   "d.svg": b"dd"})
        finally:
            g.BLOCK_SIZE = old
        self.assertEqual([bytes(b) for b in blocks], [b"aaaabbbb", b"c" * 30, b"dd"])
        self.assertEqual(tape[:4], struct.pack("<I", 4))
        self.assertEqual(tape[4:4 + 12 + 5], struct.pack("<HIIH", 0, 0, 4, 5) + b"a.svg")
        self.assertEqual(tape[-(12 + 5):], struct.pack("<HIIH", 2, 0, 2, 5) + b"d.svg")


class Build(unittest.TestCase):
    """The whole builder on a made-up package, Noto folder and emoji-test.txt."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        self.tgz = os.path.join(self.dir, "noto.tgz")
        chars = {"1f600": "grin", "0023-20e3": "keycap", "1f303": "night", "2764": "heart"}
        icons = {"width": 128, "height": 128,
                 "icons": {"grin": {"body": '<circle r="9" fill="#FFCA28"/>'},
                           "keycap": {"body": '<rect width="9" height="9"/>'},
                           "night": {"body": '<clipPath id="c"><rect width="64" height="64"/>'
                                             '</clipPath><rect clip-path="url(#c)" '
                                             'width="128" height="128" fill="navy"/>'}},
                 "aliases": {"heart": {"parent": "grin"}}}
        with tarfile.open(self.tgz, "w:gz") as tar:
            for name, value in (("chars.json", chars), ("icons.json", icons)):
                data = json.dumps(value).encode()
                info = tarfile.TarInfo("package/" + name)
                info.size = len(data)
                tar.addfile(info, io.BytesIO(data))
        self.noto = os.path.join(self.dir, "noto")
        flag = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1000 1000"/>'
        self.write("noto/flags/emoji_u1f1f3_1f1f4.svg", flag)                   # NO
        self.write("noto/flags/emoji_u1f1e7_1f1fb.svg", "emoji_u1f1f3_1f1f4.svg")  # BV: a clone
        self.write("noto/flags/emoji_u1f1e6_1f1fa.svg", flag)                   # AU
        self.write("noto/flags/emoji_u1f1ed_1f1f2.svg", "emoji_u1f1e6_1f1fa.svg")  # HM: a copy
        self.write("noto/components/emoji_u1f3fb.svg", flag)
        self.test_lines = ["# Version: 18.0",
                           "1F600 ; fully-qualified # \U0001F600 E1.0 grinning face",
                           "2764 FE0F ; fully-qualified # \u2764\uFE0F E0.6 red heart",
                           "2764 ; unqualified # \u2764 E0.6 red heart",
                           "1F1E7 1F1FB ; fully-qualified # \U0001F1E7\U0001F1FB E2.0 flag: "
                           "Bouvet Island",
                           "1F3FB ; component # \U0001F3FB E1.0 light skin tone"]
        self.out = os.path.join(self.dir, "Fonts", "emoji.zip")

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run_builder(self):
        self.write("ucd/emoji/emoji-test.txt", "\n".join(self.test_lines) + "\n")
        args = ["--npm", self.tgz, "--noto", self.noto, "--ucd", os.path.join(self.dir, "ucd"),
                "--unicode-version", "18.0.0", "--out", self.out, "--rsvg", RSVG, "--jobs", "2"]
        stdout, stderr = sys.stdout, sys.stderr
        sys.stdout = sys.stderr = io.StringIO()
        try:
            rc = g.main(args)
            return rc, sys.stdout.getvalue()
        finally:
            sys.stdout, sys.stderr = stdout, stderr

    def test_archive(self):
        rc, out = self.run_builder()
        self.assertEqual(rc, 0, out)
        files, n_blocks = read_archive(self.out)
        self.assertEqual(sorted(files), ["1f1e6-1f1fa.svg", "1f1ed-1f1f2.svg", "1f1f3-1f1f4.svg",
                                         "1f303.svg", "1f3fb.svg", "1f600.svg", "23-20e3.svg",
                                         "2764.svg"])
        self.assertEqual(n_blocks, 1)
        self.assertEqual(files["2764.svg"], files["1f600.svg"])
        self.assertEqual(files["1f1ed-1f1f2.svg"], files["1f1e6-1f1fa.svg"])
        self.assertIn(b'viewBox="0 0 128 128"><circle', files["1f600.svg"])
        night = files["1f303.svg"]
        self.assertNotIn(b"clip", night)
        self.assertIn(b'<image x="0" y="0" width="128" height="128" '
                      b'xlink:href="data:image/png;base64,', night)
        self.assertIn("8 files (1 as PNG), 1 blocks", out)
        with open(self.out, "rb") as f:
            before = f.read()
        self.assertEqual(self.run_builder()[0], 0)
        with open(self.out, "rb") as f:
            self.assertEqual(f.read(), before, "equal inputs, equal bytes")

    def test_missing_picture_stops_with_the_line(self):
        self.test_lines.append("1F601 ; fully-qualified # \U0001F601 E0.6 beaming face")
        rc, out = self.run_builder()
        self.assertEqual(rc, 1)
        self.assertIn("emoji-test.txt:7: no picture for 1f601.svg", out)
        self.assertFalse(os.path.exists(self.out))

    def test_unknown_status_stops_with_the_line(self):
        self.test_lines[1] = "1F600 ; fully-qualifed # \U0001F600 E1.0 grinning face"
        rc, out = self.run_builder()
        self.assertEqual(rc, 1)
        self.assertIn('emoji-test.txt:2: unknown status "fully-qualifed"', out)


if __name__ == "__main__":
    unittest.main()
