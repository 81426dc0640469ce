#!/usr/bin/env python3
"""Builds the emoji archive Fonts/emoji.zip that the emoji painter reads.

Usage: gen_emoji.py --npm NOTO_TGZ --noto NOTO_DIR --ucd UCD_DIR --unicode-version X.Y.Z
                    --out ZIP [--rsvg rsvg-convert] [--jobs N]

Inputs
  NOTO_TGZ                         npm package @iconify-json/noto (as `npm pack` leaves it):
                                   package/chars.json maps sequences ("1f468-200d-1f469", hex
                                   with leading zeros, no U+FE0F) to icon names, and
                                   package/icons.json holds the icon bodies (128 x 128 art
                                   without the <svg> element) and aliases between names
  NOTO_DIR/flags/emoji_u*.svg      region and subdivision flags ("emoji_u1f1e6_1f1e8.svg"); a
                                   file of a few bytes holding another file's name is an alias
  NOTO_DIR/components/emoji_u*.svg the skin tone and hair components
  UCD_DIR/emoji/emoji-test.txt     every fully-qualified and component sequence must end up with
                                   a file (or be one of the flags the painter draws as another)

Preparing the art (Qt's SVG renderer handles less than the art uses):
  - plain href="…" becomes xlink:href="…": Qt 6.4 follows only xlink:href from gradients and
    <use> elements, so a gradient inheriting its stops through href draws nothing;
  - a gradient that refers to another gets the geometry attributes it inherits from it
    written out (units, transform, spread; x1..y2 or cx, cy, r, fx, fy, fr): Qt takes only
    the stops from the gradient referred to, and draws the rest at its defaults;
  - stop-color="rgba(r, g, b, a)" becomes stop-color="#rrggbb", with stop-opacity="a" unless
    the stop has its own: Qt 6.4 reads no rgba() colour there and draws black;
  - a file using clip paths is stored as an SVG holding one PNG of it, rendered by rsvg-convert
    at PNG_SIZE pixels on its longer side, in a data-URI <image>: Qt 6.4 ignores clip-path, and
    the unclipped shapes would spill over the picture. 512 pixels keep a 170-pixel sample sharp
    at device pixel ratio 2.

Output: a ZIP archive (entries deflated, fixed time stamps, so equal inputs give equal bytes)
  "tape.bin"  the index, all numbers little-endian, fields packed:
                u32 count
                count records of:
                  u16 subtape     number N of the data block holding the file
                  u32 offset      byte offset of the file in that block
                  u32 length      byte length of the file
                  u16 nameLength  length of the name in bytes
                  name            the file name, ASCII, no terminator
              records are sorted by name; every name is unique
  "%u.bin"    data blocks 0.bin, 1.bin ...: SVG files one after another, nothing between them;
              files are packed in name order into blocks of about BLOCK_SIZE bytes (a block
              holds at least one file, so a big file makes a block of its own)
  File name of a sequence: its code points other than U+FE0F in lower-case hex without leading
  zeros, joined by "-", then ".svg" ("1f600.svg", "2764.svg", "1f468-200d-1f469.svg").

Any input the builder does not understand stops it with the file (and line).
"""

import argparse
import base64
import concurrent.futures
import io
import json
import os
import re
import struct
import subprocess
import sys
import tarfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gentools  # noqa: E402
from gentools import InputError, fail  # noqa: E402

VS16 = 0xFE0F
BLOCK_SIZE = 256 * 1024
PNG_SIZE = 512
ZIP_TIME = (1980, 1, 1, 0, 0, 0)

# Flags the painter draws with another flag's file (EmojiPainter::followClone); their own
# files would never be read.
FLAG_CLONES = {
    (0x1F1E7, 0x1F1FB): (0x1F1F3, 0x1F1F4),  # BV -> NO
    (0x1F1F8, 0x1F1EF): (0x1F1F3, 0x1F1F4),  # SJ -> NO
    (0x1F1E8, 0x1F1F5): (0x1F1EB, 0x1F1F7),  # CP -> FR
    (0x1F1F2, 0x1F1EB): (0x1F1EB, 0x1F1F7),  # MF -> FR
    (0x1F1E9, 0x1F1EC): (0x1F1EE, 0x1F1F4),  # DG -> IO
    (0x1F1EA, 0x1F1E6): (0x1F1EA, 0x1F1F8),  # EA -> ES
    (0x1F1FA, 0x1F1F2): (0x1F1FA, 0x1F1F8),  # UM -> US
}

