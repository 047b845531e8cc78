#!/usr/bin/env bash
# The library as a project outside this tree uses it: the build file of
# examples/outside-project/, configured as its head comment says, with no
# build type (no optimisation: a constant the library passes by reference
# is then a symbol the link must find), must build and link its program,
# with no warning in what the configure and the build print (a precompiled
# header refused for other language settings is one), and every compile of
# the build through the compiler cache, as the tree's own builds compile.
# Prints the build's compiler cache line.
#   tests/scripts/outside-project.sh [BUILD_FOLDER]   (default build/outside)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
folder=${1:-$root/build/outside}

fail() { echo "outside-project: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deps=$("$root/scripts/build-deps")
status=0
{
  if [ ! -f "$folder/build.ninja" ]; then
    cmake -S "$root/examples/outside-project" -B "$folder" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
      -DTROV_DEPS_PREFIX="$deps" -DTROVCONF_DIR="$root"
  fi &&
    CCACHE_STATSLOG=$work/cache-log cmake --build "$folder" -j"$(nproc)"
} >"$work/output" 2>&1 || status=$?
cat "$work/output"
"$root/scripts/cache-count" "$work/cache-log"
[ "$status" -eq 0 ] || fail "the configure or the build failed (status $status)"

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$folder/CMakeCache.txt")
[ -z "$build_type" ] || fail "$folder has build type $build_type, not none"
[ -f "$folder/outside_example.exe" ] || fail "no outside_example.exe in $folder"
if grep -i -E 'warning:|CMake Warning' "$work/output" >"$work/warnings"; then
  fail "the configure or the build printed $(wc -l <"$work/warnings") warning lines, the first: $(head -1 "$work/warnings")"
fi
# Every compile of the program and of the library, by its command.
if grep -q '^TROV_CCACHE_PROGRAM:FILEPATH=/' "$folder/CMakeCache.txt"; then
  ninja -C "$folder" -t commands outside_example | grep -e ' -c ' >"$work/compiles" || true
  [ -s "$work/compiles" ] || fail "no compile command found for outside_example"
  if grep -v -e '/ccache ' "$work/compiles" >"$work/uncached"; then
    fail "$(wc -l <"$work/uncached") of $(wc -l <"$work/compiles") compiles bypass the compiler cache, the first: $(head -1 "$work/uncached" | cut -c1-400)"
  fi
fi
echo "outside-project: outside_example.exe built and linked without optimisation, with no warning, every compile through the compiler cache"
