"""Toolkit shared by the generators under tools/.

Input errors
    InputError(path, line, message)   the one error of bad input; prints as "path:line: message"
                                      (line 0: the file as a whole; None: no file, path names
                                      the item, such as "U+0041")
    fail(path, line, message)         raises it
    run(prog, main)                   calls main(); an InputError becomes "prog: path:line: ..."
                                      on stderr and exit status 1

The Unicode Character Database
    Ucd(folder, version)              a UCD folder pinned to one Unicode version ("18.0.0"):
                                      .path(name) checks the file's version stamp first.
                                      version None skips the check (small test fixtures).
    add_ucd_arguments(parser)         --ucd DIR and --unicode-version X.Y.Z; ucd_of(args)
    ucd_lines(path)                   (line, [fields]) of the data lines, split at ";"
    parse_code / parse_range / parse_codes (path, line, text)
    read_unicode_data(ucd)            [UnicodeEntry(line, first, last, name, fields)]: one entry
                                      per line, a First/Last pair as one range
    encoded_code_points(entries)      the code points with a record, private use and
                                      surrogates left out
    read_property(ucd, name, known)   {code point: value} of a "range ; value" file
    read_missing(ucd, name)           [(first, last, value)] of its "# @missing:" lines
    read_binary_property(ucd, name, property)   set of code points
    read_blocks(ucd)                  [Block(line, first, last, name)] aligned to 16, in order,
                                      without the surrogate and private-use blocks
    read_ages(ucd)                    {code point: "15.1"} (DerivedAge.txt)
    read_script_aliases(ucd)          {long script name: ISO 15924 id} (PropertyValueAliases)
    read_name_aliases(ucd)            {code point: [(type, alias)]} (NameAliases.txt)
    unihan_lines(path)                (line, first, last, [values]) of a Unihan file
    unihan_fields(path)               (line, code point, tag, value) of a file in the Unihan
                                      database's tagged form "U+13000<TAB>kEH_Desc<TAB>text"
                                      (Unikemet.txt)
    read_emoji_test(ucd)              [EmojiTestRow(line, kind, name, codes, status, version)]:
                                      kind "group", "subgroup" or "emoji"

Curated tables (tab-separated; "#" starts a comment line; the first other line names the
columns, and must name exactly the columns the reader expects)
    read_tsv(path, columns)           [(line, {column: Cell})]; Cell.text is stripped,
                                      Cell.fail(message) raises an InputError at its place

C++ output
    u8_literal(text)                  u8"..." with every byte outside printable ASCII escaped
    char_literal(text)                "..." of an ASCII text
    u8_body(text)                     the escaped inside of a u8 literal, for pooled literals
    u32_body(codes)                   the inside of a U literal: \\U0001F600...
    literal_lines(prefix, pieces)     a long literal as lines of adjacent literals
    enum_checks(cpp_enum, values)     [(C++ expression, value)] for each named enumerator
    static_asserts(origin, checks)    the static_assert lines of (expression, value) pairs
    size_check(table, rows, origin)   the check that a C++ table has exactly the rows written
    incbin(symbol_macro, path, section, blob)   top-level asm that brings a blob file in as
                                      the symbol a C++ declaration names with asm(symbol_macro)
    write_if_changed(path, data)      writes str (UTF-8, "\\n") or bytes atomically, and only
                                      when the file differs, so that builds see no change
"""

import collections
import hashlib
import os
import re
import sys
import tempfile

# ---- input errors -----------------------------------------------------------------------------


class InputError(Exception):
    """Input a generator does not understand, with its place."""

    def __init__(self, path, line, message):
        super().__init__(f"{path}: {message}" if line is None else f"{path}:{line}: {message}")
        self.path, self.line, self.message = path, line, message


def fail(path, line, message):
    raise InputError(path, line, message)


def run(prog, main):
    """Runs main(); bad input ends the program with the message and status 1."""
    try:
        return main() or 0
    except InputError as e:
        print(f"{prog}: {e}", file=sys.stderr)
        return 1


# ---- the Unicode Character Database -------------------------------------------------------------

# Where UCD files name their version: the file-name line of most files, the "Version:" line of
# the emoji files, the title of NamesList.txt.
_STAMPS = [re.compile(r"#\s*[\w-]+-(\d+\.\d+\.\d+)\.txt\s*$"),
           re.compile(r"#\s*Version:\s*(\d+\.\d+(?:\.\d+)?)\s*$"),
           re.compile(r"@@@\tThe Unicode Standard (\d+\.\d+\.\d+)\s*$")]
# The stamp stands in the leading comment block; the files' own lines start with these.
_HEAD_LINE = ("#", "@", ";")


