"""Building the program builds everything it reads at run time beside itself: the commands
that make the language folders, the staged fonts, the emoji archive and the block icons are
among those Ninja runs for the program's target, so the one target the Run command builds gives
a complete program.

Usage: program_inputs.test.py BUILD_DIR NINJA
"""

import subprocess
import sys
import unittest

BUILD_DIR = None
NINJA = None

# Run-time input, and two words of the command line that makes it: its tool and its output
RUNTIME_INPUTS = [
    ("language folders", "copy_directory", "Languages/languages.stamp"),
    ("staged fonts", "tools/gen_fonts.py", "Fonts/fonts.stamp"),
    ("emoji archive", "tools/gen_emoji.py", "Fonts/emoji.zip"),
    ("block icons", "tools/gen_icons.py", "generated/icons"),
]


class ProgramInputs(unittest.TestCase):
    def test_program_target_builds_what_the_program_reads(self):
        commands = subprocess.run([NINJA, "-C", BUILD_DIR, "-t", "commands", "Glyphary"],
                                  check=True, capture_output=True, text=True).stdout.splitlines()
        for what, tool, output in RUNTIME_INPUTS:
            with self.subTest(what):
                self.assertTrue(any(tool in c and output in c for c in commands),
                                f"{output} is not built with the program")


if __name__ == "__main__":
    BUILD_DIR, NINJA = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
