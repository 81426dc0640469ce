#!/usr/bin/env python3
"""Generates the library tree, the region table and the SignWriting masks.

Usage: gen_library.py --ucd UCD_DIR --unicode-version X.Y.Z --curated CURATED_DIR
                      --iso3166 ISO3166_JSON --out OUT_DIR

Inputs
  UCD_DIR/UnicodeData.txt          which code points are encoded, and their names
  UCD_DIR/emoji/emoji-test.txt     emoji groups, subgroups, sequences, names, emoji versions
  UCD_DIR/NamedSequences.txt       named sequences: Latin/Named, Typo/Scripts/<script>
  UCD_DIR/StandardizedVariants.txt standardized variation sequences: by kind (SV_FOLDERS) or
                                   by script; the CJK compatibility ones in Typo/CjkCompat
  UCD_DIR/emoji/emoji-variation-sequences.txt
                                   text and emoji presentation: Ui/TextStyle, Ui/EmojiStyle
  UCD_DIR/PropertyValueAliases.txt script names, for the sentence case of names
  CURATED_DIR/library_notes.tsv    misrendering notes of library nodes
  CURATED_DIR/naming.tsv, blocks.tsv, scripts.tsv  (through curated.py) sentence case of
                                   names, the script of each block
  CURATED_DIR/library.tsv          the library's folders besides emoji
  CURATED_DIR/countries.tsv        status, location, origin, population of each region code
  CURATED_DIR/signwriting.tsv      rotation and fill masks of the SignWriting base signs
  ISO3166_JSON                     Debian iso-codes' iso_3166-1.json: the official region codes

  CURATED_DIR/versions.tsv         emoji version names of the version rows (through curated.py)
  CURATED_DIR/continents.tsv       continent colours (through curated.py)

Outputs (C++, into OUT_DIR)
  UcAutoLib.cpp         uc::libNodes and cou::ALL_COUNTRIES with the key arrays of cou::
  UcAutoSutton.cpp      sw::data
  UcAutoContinents.cpp  uc::continentInfo
Each with static_asserts that tie the constants shared with the C++ code (the Lfg flags, the
counts, the SignWriting kinds) and the sizes of its tables to the values here.

Layout of uc::libNodes (see uc/UcLib.h): rows in breadth-first order, so the children of a
node are contiguous and row 0 is the root (its own parent). Every sequence is a view into one
UTF-32 literal SEQS, every text a view into one UTF-8 literal TEXTS; both are built here and
identical sequences are stored once. The row fields are written in declaration order:
value, text, iParent, nChildren, iFirstChild (-1 = none), flags (LFG_* below),
ecEmojiVersion (row of uc::versionInfo, 0 = none), altValue.

Layout of cou::ALL_COUNTRIES (see uc/UcCountries.h): 259 rows ascending by key; key is
(first letter << 8) | second letter; status, location, origin and population are indexes
into cou::typeKeys, cou::locKeys, cou::originKeys and cou::popKeys written alongside.

Layout of sw::data (see uc/UcSutton.h): 652 rows for U+1D800..U+1DA8B, each
{u16 rotation mask, u8 fill mask, u8 kind}.

No sequence is two nodes: a sequence that the emoji tree holds (a keycap named sequence, the
emoji presentation of an emoji) is left out of the other folders, and any other repeat stops
the generator. Nodes outside the emoji tree without a name of their own are titled by their
codes (LFG_CODE_AS_NAME); those with a name are found by the word search (LFG_SEARCHABLE),
except the CJK compatibility sequences, whose names are only the code of the ideograph.

Any input line the generator does not understand stops it with the file and line.
"""

import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import curated  # noqa: E402  (the curated tables' loader beside this file)
import gentools  # noqa: E402
from gentools import InputError, read_tsv  # noqa: E402