def _short_version(v):
    """'18.0.0' and '18.0' name the same release."""
    parts = v.split(".")
    while len(parts) > 1 and parts[-1] == "0":
        parts.pop()
    return ".".join(parts)


def version_stamp(path):
    """(line, version) of the file's version stamp, or None when it carries none."""
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            if not line.startswith(_HEAD_LINE):
                return None
            for rx in _STAMPS:
                m = rx.match(line)
                if m:
                    return no, m.group(1)
    return None


class Ucd:
    """A folder of Unicode data files pinned to one Unicode version."""

    # Files that carry no version of their own: DerivedAge.txt of the folder answers for them.
    VOUCHED_BY = "DerivedAge.txt"

    def __init__(self, folder, version):
        self.folder, self.version = folder, version
        self._checked = set()

    def path(self, name):
        path = os.path.join(self.folder, name)
        if self.version is not None and name not in self._checked:
            stamp = version_stamp(path)
            if stamp is None:
                if name == self.VOUCHED_BY:
                    fail(path, 1, "no version stamp")
                self.path(self.VOUCHED_BY)
            elif _short_version(stamp[1]) != _short_version(self.version):
                fail(path, stamp[0], f"Unicode {stamp[1]}, the build pins {self.version}")
            self._checked.add(name)
        return path


def add_ucd_arguments(parser):
    parser.add_argument("--ucd", required=True, help="folder of the Unicode data files")
    parser.add_argument("--unicode-version", required=True,
                        help="the pinned Unicode version the files must carry (18.0.0)")


def ucd_of(args):
    return Ucd(args.ucd, args.unicode_version)


def ucd_lines(path):
    """(line number, fields) of the data lines of a UCD file: comments dropped, split at ";"."""
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if line:
                yield no, [p.strip() for p in line.split(";")]


def parse_code(path, no, text):
    if not re.fullmatch(r"[0-9A-Fa-f]{1,6}", text) or int(text, 16) > 0x10FFFF:
        fail(path, no, f"bad code point '{text}'")
    return int(text, 16)


def parse_range(path, no, text):
    """'0041..005A' or '0041' as (first, last)."""
    a, _, b = text.partition("..")
    lo = parse_code(path, no, a.strip())
    hi = parse_code(path, no, b.strip()) if b else lo
    if lo > hi:
        fail(path, no, f"bad code point range '{text}'")
    return lo, hi


def parse_codes(path, no, text):
    """A sequence of code points separated by spaces: '1F468 200D 1F469'."""
    codes = text.split()
    if not codes or not all(re.fullmatch(r"[0-9A-Fa-f]{1,6}", c) and int(c, 16) <= 0x10FFFF
                            for c in codes):
        fail(path, no, f"bad code point list '{text}'")
    return [int(c, 16) for c in codes]


UnicodeEntry = collections.namedtuple("UnicodeEntry", "line first last name fields")
NO_RECORD_CATEGORIES = ("Co", "Cs")  # private use and surrogates


def read_unicode_data(ucd):
    """Entries of UnicodeData.txt; a range ("<CJK Ideograph, First>" .. ", Last>") is one
    entry named "<CJK Ideograph>" with the fields of its first line."""
    path = ucd.path("UnicodeData.txt")
    out = []
    first = None
    for no, f in ucd_lines(path):
        if len(f) != 15:
            fail(path, no, "expected 15 fields")
        cp = parse_code(path, no, f[0])
        name = f[1]
        if name.endswith(", First>"):
            if first is not None:
                fail(path, no, "range start inside a range")
            first = (no, cp, name[:-8] + ">", f)
        elif name.endswith(", Last>"):
            if first is None or first[2] != name[:-7] + ">" or first[1] > cp:
                fail(path, no, "range end without its start")
            out.append(UnicodeEntry(first[0], first[1], cp, first[2], first[3]))
            first = None
        else:
            if first is not None:
                fail(path, no, "range start without its end")
            out.append(UnicodeEntry(no, cp, cp, name, f))
    return out


def encoded_code_points(entries):
    """Code points that have a record: all but private use and surrogates."""
    out = set()
    for e in entries:
        if e.fields[2] not in NO_RECORD_CATEGORIES:
            out.update(range(e.first, e.last + 1))
    return out


def read_property(ucd, name, known=None):
    """{code point: value} of a file of 'range ; value' lines; known, when given, lists the
    values the generator understands."""
    path = ucd.path(name)
    out = {}
    for no, f in ucd_lines(path):
        if len(f) < 2:
            fail(path, no, "expected 'range ; value'")
        lo, hi = parse_range(path, no, f[0])
        if known is not None and f[1] not in known:
            fail(path, no, f"unknown value '{f[1]}'")
        for cp in range(lo, hi + 1):
            out[cp] = f[1]
    return out