# Record layout of tape.bin: subtape, offset, length, nameLength.
TAPE_COUNT = struct.Struct('<I')
TAPE_RECORD = struct.Struct('<HIIH')

SVG_OPEN = ('<svg xmlns="http://www.w3.org/2000/svg" '
            'xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="%s">')
PLAIN_HREF = re.compile(r'(?<![\w:-])href=')
USES_CLIP_PATH = re.compile(r'clip-path\s*[=:]')
SVG_ELEMENT = re.compile(r'<svg\b[^>]*>')
VIEW_BOX = re.compile(r'\bviewBox="([^"]*)"')
NOTO_FILE = re.compile(r'^emoji_u([0-9a-f]+(?:_[0-9a-f]+)*)\.svg$')
GRADIENT = re.compile(r'<(linearGradient|radialGradient)\b([^>]*?)(/?)>')
ATTRIBUTE = re.compile(r'([\w:-]+)="([^"]*)"')
GRADIENT_SHARED = ('gradientUnits', 'gradientTransform', 'spreadMethod')
GRADIENT_OWN = {'linearGradient': ('x1', 'y1', 'x2', 'y2'),
                'radialGradient': ('cx', 'cy', 'r', 'fx', 'fy', 'fr')}
STOP = re.compile(r'<stop\b[^>]*>')
RGBA_STOP_COLOR = re.compile(
    r'stop-color="rgba\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*([0-9.]+)\s*\)"')


def file_name(seq):
    return '-'.join('%x' % c for c in seq if c != VS16) + '.svg'


def parse_hex_seq(text, sep, path):
    """'1f468-200d-1f469' (with its separator) as a tuple of code points."""
    return tuple(gentools.parse_codes(path, 0, text.replace(sep, ' ')))


# ---- reading ----------------------------------------------------------------

def read_npm(tgz):
    """Sequence -> SVG text of every sequence in the iconify package."""
    try:
        with tarfile.open(tgz) as tar:
            chars = json.load(tar.extractfile('package/chars.json'))
            icons = json.load(tar.extractfile('package/icons.json'))
    except (OSError, KeyError, tarfile.TarError, ValueError) as e:
        raise InputError(tgz, 0, 'cannot read the package: %s' % e) from None
    size = (icons.get('width', 16), icons.get('height', 16))
    bodies, aliases = icons['icons'], icons.get('aliases', {})
    out = {}
    for key, name in chars.items():
        seen = set()
        while name in aliases:
            if name in seen or set(aliases[name]) != {'parent'}:
                fail(tgz, 0, 'alias "%s" is a loop or transforms its icon' % name)
            seen.add(name)
            name = aliases[name]['parent']
        icon = bodies.get(name)
        if icon is None:
            fail(tgz, 0, 'chars.json names a missing icon "%s"' % name)
        if set(icon) - {'body', 'hidden'}:
            fail(tgz, 0, 'icon "%s" has its own size or place' % name)
        view_box = '0 0 %d %d' % (icon.get('width', size[0]), icon.get('height', size[1]))
        seq = parse_hex_seq(key, '-', tgz)
        out[seq] = SVG_OPEN % view_box + icon['body'] + '</svg>'
    return out