# uc::Lfg, the flags of a library node
LFG_GRAPHIC_EMOJI = 0x1
LFG_SKIN_OR_COMPONENT = 0x2
LFG_CODE_AS_NAME = 0x4
LFG_TRANSLATE = 0x8
LFG_HAS_TEXT = 0x10
LFG_SEARCHABLE = 0x20
LFG_SEQ_INDEXED = 0x40
LFG_NO_COUNTER = 0x80
LFG_MISRENDER_OWN = 0x100
LFG_MISRENDER_FAMILY = 0x200
LFG_MISRENDER_IO = 0x300
LFG_MISRENDER_NOSYM = 0x400
LFG_COUPLE = 0x800
LFG_FAMILY_BOY_GIRL = 0x1000
# The same by their names in uc::Lfg
LFG = {"GRAPHIC_EMOJI": LFG_GRAPHIC_EMOJI, "SKIN_OR_COMPONENT": LFG_SKIN_OR_COMPONENT,
       "CODE_AS_NAME": LFG_CODE_AS_NAME, "TRANSLATE": LFG_TRANSLATE, "HAS_TEXT": LFG_HAS_TEXT,
       "SEARCHABLE": LFG_SEARCHABLE, "SEQ_INDEXED": LFG_SEQ_INDEXED,
       "NO_COUNTER": LFG_NO_COUNTER, "MISRENDER_OWN": LFG_MISRENDER_OWN,
       "MISRENDER_FAMILY": LFG_MISRENDER_FAMILY, "MISRENDER_IO": LFG_MISRENDER_IO,
       "MISRENDER_NOSYM": LFG_MISRENDER_NOSYM,
       "COUPLE": LFG_COUPLE, "FAMILY": LFG_FAMILY_BOY_GIRL}

CURATED_FLAG_LETTERS = {'e': LFG_GRAPHIC_EMOJI}
MISRENDER_KINDS = {'OWN': LFG_MISRENDER_OWN, 'IO': LFG_MISRENDER_IO, 'NOSYM': LFG_MISRENDER_NOSYM}
VS15 = 0xFE0E

# Folders of the generated sets, as paths from the root; each part is a Lib.Group key.
NAMED_LATIN = 'Latin/Named'
NAMED_PHONETIC = 'Latin2/Named'
SCRIPTS = 'Typo/Scripts'        # + "/<ISO script id>": named and variation sequences of a script
CJK_COMPAT = 'Typo/CjkCompat'
TEXT_STYLE = 'Ui/TextStyle'
EMOJI_STYLE = 'Ui/EmojiStyle'
# Standardized variation sequences by kind, before the script rule: (test, folder).
# The test gets the block name and the general category of the base character.
SV_FOLDERS = [
    (lambda block, cat: block.startswith('Egyptian'), 'Strange/Egyp'),
    (lambda block, cat: cat == 'Nd', 'Numbers/Zero'),
    (lambda block, cat: 'Math' in block or block == 'Letterlike Symbols' or cat == 'Sm',
     'Science/Math'),
    (lambda block, cat: cat.startswith('P'), 'Typo/PunctForms'),
]
CURATED_FOLDER_LETTERS = {'t': LFG_HAS_TEXT}

# Root folders in display order; "Emoji" is filled from emoji-test.txt.
ROOT_FOLDERS = ['Emoji', 'Typo', 'Numbers', 'Latin', 'Latin2', 'Latin3', 'Cyrl1', 'Business',
                'Science', 'Ui', 'Game', 'Strange']
COMPONENT_GROUP = 'Component'

SKIN_TONES = range(0x1F3FB, 0x1F3FF + 1)
BOY, GIRL, MAN, WOMAN = 0x1F466, 0x1F467, 0x1F468, 0x1F469
ZWJ, VS16 = 0x200D, 0xFE0F
PERSON = 0x1F9D1

# Single-character emoji of two or three people and the ZWJ sequences that mean the same
# (UTS #51: "emoji zwj sequences ... that are equivalent"); pasting such a sequence finds the
# single character. A skin tone of the character goes after each person of the sequence.
EQUIVALENT_ZWJ = {
    0x1F46A: [MAN, ZWJ, WOMAN, ZWJ, BOY],                      # family
    0x1F46B: [WOMAN, ZWJ, 0x1F91D, ZWJ, MAN],                  # woman and man holding hands
    0x1F46C: [MAN, ZWJ, 0x1F91D, ZWJ, MAN],                    # men holding hands
    0x1F46D: [WOMAN, ZWJ, 0x1F91D, ZWJ, WOMAN],                # women holding hands
    0x1F48F: [PERSON, ZWJ, 0x2764, VS16, ZWJ, 0x1F48B, ZWJ, PERSON],  # kiss
    0x1F491: [PERSON, ZWJ, 0x2764, VS16, ZWJ, PERSON],         # couple with heart
}

TYPE_KEYS = ['Rec', 'NoMan', 'Union', 'Org', 'AuExt', 'GbOv', 'GbOv!', 'GbOvF', 'GbDep', 'CnSpec',
             'DkAuto', 'FiSpec', 'FrOv', 'FrUn', 'MuGb', 'NlDep', 'NlOv', 'NzAssoc', 'NoUn',
             'NoDep', 'EsAuto', 'UsDep', 'PartPs', 'PartEh', 'PartTw', 'PartXk']
