#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and warnings as errors,
# and runs every test headless.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DTALVEN_SANITIZE=ON -DTALVEN_WERROR=ON -DTALVEN_TESTS=ON
cmake --build "$here/build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$here/build" --output-on-failure -j "$(nproc)" --timeout 300