def read_noto(folder):
    """Sequence -> SVG text of the flags and components of the Noto emoji folder."""
    out = {}
    for sub in ('flags', 'components'):
        path = os.path.join(folder, sub)
        aliases = {}
        for entry in sorted(os.listdir(path)):
            m = NOTO_FILE.match(entry)
            if not m:
                if entry.endswith('.svg'):
                    fail(os.path.join(path, entry), 0, 'unknown file name')
                continue
            seq = parse_hex_seq(m.group(1), '_', entry)
            with open(os.path.join(path, entry), encoding='utf-8') as f:
                text = f.read()
            if NOTO_FILE.match(text.strip()):
                aliases[seq] = (text.strip(), entry)
            elif '<svg' in text:
                out[seq] = text
            else:
                fail(os.path.join(path, entry), 0, 'neither SVG nor an alias')
        for seq, (target, entry) in aliases.items():
            if seq in FLAG_CLONES:
                continue
            tseq = parse_hex_seq(NOTO_FILE.match(target).group(1), '_', entry)
            if tseq not in out:
                fail(os.path.join(path, entry), 0, 'alias of a missing file')
            out[seq] = out[tseq]
    return out


def read_rgi(ucd):
    """Fully-qualified and component sequences of emoji-test.txt with their lines."""
    path = ucd.path(os.path.join('emoji', 'emoji-test.txt'))
    seqs = []
    for row in gentools.read_emoji_test(ucd):
        if row.kind != 'emoji' or row.status in ('minimally-qualified', 'unqualified'):
            continue
        if row.status not in ('fully-qualified', 'component'):
            fail(path, row.line, 'unknown status "%s"' % row.status)
        seqs.append((tuple(row.codes), row.line))
    if not seqs:
        fail(path, 0, 'no emoji')
    return path, seqs


# ---- preparing the art --------------------------------------------------------

def png_in_svg(svg, rsvg, where):
    """The SVG rendered to PNG, wrapped in an SVG of the same view box."""
    root = SVG_ELEMENT.search(svg)
    box = VIEW_BOX.search(root.group(0)) if root else None
    if not box:
        fail(where, None, 'SVG without a view box')
    x, y, w, h = (float(v) for v in box.group(1).replace(',', ' ').split())
    scale = PNG_SIZE / max(w, h)
    run = subprocess.run(
        [rsvg, '--format=png', '--width=%d' % round(w * scale), '--height=%d' % round(h * scale)],
        input=svg.encode('utf-8'), capture_output=True)
    if run.returncode != 0 or not run.stdout.startswith(b'\x89PNG'):
        fail(where, None, 'rsvg-convert failed: %s' % run.stderr.decode(errors='replace'))
    data = base64.b64encode(run.stdout).decode('ascii')
    return (SVG_OPEN % box.group(1)
            + '<image x="%g" y="%g" width="%g" height="%g" xlink:href="data:image/png;base64,%s"/>'
            % (x, y, w, h, data) + '</svg>')


def inherit_gradients(svg):
    """Gradients referring to another get the attributes they inherit written out."""
    by_id = {}
    for m in GRADIENT.finditer(svg):
        attrs = dict(ATTRIBUTE.findall(m.group(2)))
        if 'id' in attrs:
            by_id[attrs['id']] = (m.group(1), attrs)

    def resolved(kind, attrs, seen):
        ref = attrs.get('xlink:href', attrs.get('href', ''))
        if not ref.startswith('#') or ref[1:] not in by_id or ref[1:] in seen:
            return attrs
        base_kind, base = by_id[ref[1:]]
        base = resolved(base_kind, base, seen | {ref[1:]})
        names = GRADIENT_SHARED + (GRADIENT_OWN[kind] if base_kind == kind else ())
        return dict(attrs, **{a: base[a] for a in names if a not in attrs and a in base})

    def rewrite(m):
        kind, text, close = m.groups()
        attrs = dict(ATTRIBUTE.findall(text))
        if 'href' not in attrs and 'xlink:href' not in attrs:
            return m.group(0)
        full = resolved(kind, attrs, {attrs.get('id')})
        extra = ''.join(' %s="%s"' % (a, v) for a, v in full.items() if a not in attrs)
        return '<%s%s%s%s>' % (kind, text, extra, close)

    return GRADIENT.sub(rewrite, svg)