ORIGIN_KEYS = ['Com', 'Aut', 'Exo', 'Old', 'Fre', 'Eur', 'Tur', 'en', 'es', 'fr', 'la', 'nl', 'ru',
               'BQ', 'CQ', 'SX', 'TW', 'UA', 'XK']
POP_KEYS = ['Dfl', 'Set', 'SetSv', 'Mil', 'Sci', 'Nom', 'Pri', 'Uni', 'Nat', 'GS', '-']
LOC_KEYS = ['Eu', 'As', 'Af', 'Na', 'Sa', 'Au', 'Sp', 'EuAs', 'Oa', 'OaEu', 'OaGb', 'OaAf', 'OaNa',
            'OaSa', 'OaCs', 'OaAq', 'OaEc', 'OaBs', 'OaMs', 'OpPo', 'OpMi', 'OpAs', 'OpAu', 'OpNa',
            'Ma', 'AsMa', 'Oi', 'OiAf', 'OiAs', 'OiAq', 'OiGp', 'On', 'NyHq']

SW_FIRST, SW_LAST = 0x1D800, 0x1DA8B
SW_KINDS = {"HAND": 1, "MOVEMENT": 2, "HEAD": 3, "BODY": 5, "SIMPLE": 9}  # sw::Kind
ORIGIN = "tools/gen_library.py"


def read_encoded(ucd):
    """Test of encoded code points, from UnicodeData.txt."""
    return gentools.encoded_code_points(gentools.read_unicode_data(ucd)).__contains__


class Node:
    def __init__(self, seq=(), text='', flags=0, version=0, alt=()):
        self.seq, self.text, self.flags, self.version, self.alt = list(seq), text, flags, version, list(alt)
        self.children = []
        self.row = None


def folder_key(name):
    """Dictionary-key part of an emoji group name: "Smileys & Emotion" -> "SmileysEmotion"."""
    return ''.join(w[:1].upper() + w[1:] for w in re.split(r'[^A-Za-z0-9]+', name) if w)


def strip_vs(seq):
    return tuple(c for c in seq if c != VS16)


def is_couple(seq):
    """Man and woman joined by ZWJ: the search also finds the sequence with the two swapped."""
    return MAN in seq and WOMAN in seq and ZWJ in seq


def equivalent_zwj(seq):
    """The ZWJ sequence that means the same as a single emoji of people, or []."""
    if not seq or seq[0] not in EQUIVALENT_ZWJ or len(seq) > 2:
        return []
    tone = seq[1:] if len(seq) == 2 and seq[1] in SKIN_TONES else []
    if len(seq) == 2 and not tone:
        return []
    out = []
    for c in EQUIVALENT_ZWJ[seq[0]]:
        out.append(c)
        if c in (MAN, WOMAN, BOY, PERSON):
            out += tone
    return out


def emoji_flags(seq, name):
    flags = LFG_GRAPHIC_EMOJI
    multi = len(strip_vs(seq)) > 1
    # Every sequence is indexed, a character with U+FE0F too: pasted text finds it whole.
    if len(seq) > 1:
        flags |= LFG_SEQ_INDEXED
    if any(c in SKIN_TONES for c in seq):
        flags |= LFG_SKIN_OR_COMPONENT
    elif multi:
        flags |= LFG_SEARCHABLE
    if ZWJ in seq and name.startswith('family'):
        flags |= LFG_MISRENDER_FAMILY
        if BOY in seq and GIRL in seq:
            flags |= LFG_FAMILY_BOY_GIRL
    if is_couple(seq):
        flags |= LFG_COUPLE
    return flags


def emoji_version_rows(versions):
    """Emoji version name -> row of uc::versionInfo: the row that carries the emoji name, or
    else the row of the Unicode version of the same name (15.1 has no emoji name of its own)."""
    rows = {v['name']: v['row'] for v in versions if v['name']}
    rows.update({v['emojiName']: v['row'] for v in versions if v['emojiName']})
    return rows


