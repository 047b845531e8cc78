#!/usr/bin/env bash
# The library as a project outside this tree uses it: the build file of
# examples/outside-project/, configured as its head comment says, with no
# build type (no optimisation: a constant the library passes by reference
# is then a symbol the link must find), must build and link its program.
#   tests/scripts/outside-project.sh [BUILD_FOLDER]   (default build/outside)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
folder=${1:-$root/build/outside}

deps=$("$root/scripts/build-deps")
if [ ! -f "$folder/build.ninja" ]; then
  cmake -S "$root/examples/outside-project" -B "$folder" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DTROV_DEPS_PREFIX="$deps" -DTROVCONF_DIR="$root" >/dev/null
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$folder/CMakeCache.txt")
[ -z "$build_type" ] || { echo "outside-project: $folder has build type $build_type, not none" >&2; exit 1; }
cmake --build "$folder" -j"$(nproc)"
[ -f "$folder/outside_example.exe" ] || { echo "outside-project: no outside_example.exe in $folder" >&2; exit 1; }
echo "outside-project: outside_example.exe built and linked without optimisation"
