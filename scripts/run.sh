#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the control board. The folder
# the board starts in is its installation folder (default: ./talven-home); a new one gets
# the working folders, an output-control file, a material colour table and an example stack.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTALVEN_TESTS=OFF -DTALVEN_WERROR=OFF
cmake --build "$here/build-release"
home=${1:-"$here/talven-home"}
mkdir -p "$home"/{Input,Output,Stack,Results,NKData}
[ -e "$home/Output/output.ctr" ] || cp "$here/examples/output.ctr" "$home/Output/output.ctr"
[ -e "$home/ColorTab.txt" ] || cp "$here/examples/ColorTab.txt" "$home/ColorTab.txt"
for f in "$here"/examples/*.tst; do
  [ -e "$home/Stack/$(basename "$f")" ] || cp "$f" "$home/Stack/"
done
cd "$home"
exec "$here/build-release/src/app/talven"