def read_emoji(ucd, is_encoded, version_rows):
    path = ucd.path(os.path.join('emoji', 'emoji-test.txt'))
    root = Node(text='Emoji', flags=LFG_TRANSLATE)
    group = subgroup = None
    for row in gentools.read_emoji_test(ucd):
        no = row.line
        if row.kind == 'group':
            group = Node(text=folder_key(row.name), flags=LFG_TRANSLATE)
            if row.name == COMPONENT_GROUP:
                group.flags |= LFG_NO_COUNTER
            root.children.append(group)
            subgroup = None
            continue
        if row.kind == 'subgroup':
            if group is None:
                raise InputError(path, no, 'subgroup outside a group')
            subgroup = Node(text=folder_key(row.name), flags=LFG_TRANSLATE)
            group.children.append(subgroup)
            continue
        if row.status in ('minimally-qualified', 'unqualified'):
            continue
        if row.status not in ('fully-qualified', 'component'):
            raise InputError(path, no, f'unknown status "{row.status}"')
        if subgroup is None:
            raise InputError(path, no, 'emoji outside a subgroup')
        if row.version not in version_rows:
            raise InputError(path, no, f'unknown emoji version E{row.version}')
        seq = list(row.codes)
        for c in seq:
            if not is_encoded(c):
                raise InputError(path, no, f'U+{c:04X} is not encoded')
        flags = emoji_flags(seq, row.name)
        if row.status == 'component':
            flags |= LFG_SKIN_OR_COMPONENT
        # Single characters take their names from the character records.
        text = row.name if len(strip_vs(seq)) > 1 else ''
        subgroup.children.append(
            Node(seq, text, flags, version_rows[row.version], equivalent_zwj(seq)))
    if not root.children:
        raise InputError(path, 0, 'no emoji groups')
    for group in root.children:
        for subgroup in group.children:
            nest_skin_tones(subgroup)
    return root


def nest_skin_tones(subgroup):
    """Moves skin-tone variants under the emoji they vary: the same sequence without skin tones
    in the same subgroup, or else (handshake) the toneless emoji that the run of variants follows."""
    def toned(node):
        return len(node.seq) > 1 and any(c in SKIN_TONES for c in node.seq)

    bases = {}
    for node in subgroup.children:
        if not toned(node):
            bases.setdefault(strip_vs(node.seq), node)
    kept, last_base = [], None
    for node in subgroup.children:
        if toned(node):
            base = bases.get(strip_vs(c for c in node.seq if c not in SKIN_TONES), last_base)
            if base is not None:
                base.children.append(node)
                continue
        else:
            last_base = node
        kept.append(node)
    subgroup.children = kept


class Names:
    """Names in the program's sentence case: character names, named sequences."""

    def __init__(self, ucd, cur):
        self.naming = dict(cur.naming)
        script_words = [w for long in gentools.read_script_aliases(ucd) for w in long.split('_')]
        self.naming['proper'] = {w.lower(): w for w in script_words
                                 if w.lower() not in cur.naming['common']}
        self.naming['proper'].update(cur.naming['proper'])
        self.chars, self.cats = {}, {}
        for e in gentools.read_unicode_data(ucd):
            if not e.name.startswith('<'):
                self.chars[e.first] = e.name
            for c in range(e.first, e.last + 1):
                self.cats[c] = e.fields[2]
        self.exceptions = cur.nameExceptions

    def __call__(self, name):
        return curated.sentence_case(name, self.naming, ())

    def of_char(self, c):
        return self.exceptions.get(c) or self(self.chars[c])


class Blocks:
    """Block name and the block's script (blocks.tsv) of a code point."""

    def __init__(self, ucd, cur):
        self.rows = list(zip(gentools.read_blocks(ucd), cur.blocks))
        self.script_ids = [sc['id'] for sc in cur.scripts]

    def of(self, c):
        for ucd_block, row in self.rows:
            if ucd_block.first <= c <= ucd_block.last:
                return ucd_block.name, self.script_ids[row['ecScript']]
        raise KeyError(c)


def read_named_sequences(ucd, names, blocks, is_encoded):
    """(folder path, Node) of every named sequence: the Latin ones in NAMED_LATIN and
    NAMED_PHONETIC, the others in a folder of their script."""
    path = ucd.path('NamedSequences.txt')
    out = []
    for no, fields in gentools.ucd_lines(path):
        if len(fields) != 2:
            raise InputError(path, no, 'expected NAME;CODES')
        seq = gentools.parse_codes(path, no, fields[1])
        check_encoded(path, no, seq, is_encoded)
        block, script = blocks.of(seq[0])
        if script == 'Latn':
            # the letters of phonetic alphabets with tone marks go with the phonetics
            phonetic = block == 'IPA Extensions' or seq[0] == 0xE6
            folder = NAMED_PHONETIC if phonetic else NAMED_LATIN
        else:
            folder = f'{SCRIPTS}/{script}'
        out.append((folder, Node(seq, names(fields[0]), LFG_SEARCHABLE)))
    return out


