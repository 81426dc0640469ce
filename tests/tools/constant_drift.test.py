"""A constant that the generators and the C++ code both know, changed on one side only, stops
the build: the static_asserts the generators emit are compiled here with the flags of the
generated tables, once as generated and once with drifted constants.

Usage: constant_drift.test.py BUILD_DIR (the CMake build tree, for compile_commands.json)
"""

import contextlib
import json
import os
import shlex
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import curated  # noqa: E402
import gen_library  # noqa: E402
import gen_oldcomp  # noqa: E402
import gen_ucdata  # noqa: E402
import gentools  # noqa: E402

BUILD_DIR = None

PRELUDE = """#include "uc/UcData.h"
#include "uc/UcLib.h"
#include "uc/UcOldInput.h"

#include <iterator>

#include <QFontDatabase>

"""


def compile_command():
    """The compiler and flags of the generated tables, made to check syntax only."""
    with open(os.path.join(BUILD_DIR, "compile_commands.json"), encoding="utf-8") as f:
        entry = next(e for e in json.load(f) if e["file"].endswith("/UcAuto.cpp"))
    args = shlex.split(entry["command"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif a not in ("-c", "-MD", entry["file"]):
            out.append(a)
    return out + ["-fsyntax-only"], entry["directory"]


def all_checks(cur):
    return "\n".join([gen_ucdata.constant_checks(cur)]
                     + gen_library.constant_checks() + gen_oldcomp.constant_checks()
                     + [gentools.size_check("uc::blocks", len(cur.blocks), "test"),
                        gentools.size_check("uc::libNodes", 6664, "test")]) + "\n"


def compile_checks(text):
    cmd, cwd = compile_command()
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "checks.cpp")
        with open(src, "w", encoding="utf-8") as f:
            f.write(PRELUDE + text)
        r = subprocess.run(cmd + [src], cwd=cwd, capture_output=True, text=True)
    return r.returncode, r.stderr


@contextlib.contextmanager
def drifted(module, name, value):
    old = getattr(module, name)
    setattr(module, name, value)
    try:
        yield
    finally:
        setattr(module, name, old)


class ConstantDrift(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cur = curated.load()

    def test_generated_checks_compile(self):
        rc, err = compile_checks(all_checks(self.cur))
        self.assertEqual(rc, 0, err)

    def test_drift_fails_the_build(self):
        bidi = list(gen_ucdata.BIDI_CLASSES)
        bidi[1], bidi[2] = bidi[2], bidi[1]
        computers = list(gen_oldcomp.COMPUTERS)
        computers[0], computers[1] = computers[1], computers[0]
        drifts = [  # (module, constant, drifted value, what the compiler names)
            (gen_ucdata, "BIDI_CLASSES", bidi, "uc::EcBidiClass::AL"),
            (curated, "BLOCK_FLAGS", dict(curated.BLOCK_FLAGS, VIRAMA_UP=0x800),
             "uc::Bfg::VIRAMA_UP"),
            (curated, "N_TERMS", curated.N_TERMS + 1, "uc::N_TERMS"),
            (gen_library, "LFG", dict(gen_library.LFG, COUPLE=0x400), "uc::Lfg::COUPLE"),
            (gen_oldcomp, "COMPUTERS", computers, "uc::OldComp::AMSTRAD_CPC"),
        ]
        # Every assert fails on its own, so one compile shows each drift
        with contextlib.ExitStack() as stack:
            for module, name, value, _ in drifts:
                stack.enter_context(drifted(module, name, value))
            # one block row fewer than the C++ table holds would zero-fill the last block
            short_table = gentools.size_check("uc::blocks", len(self.cur.blocks) - 1, "test")
            rc, err = compile_checks(all_checks(self.cur) + short_table + "\n")
        self.assertNotEqual(rc, 0)
        for expected in [d[3] for d in drifts] + ["std::size(uc::blocks)"]:
            self.assertIn(expected, err)
        # a swap breaks two enumerators
        self.assertEqual(err.count("static assertion failed"), 8, err)


if __name__ == "__main__":
    BUILD_DIR = sys.argv.pop(1)
    unittest.main()
