#!/usr/bin/env python3
"""Fails when a tracked C++ file is not laid out as clang-format lays it out.

Usage: clang_format.test.py CLANG_FORMAT SOURCE_DIR
"""
import concurrent.futures
import pathlib
import subprocess
import sys

SUFFIXES = {'.h', '.hpp', '.cpp', '.cc', '.cxx'}


def tracked_sources(root: pathlib.Path) -> list[pathlib.Path]:
    try:
        out = subprocess.run(['git', '-C', str(root), 'ls-files', '-z'], check=True,
                             capture_output=True).stdout.decode()
        names = [n for n in out.split('\0') if n]
    except (OSError, subprocess.CalledProcessError):
        # An exported tree without git: every C++ file outside the build trees.
        names = [str(p.relative_to(root)) for p in root.rglob('*')
                 if not p.relative_to(root).parts[0].startswith('build')]
    return sorted(root / n for n in names if pathlib.Path(n).suffix in SUFFIXES)


def main() -> int:
    clang_format, root = sys.argv[1], pathlib.Path(sys.argv[2])
    differing = []
    files = tracked_sources(root)
    def formatted(path: pathlib.Path) -> bytes:
        return subprocess.run([clang_format, '--style=file', str(path)], check=True,
                              capture_output=True).stdout

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for path, want in zip(files, pool.map(formatted, files)):
            if want != path.read_bytes():
                differing.append(path.relative_to(root))
    for path in differing:
        print(f'{path}: differs from clang-format (run: clang-format -i {path})')
    print(f'{len(files)} files checked, {len(differing)} differ')
    return 1 if differing else 0


if __name__ == '__main__':
    sys.exit(main())