def read_standardized_variants(ucd, names, blocks, is_encoded):
    """(folder path, Node) of every standardized variation sequence: the CJK compatibility ones
    in CJK_COMPAT, named after their ideograph; the others by SV_FOLDERS or by script, named
    after the base character and the variant."""
    path = ucd.path('StandardizedVariants.txt')
    out = []
    for no, fields in gentools.ucd_lines(path):
        if len(fields) < 2 or not fields[1]:
            raise InputError(path, no, 'expected CODES;DESCRIPTION;CONTEXT')
        seq = gentools.parse_codes(path, no, fields[0])
        check_encoded(path, no, seq, is_encoded)
        if fields[1].startswith('CJK COMPATIBILITY IDEOGRAPH-'):
            out.append((CJK_COMPAT, Node(seq, names(fields[1]))))
            continue
        block, script = blocks.of(seq[0])
        cat = names.cats.get(seq[0], '')
        folder = next((f for test, f in SV_FOLDERS if test(block, cat)), None)
        if folder is None:
            if script in ('Zyyy', 'Zinh') or script.upper() == script:
                raise InputError(path, no, f'no folder for U+{seq[0]:04X} of {block}')
            folder = f'{SCRIPTS}/{script}'
        # The description is lower case, with a remark in brackets at times.
        variant = re.sub(r'\s*\[.*?\]', '', fields[1]).strip()
        context = f' ({fields[2]})' if len(fields) > 2 and fields[2] else ''
        text = f'{names.of_char(seq[0])}, {variant}{context}'
        out.append((folder, Node(seq, text, LFG_SEARCHABLE)))
    return out


def read_presentation_pairs(ucd, is_encoded):
    """(folder path, Node) of every emoji variation sequence: text style and emoji style."""
    path = ucd.path(os.path.join('emoji', 'emoji-variation-sequences.txt'))
    out = []
    for no, fields in gentools.ucd_lines(path):
        seq = gentools.parse_codes(path, no, fields[0])
        check_encoded(path, no, seq, is_encoded)
        if len(seq) != 2 or seq[1] not in (VS15, VS16):
            raise InputError(path, no, 'expected a character and U+FE0E or U+FE0F')
        out.append((TEXT_STYLE if seq[1] == VS15 else EMOJI_STYLE, Node(seq)))
    return out


def check_encoded(path, no, seq, is_encoded):
    for c in seq:
        if not is_encoded(c):
            raise InputError(path, no, f'U+{c:04X} is not encoded')


def graft(roots, placed, emoji_seqs):
    """Puts generated nodes into their folders (made as needed, in the order first met), leaving
    out the sequences the emoji tree holds."""
    by_name = {r.text: r for r in roots}
    folders = {}

    def folder(path):
        if path in folders:
            return folders[path]
        head, _, last = path.rpartition('/')
        parent = folder(head) if head else None
        if parent is None:
            node = by_name[last]
        else:
            node = next((c for c in parent.children if not c.seq and c.text == last), None)
            if node is None:
                node = Node(text=last, flags=LFG_TRANSLATE)
                parent.children.append(node)
        folders[path] = node
        return node

    for path, node in placed:
        if tuple(node.seq) not in emoji_seqs:
            folder(path).children.append(node)


def read_library_notes(path, rows):
    """Misrendering notes of nodes: each row's sequence must be a node."""
    by_seq = {tuple(n.seq): n for n in rows if n.seq}
    for no, row in read_tsv(path, ['codes', 'kind', 'why']):
        seq = tuple(gentools.parse_codes(path, no, row['codes'].text))
        kind = row['kind'].text
        if kind not in MISRENDER_KINDS:
            raise InputError(path, no, f'unknown kind "{kind}"')
        if seq not in by_seq:
            raise InputError(path, no, 'no node holds this sequence')
        node = by_seq[seq]
        node.flags = (node.flags & ~0x700) | MISRENDER_KINDS[kind]


def derive_titles(node, in_emoji=False):
    """Nodes outside the emoji tree without a name of their own are titled by their codes."""
    for child in node.children:
        if child.seq and not in_emoji and not child.text:
            child.flags |= LFG_CODE_AS_NAME
        derive_titles(child, in_emoji or child.text == 'Emoji' and node.row == 0)


def check_unique(rows):
    seen = {}
    for n in rows:
        if n.seq:
            key = tuple(n.seq)
            if key in seen:
                raise InputError('library', 0, 'a sequence is two nodes: '
                                 + ' '.join(f'{c:04X}' for c in key))
            seen[key] = n