def plain_stop_colors(svg, where):
    """rgba() stop colours as a colour and a stop opacity."""
    def rewrite(m):
        stop = m.group(0)
        if 'rgba(' not in stop:
            return stop
        color = RGBA_STOP_COLOR.search(stop)
        if not color:
            fail(where, None, 'unknown colour in %s' % stop)
        r, g, b = (int(color.group(i)) for i in (1, 2, 3))
        new = 'stop-color="#%02x%02x%02x"' % (r, g, b)
        if 'stop-opacity=' not in stop:
            new += ' stop-opacity="%s"' % color.group(4)
        return stop[:color.start()] + new + stop[color.end():]

    return STOP.sub(rewrite, svg)


def prepare(files, rsvg, jobs):
    """Name -> bytes of every file, and the names that became PNGs."""
    out, clipped = {}, []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        pending = {}
        for name, svg in files.items():
            if USES_CLIP_PATH.search(svg):
                pending[name] = pool.submit(png_in_svg, svg, rsvg, name)
                clipped.append(name)
            else:
                svg = inherit_gradients(PLAIN_HREF.sub('xlink:href=', svg))
                svg = plain_stop_colors(svg, name)
                out[name] = svg.encode('utf-8')
        for name, job in pending.items():
            out[name] = job.result().encode('utf-8')
    return out, clipped


# ---- writing ----------------------------------------------------------------

def pack(files):
    """Data blocks and tape.bin of the files, in name order."""
    blocks, records = [bytearray()], []
    for name in sorted(files):
        data = files[name]
        if blocks[-1] and len(blocks[-1]) + len(data) > BLOCK_SIZE:
            blocks.append(bytearray())
        if len(blocks) > 0xFFFF or len(name) > 0xFFFF:
            fail(name, None, 'too many blocks or too long a name for tape.bin')
        records.append((len(blocks) - 1, len(blocks[-1]), len(data), name.encode('ascii')))
        blocks[-1] += data
    tape = bytearray(TAPE_COUNT.pack(len(records)))
    for subtape, offset, length, name in records:
        tape += TAPE_RECORD.pack(subtape, offset, length, len(name)) + name
    return tape, blocks


def write_zip(path, tape, blocks):
    out = io.BytesIO()
    with zipfile.ZipFile(out, 'w') as z:
        for name, data in [('tape.bin', tape)] + [('%u.bin' % i, b) for i, b in enumerate(blocks)]:
            info = zipfile.ZipInfo(name, ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, bytes(data), compresslevel=9)
    gentools.write_if_changed(path, out.getvalue())


def main(argv):
    ap = argparse.ArgumentParser(description='Builds Fonts/emoji.zip.')
    ap.add_argument('--npm', required=True)
    ap.add_argument('--noto', required=True)
    gentools.add_ucd_arguments(ap)
    ap.add_argument('--out', required=True)
    ap.add_argument('--rsvg', default='rsvg-convert')
    ap.add_argument('--jobs', type=int, default=4)
    args = ap.parse_args(argv)
    return gentools.run('gen_emoji.py', lambda: build(args))


def build(args):
    start = time.monotonic()
    sources = read_npm(args.npm)
    for seq, svg in read_noto(args.noto).items():
        if seq in sources:
            fail(args.noto, 0, '%s is also in the npm package' % file_name(seq))
        sources[seq] = svg
    files = {}
    for seq, svg in sources.items():
        name = file_name(seq)
        if name in files:
            fail(args.npm, None, 'two sequences give the file name %s' % name)
        files[name] = svg
    test_path, rgi = read_rgi(gentools.ucd_of(args))
    for seq, no in rgi:
        if file_name(FLAG_CLONES.get(seq, seq)) not in files:
            fail(test_path, no, 'no picture for %s' % file_name(seq))
    data, clipped = prepare(files, args.rsvg, args.jobs)
    tape, blocks = pack(data)
    write_zip(args.out, tape, blocks)
    print('emoji.zip: %d files (%d as PNG), %d blocks, %d bytes, %.1f s'
          % (len(data), len(clipped), len(blocks), os.path.getsize(args.out),
             time.monotonic() - start))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