def read_missing(ucd, name):
    """Defaults of a property file, from its '# @missing: range; value' lines, in file order."""
    path = ucd.path(name)
    out = []
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            m = re.match(r"#\s*@missing:\s*([0-9A-F.]+)\s*;\s*(\w+)", line)
            if m:
                out.append((*parse_range(path, no, m.group(1)), m.group(2)))
    return out


def read_binary_property(ucd, name, prop):
    """Code points that have the binary property prop in the file."""
    path = ucd.path(name)
    out = set()
    for no, f in ucd_lines(path):
        if len(f) >= 2 and f[1] == prop:
            lo, hi = parse_range(path, no, f[0])
            out.update(range(lo, hi + 1))
    return out


Block = collections.namedtuple("Block", "line first last name")


def read_blocks(ucd):
    """Blocks of Blocks.txt that hold encodable characters: the surrogate and private-use
    blocks have no rows in the program."""
    path = ucd.path("Blocks.txt")
    out = []
    for no, f in ucd_lines(path):
        if len(f) != 2:
            fail(path, no, "expected 'range ; name'")
        lo, hi = parse_range(path, no, f[0])
        name = f[1]
        if "Surrogate" in name or "Private Use" in name:
            continue
        if lo % 16 != 0 or hi % 16 != 15:
            fail(path, no, f"block {name} not aligned to 16")
        if out and out[-1].last >= lo:
            fail(path, no, f"block {name} overlaps or is out of order")
        out.append(Block(no, lo, hi, name))
    return out


def read_ages(ucd):
    return read_property(ucd, "DerivedAge.txt")


def read_script_aliases(ucd):
    """Long script name ("Old_Italic") -> four-letter id ("Ital")."""
    path = ucd.path("PropertyValueAliases.txt")
    out = {}
    for no, f in ucd_lines(path):
        if f[0] == "sc":
            if len(f) < 3:
                fail(path, no, "expected 'sc ; id ; long name'")
            out[f[2]] = f[1]
    return out


NAME_ALIAS_TYPES = ("correction", "control", "alternate", "figment", "abbreviation")


def read_name_aliases(ucd):
    path = ucd.path("NameAliases.txt")
    out = {}
    for no, f in ucd_lines(path):
        if len(f) != 3 or f[2] not in NAME_ALIAS_TYPES:
            fail(path, no, "expected 'code;alias;type' with a known type")
        out.setdefault(parse_code(path, no, f[0]), []).append((f[2], f[1]))
    return out


def unihan_lines(path):
    """(line number, first code, last code, values) of a Unihan file."""
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            code, _, vals = line.partition("\t")
            lo, hi = parse_range(path, no, code.strip())
            if not vals.split():
                fail(path, no, "no value")
            yield no, lo, hi, vals.split()


def unihan_fields(path):
    """(line number, code point, tag, value) of each line "U+code<TAB>tag<TAB>value" of a file
    in the Unihan database's tagged form; "#" starts a comment line only, as a value may hold
    one. The value is trimmed and may be empty."""
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            if line.startswith("#") or not line.strip():
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3 or not parts[0].startswith("U+") or not parts[1].strip():
                fail(path, no, "expected 'U+code<TAB>tag<TAB>value'")
            yield no, parse_code(path, no, parts[0][2:]), parts[1].strip(), parts[2].strip()


EmojiTestRow = collections.namedtuple("EmojiTestRow", "line kind name codes status version")
_EMOJI_TEST_LINE = re.compile(r"^([0-9A-F ]+?)\s*;\s*([a-z-]+)\s*#\s*\S+\s+E(\d+\.\d+)\s+(.+)$")


def read_emoji_test(ucd):
    """Headings and emoji of emoji-test.txt in file order."""
    path = ucd.path(os.path.join("emoji", "emoji-test.txt"))
    out = []
    with open(path, encoding="utf-8") as f:
        for no, line in enumerate(f, 1):
            line = line.rstrip("\n")
            for kind in ("group", "subgroup"):
                if line.startswith(f"# {kind}:"):
                    out.append(EmojiTestRow(no, kind, line[len(kind) + 3:].strip(), (), "", ""))
            if not line.strip() or line.startswith("#"):
                continue
            m = _EMOJI_TEST_LINE.match(line)
            if not m:
                fail(path, no, "expected 'codes ; status # emoji Eversion name'")
            codes, status, version, name = m.groups()
            out.append(EmojiTestRow(no, "emoji", name.strip(), tuple(parse_codes(path, no, codes)),
                                    status, version))
    return out