def read_curated_library(path, is_encoded):
    folders = {}
    roots = []
    for no, row in read_tsv(path, ['folder', 'codes', 'flags', 'name', 'alt']):
        folder, codes, letters, name, alt = (c.text for c in row.values())
        parts = folder.split('/')
        if parts[0] not in ROOT_FOLDERS[1:] or not all(parts):
            raise InputError(path, no, f'unknown folder "{folder}"')
        is_folder_row = codes == '-'
        letter_flags = CURATED_FOLDER_LETTERS if is_folder_row else CURATED_FLAG_LETTERS
        flags = 0
        for ch in letters:
            if ch not in letter_flags:
                raise InputError(path, no, f'unknown flag letter "{ch}"')
            flags |= letter_flags[ch]
        seq, alt_seq = [], []
        if not is_folder_row:
            seq = gentools.parse_codes(path, no, codes)
            alt_seq = gentools.parse_codes(path, no, alt) if alt else []
        elif name or alt:
            raise InputError(path, no, 'a folder row has neither name nor alt')
        for c in seq + alt_seq:
            if not is_encoded(c):
                raise InputError(path, no, f'U+{c:04X} is not encoded')
        parent = None
        for i in range(len(parts)):
            key = '/'.join(parts[:i + 1])
            if key not in folders:
                folders[key] = Node(text=parts[i], flags=LFG_TRANSLATE)
                (parent.children if parent else roots).append(folders[key])
            parent = folders[key]
        if is_folder_row:
            parent.flags |= flags
        else:
            parent.children.append(Node(seq, name, flags, 0, alt_seq))
    by_name = {r.text: r for r in roots}
    missing = [f for f in ROOT_FOLDERS[1:] if f not in by_name]
    if missing:
        raise InputError(path, 0, f'root folders without rows: {" ".join(missing)}')
    return [by_name[f] for f in ROOT_FOLDERS[1:]]


def walk(node, f):
    f(node)
    for child in node.children:
        walk(child, f)


def layout(root):
    """Breadth-first rows: the children of every node are contiguous."""
    rows = [root]
    root.row, root.parent = 0, 0
    i = 0
    while i < len(rows):
        node = rows[i]
        node.first_child = len(rows) if node.children else -1
        for child in node.children:
            child.row, child.parent = len(rows), node.row
            rows.append(child)
        i += 1
    if len(rows) > 0x7FFF:
        raise InputError('library', 0, 'too many nodes for int16 rows')
    return rows


class Pool:
    """Concatenated literal with each distinct item stored once."""

    def __init__(self):
        self.items, self.offsets, self.size = [], {}, 0

    def add(self, item, length):
        if length == 0:
            return 0
        if item not in self.offsets:
            self.offsets[item] = self.size
            self.items.append(item)
            self.size += length
        return self.offsets[item]


def emit_lib(rows, countries, out_path):
    seqs, texts = Pool(), Pool()
    cells = []
    for n in rows:
        s = seqs.add(tuple(n.seq), len(n.seq))
        t = texts.add(n.text, len(n.text.encode('utf-8')))
        a = seqs.add(tuple(n.alt), len(n.alt))
        cells.append((s, t, a))
    out = ['// Generated by tools/gen_library.py; do not edit.',
           '#include "uc/UcLib.h"', '#include "uc/UcCountries.h"', '', '#include <iterator>', '']
    out += constant_checks()
    out += ['', 'namespace {', '']
    out.append('constexpr char32_t SEQS[] =')
    out += gentools.literal_lines('U', [gentools.u32_body(s) for s in seqs.items])
    out[-1] += ';'
    out.append('constexpr char8_t TEXTS[] =')
    out += gentools.literal_lines('u8', [gentools.u8_body(t) for t in texts.items])
    out[-1] += ';'
    out += ['', '}  // namespace', '',
            gentools.size_check('uc::libNodes', len(rows), ORIGIN),
            '', 'constinit const uc::LibNode uc::libNodes[uc::N_LIB_NODES] = {']
    for n, (s, t, a) in zip(rows, cells):
        tlen = len(n.text.encode('utf-8'))
        out.append(f'    {{{{SEQS + {s}, {len(n.seq)}}}, {{TEXTS + {t}, {tlen}}}, {n.parent}, '
                   f'{len(n.children)}, {n.first_child}, Flags<uc::Lfg>(uint16_t(0x{n.flags:X})), '
                   f'{n.version}, {{SEQS + {a}, {len(n.alt)}}}}},')
    out.append('};')
    out.append('')
    emit_countries(countries, out)
    gentools.write_if_changed(out_path, '\n'.join(out) + '\n')


def constant_checks():
    return gentools.static_asserts(ORIGIN, gentools.enum_checks('uc::Lfg', LFG, 'unsigned'), True)


