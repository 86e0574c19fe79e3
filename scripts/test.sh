#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and warnings as errors,
# and runs every test headless. Then builds the program a second time with clang, as the
# README's fuzz build does, and replays every fuzz corpus through its libFuzzer target: clang
# warns where gcc does not, and the documented fuzz build must keep building.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DTALVEN_SANITIZE=ON -DTALVEN_WERROR=ON -DTALVEN_TESTS=ON
cmake --build "$here/build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$here/build" --output-on-failure -j "$(nproc)" --timeout 300
# ctest starts every test in a process of its own. Each test program runs once more as a
# whole, so that a test leaving an environment variable, a file or a setting behind fails
# here instead of breaking only the tests after it when someone runs the program at once.
find "$here/build/tests" -maxdepth 1 -type f -name 'test_*' -perm -u+x ! -name '*.*' -print0 \
  | xargs -0 -r -n 1 -P "$(nproc)" sh -c \
      'ASAN_OPTIONS=detect_leaks=0 "$1" --gtest_brief=1 > "$1.whole.log" 2>&1 \
         && echo "whole: $(basename "$1") passed" \
         || { cat "$1.whole.log"; echo "whole: $(basename "$1") FAILED"; exit 1; }' sh

CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DTALVEN_FUZZ=ON \
      -DTALVEN_SANITIZE=ON -DTALVEN_WERROR=ON -DTALVEN_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build-fuzz"
ctest --test-dir "$here/build-fuzz" --output-on-failure -j "$(nproc)" --timeout 300