# ---- curated tables ---------------------------------------------------------------------------


class Cell:
    """One cell of a curated table with its place, for messages."""

    def __init__(self, path, line, column, text):
        self.path, self.line, self.column, self.text = path, line, column, text

    def fail(self, message):
        fail(self.path, self.line, f"column {self.column}: {message}")


def read_tsv(path, columns):
    """Rows of a curated table as (line number, {column: Cell}), the header checked."""
    rows = []
    header = None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n").rstrip("\r")
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split("\t")
            if header is None:
                header = parts
                if header != columns:
                    fail(path, n, f"columns {header}, expected {columns}")
                continue
            if len(parts) != len(columns):
                fail(path, n, f"{len(parts)} cells, expected {len(columns)}")
            rows.append((n, {c: Cell(path, n, c, p.strip()) for c, p in zip(columns, parts)}))
    if header is None:
        fail(path, 0, "no column header")
    return rows


# ---- C++ output -------------------------------------------------------------------------------


def u8_body(text):
    """Inside of a u8 literal: printable ASCII as it is, every other byte as a three-digit
    octal escape (which never swallows a following digit), and "?" escaped against trigraphs."""
    out = []
    for b in text.encode("utf-8"):
        ch = chr(b)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= b < 127 and ch != "?":
            out.append(ch)
        else:
            out.append("\\%03o" % b)
    return "".join(out)


def u8_literal(text):
    return 'u8"' + u8_body(text) + '"'


def char_literal(text):
    if not text.isascii():
        raise ValueError(f"not ASCII: {text!r}")
    return '"' + u8_body(text) + '"'


def u32_body(codes):
    return "".join(f"\\U{c:08X}" for c in codes)


def literal_lines(prefix, pieces, width=100):
    """Lines '    <prefix>"..."' that hold the pieces in order, about width characters each;
    adjacent literals join into one. A piece never splits, so an escape stays whole."""
    out, line = [], ""
    for p in pieces:
        if line and len(line) + len(p) > width:
            out.append(f'    {prefix}"{line}"')
            line = ""
        line += p
    out.append(f'    {prefix}"{line}"')
    return out


def enum_checks(cpp_enum, values, cast="int"):
    """(expression, value) pairs that tie each enumerator of values ({name: value}, or a list
    whose index is the value) to the C++ enumeration."""
    pairs = values.items() if isinstance(values, dict) else ((n, i) for i, n in enumerate(values))
    return [(f"{cast}({cpp_enum}::{name})", value) for name, value in pairs]


def static_asserts(origin, checks, hexa=False):
    """static_assert lines, one per (C++ expression, value); origin names the Python side, so
    that a failed build says where the other half of the constant lives."""
    fmt = (lambda v: f"0x{v:X}") if hexa else str
    return [f'static_assert({expr} == {fmt(value)}, "{origin}");' for expr, value in checks]


def size_check(table, rows, origin):
    """A C++ array larger than the rows written would zero-fill the rest silently."""
    return f'static_assert(std::size({table}) == {rows}, "{origin}: rows written");'


# Sections of incbin: writable (the code fills fields at start-up) or read-only
DATA_SECTION = '.data, \\"aw\\"'
RODATA_SECTION = '.rodata, \\"a\\"'


def incbin(symbol_macro, path, section, blob):
    """Top-level asm that defines a blob's symbol as the bytes of the file at path (ELF). The
    name is the C++ side's: symbol_macro is a macro of its header that holds the assembler
    label of the declaration, so the name is written in one place. The digest of the bytes is
    part of the source, so that a compiler cache sees every change of the file."""
    digest = hashlib.sha256(blob).hexdigest()[:16]
    p = path.replace("\\", "/").replace('"', '\\\\\\"')
    return (f'asm(".pushsection {section}\\n"\n'
            f'    ".balign 16\\n"\n'
            f'    ".globl " {symbol_macro} "\\n"\n'
            f'    ".type " {symbol_macro} ", @object\\n"\n'
            f'    {symbol_macro} ":\\n"\n'
            f'    ".incbin \\"{p}\\"  # content {digest}\\n"\n'
            f'    ".size " {symbol_macro} ", {len(blob)}\\n"\n'
            f'    ".popsection\\n");\n')


def write_if_changed(path, data):
    """Writes data (str as UTF-8 with "\\n" line ends, or bytes) through a temporary file and a
    rename, and only when the file differs. Returns whether it wrote."""
    blob = data.encode("utf-8") if isinstance(data, str) else bytes(data)
    try:
        with open(path, "rb") as f:
            if f.read() == blob:
                return False
    except OSError:
        pass
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=os.path.basename(path) + ".")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(blob)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise
    return True