def emit_key_array(out, name, prefix, keys):
    out.append(gentools.size_check(f'cou::{name}', len(keys), ORIGIN))
    out.append(f'constinit const char* const cou::{name}[{len(keys)}] = {{')
    for k in keys:
        out.append(f'    {gentools.char_literal("" if k == "-" else prefix + k)},')
    out.append('};')


def emit_countries(countries, out):
    emit_key_array(out, 'typeKeys', 'Lib.Sta.', TYPE_KEYS)
    emit_key_array(out, 'originKeys', 'Lib.Ori.', ORIGIN_KEYS)
    emit_key_array(out, 'popKeys', 'Lib.Pop.', POP_KEYS)
    emit_key_array(out, 'locKeys', 'Lib.Loc.', LOC_KEYS)
    out.append('')
    out.append(gentools.size_check('cou::ALL_COUNTRIES', len(countries), ORIGIN))
    out.append('constinit const cou::Country cou::ALL_COUNTRIES[cou::N_COUNTRIES] = {')
    for code, status, loc, origin, pop, expl in countries:
        key = (ord(code[0]) << 8) | ord(code[1])
        out.append(f'    {{cou::TwoLetters(0x{key:04X}), {status}, {loc}, {origin}, '
                   f'{gentools.u8_literal(expl)}, {pop}}},  // {code}')
    out.append('};')


def check_bracketing(path, no, code, origin, expl):
    """The bracketed letters of an explanation are the two letters of the code, in order; a code
    with a story of its own (its origin key is the code) may bracket only some of them."""
    letters = ''.join(re.findall(r'\[([^\]]*)\]', expl)).upper()
    if not letters:
        raise InputError(path, no, 'explanation without bracketed letters')
    ok = letters == code
    if origin == code and not ok:
        ok = letters in (code[0], code[1])
    if not ok:
        raise InputError(path, no, f'bracketed letters "{letters}" are not the code {code} in order')


def read_countries(path, iso_json, flag_codes):
    with open(iso_json, encoding='utf-8') as f:
        official = {d['alpha_2'] for d in json.load(f)['3166-1']}
    rows = []
    columns = ['code', 'status', 'location', 'origin', 'population', 'explanation']
    for no, row in read_tsv(path, columns):
        code, status, loc, origin, pop, expl = (c.text for c in row.values())
        if not re.fullmatch('[A-Z]{2}', code):
            raise InputError(path, no, f'bad region code "{code}"')
        if rows and rows[-1][0] >= code:
            raise InputError(path, no, f'"{code}" is out of order')
        for value, keys, what in ((status, TYPE_KEYS, 'status'), (loc, LOC_KEYS, 'location'),
                                  (origin, ORIGIN_KEYS, 'origin'), (pop, POP_KEYS, 'population')):
            if value not in keys:
                raise InputError(path, no, f'unknown {what} "{value}"')
        if expl:
            check_bracketing(path, no, code, origin, expl)
        rows.append((code, TYPE_KEYS.index(status), LOC_KEYS.index(loc),
                     ORIGIN_KEYS.index(origin), POP_KEYS.index(pop), expl))
    codes = {r[0] for r in rows}
    if not official <= codes:
        raise InputError(path, 0, f'ISO codes without rows: {" ".join(sorted(official - codes))}')
    if codes != flag_codes:
        raise InputError(path, 0, 'rows differ from the region flags of emoji-test.txt: '
                         + ' '.join(sorted(codes ^ flag_codes)))
    return rows


def region_flags(rows):
    codes = set()
    for n in rows:
        if len(n.seq) == 2 and all(0x1F1E6 <= c <= 0x1F1FF for c in n.seq):
            codes.add(''.join(chr(c - 0x1F1E6 + ord('A')) for c in n.seq))
    return codes


