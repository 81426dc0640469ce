#!/usr/bin/env bash
# One command to use the program: install what is missing, build it, start it from the build
# tree (it reads Languages/, Fonts/ and Glyphary.xml beside itself). Needs a display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target Glyphary
exec ./build/Glyphary "$@"