def emit_sutton(path, out_path):
    runs = []
    for no, row in read_tsv(path, ['first', 'last', 'rotations', 'fills', 'kind']):
        try:
            first, last, rot, fill = (int(row[k].text, 16)
                                      for k in ('first', 'last', 'rotations', 'fills'))
            kind = int(row['kind'].text)
        except ValueError:
            raise InputError(path, no, 'bad number')
        expected = runs[-1][1] + 1 if runs else SW_FIRST
        if first != expected or last < first:
            raise InputError(path, no, f'run should start at U+{expected:04X}')
        if rot > 0xFFFF or fill > 0x3F or kind not in SW_KINDS.values():
            raise InputError(path, no, 'mask or kind out of range')
        runs.append((first, last, rot, fill, kind))
    if not runs or runs[-1][1] != SW_LAST:
        raise InputError(path, 0, f'runs should end at U+{SW_LAST:04X}')
    checks = [('sw::FIRST', SW_FIRST), ('sw::N_CHARS', SW_LAST - SW_FIRST + 1)]
    out = ['// Generated by tools/gen_library.py; do not edit.', '#include "uc/UcSutton.h"', '',
           '#include <iterator>', '']
    out += gentools.static_asserts(ORIGIN, checks + gentools.enum_checks('sw::Kind', SW_KINDS))
    out += [gentools.size_check('sw::data', SW_LAST - SW_FIRST + 1, ORIGIN), '',
            'constinit const sw::Char sw::data[sw::N_CHARS] = {']
    for first, last, rot, fill, kind in runs:
        out.append(f'    // U+{first:04X}..U+{last:04X}')
        for _ in range(first, last + 1):
            out.append(f'    {{0x{rot:04X}, 0x{fill:02X}, {kind}}},')
    out.append('};')
    gentools.write_if_changed(out_path, '\n'.join(out) + '\n')


def qcolor(hex_colour):
    return 'QColor(0x{}, 0x{}, 0x{})'.format(hex_colour[1:3], hex_colour[3:5], hex_colour[5:7])


# Continents the C++ code names (uc::EcContinent), tied to their rows by key
NAMED_CONTINENTS = ('NONE', 'CJK')


def emit_continents(continents, out_path):
    rows = {c['key']: c['row'] for c in continents}
    for key in NAMED_CONTINENTS:
        if key not in rows:
            gentools.fail('continents.tsv', 0, f'no continent {key}, which uc::EcContinent names')
    checks = [(f'int(uc::EcContinent::{key})', rows[key]) for key in NAMED_CONTINENTS]
    out = ['// Generated by tools/gen_library.py; do not edit.', '#include "uc/UcTables.h"', '',
           '#include <iterator>', '',
           *gentools.static_asserts(ORIGIN, checks),
           gentools.size_check('uc::continentInfo', len(continents), ORIGIN),
           'const uc::Continent uc::continentInfo[uc::N_CONTINENTS] {']
    for c in continents:
        collapse = ', '.join(qcolor(x) for x in c['collapse'])
        out.append(f"    {{ {{ {qcolor(c['bg'])}, {qcolor(c['fg'])}, {qcolor(c['frame'])}, "
                   f"{'true' if c['swap'] else 'false'} }}, {{ {collapse} }}, "
                   f"{'false' if c['ownColors'] else 'true'} }},  // {c['key']}")
    out.append('};')
    gentools.write_if_changed(out_path, '\n'.join(out) + '\n')


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    gentools.add_ucd_arguments(ap)
    ap.add_argument('--curated', required=True)
    ap.add_argument('--iso3166', required=True, help="iso-codes' iso_3166-1.json")
    ap.add_argument('--out', required=True)
    args = ap.parse_args()
    ucd = gentools.ucd_of(args)
    curated_dir = args.curated
    versions = curated.load_versions(os.path.join(curated_dir, 'versions.tsv'))
    continents = curated.load_continents(os.path.join(curated_dir, 'continents.tsv'))
    cur = curated.load(curated_dir)
    is_encoded = read_encoded(ucd)
    names, blocks = Names(ucd, cur), Blocks(ucd, cur)
    emoji = read_emoji(ucd, is_encoded, emoji_version_rows(versions))
    root = Node(text='', flags=0)
    root.children = [emoji] + read_curated_library(
        os.path.join(curated_dir, 'library.tsv'), is_encoded)
    emoji_seqs = set()
    walk(emoji, lambda n: emoji_seqs.add(tuple(n.seq)))
    graft(root.children[1:], read_named_sequences(ucd, names, blocks, is_encoded)
          + read_standardized_variants(ucd, names, blocks, is_encoded)
          + read_presentation_pairs(ucd, is_encoded), emoji_seqs)
    rows = layout(root)
    derive_titles(root)
    check_unique(rows)
    read_library_notes(os.path.join(curated_dir, 'library_notes.tsv'), rows)
    countries = read_countries(os.path.join(curated_dir, 'countries.tsv'), args.iso3166,
                               region_flags(rows))
    emit_lib(rows, countries, os.path.join(args.out, 'UcAutoLib.cpp'))
    emit_sutton(os.path.join(curated_dir, 'signwriting.tsv'),
                os.path.join(args.out, 'UcAutoSutton.cpp'))
    emit_continents(continents, os.path.join(args.out, 'UcAutoContinents.cpp'))


if __name__ == '__main__':
    sys.exit(gentools.run('gen_library', main))
