#!/usr/bin/env bash
# The library as a project outside this tree uses it: the build file of
# examples/outside-project/, copied into a project folder of its own beside
# a clone (a stand-in clone of this tree) and configured as its head comment
# says, with no build type (no optimisation: a constant the library passes
# by reference is then a symbol the link must find), must build and link
# its program, with no warning in what the configure and the build print (a
# precompiled header refused for other language settings is one), and every
# compile through the compiler cache, as the tree's own builds compile.  A
# second project beside the first, built after it, must find every compile
# in the cache: a project and its library are compiled once, not once per
# project, the program's own file (a copy of the ribbon frame example's in
# each project's folder) among them.  Prints each build's compiler cache
# line.
#   tests/scripts/outside-project.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/stand-in-clone.sh"

fail() { echo "outside-project: $*" >&2; exit 1; }
# One folder of this clone's, build/outside-project, holds the stand-in
# clone and the projects, at the same places in every run, so that their
# compiles are the same in every run and a run finds in the cache what the
# run before compiled (a run of another clone, in a folder of its own,
# finds few of them).  The folder is emptied when the run ends.  One run
# of a clone uses it at a time: the lock is a file beside it (never inside
# the folder that goes), a second run waits for it, and only the run that
# holds it empties the folder, so two runs at once neither collide nor
# delete each other's work; runs of two clones use folders of their own.
work=$root/build/outside-project
mkdir -p "$root/build"
exec 9>>"$work.lock"
if ! flock -n 9; then
  echo "outside-project: waiting for another run of this stage in this clone" >&2
  flock 9
fi
# What a run that was killed left.
rm -rf "$work"
mkdir "$work"
stand_in_clone "$root" "$work/trovconf"
trap 'rm -rf "$work"' EXIT
deps=$("$root/scripts/build-deps")

# Builds the project in folder $1 (its build folder $1/build); its output
# and its cache line in $1/output, the cache line in cache_line.
build_project() { # folder
  local project=$1 status=0
  mkdir -p "$project"
  cp "$root/examples/outside-project/CMakeLists.txt" "$root/examples/ribbon-frame/RibbonFrameExample.cpp" "$project/"
  {
    cmake -S "$project" -B "$project/build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$clone/cmake/toolchain-mingw64.cmake" \
      -DTROV_DEPS_PREFIX="$deps" -DTROVCONF_DIR="$clone" &&
      CCACHE_STATSLOG=$project/cache-log cmake --build "$project/build" -j"$(nproc)"
  } >"$project/output" 2>&1 || status=$?
  cat "$project/output"
  cache_line=$("$root/scripts/cache-count" "$project/cache-log")
  echo "$(basename "$project"): $cache_line"
  [ "$status" -eq 0 ] || fail "the configure or the build of $(basename "$project") failed (status $status)"

  local folder=$project/build build_type
  build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$folder/CMakeCache.txt")
  [ -z "$build_type" ] || fail "$folder has build type $build_type, not none"
  [ -f "$folder/outside_example.exe" ] || fail "no outside_example.exe in $folder"
  if grep -i -E 'warning:|CMake Warning' "$project/output" >"$project/warnings"; then
    fail "the configure or the build printed $(wc -l <"$project/warnings") warning lines, the first: $(head -1 "$project/warnings")"
  fi
  # Every compile of the program and of the library, by its command.
  if grep -q '^TROV_CCACHE_PROGRAM:FILEPATH=/' "$folder/CMakeCache.txt"; then
    ninja -C "$folder" -t commands outside_example | grep -e ' -c ' >"$project/compiles" || true
    [ -s "$project/compiles" ] || fail "no compile command found for outside_example"
    if grep -v -e '/ccache ' "$project/compiles" >"$project/uncached"; then
      fail "$(wc -l <"$project/uncached") of $(wc -l <"$project/compiles") compiles bypass the compiler cache, the first: $(head -1 "$project/uncached" | cut -c1-400)"
    fi
  fi
  # The program's own file is the project's copy, which a compile read.
  local own="" copy
  copy=$(realpath -m -- "$project/RibbonFrameExample.cpp")
  own=$(ninja -C "$folder" -t deps | sed -n 's/^ *\(.*RibbonFrameExample\.cpp\)$/\1/p' |
        while read -r dep; do (cd "$folder" && realpath -m -- "$dep"); done | sort -u)
  [ "$own" = "$copy" ] ||
    fail "the program was not compiled from its own file, $copy (compiles read: ${own:-none})"
}

# The sources of the compiles in a stats log that missed the cache.
missed() { # stats log
  awk '/^# / { source = substr($0, 3); next } $1 == "cache_miss" { print source }' "$1" | sort -u | tr '\n' ' '
}

# The first project has the same folder in every run; the second a name
# no run had before, so that what it finds in the cache is what a project
# of another name compiled (an earlier run's second project compiled
# nothing under its name).
second=$(mktemp -d "$work/two.XXXXXX")
build_project "$work/one"
build_project "$second"
if grep -q '^TROV_CCACHE_PROGRAM:FILEPATH=/' "$second/build/CMakeCache.txt"; then
  # Every compile of the second project a hit: as many hits as compile
  # commands, and nothing else (a miss, or a call the cache did not cache).
  compiles=$(wc -l <"$second/compiles")
  [ "$cache_line" = "compiler cache: $compiles hits, 0 misses" ] ||
    fail "a second project beside the first compiled anew what the first compiled ($cache_line, of $compiles compiles; missed: $(missed "$second/cache-log"))"
fi
echo "outside-project: outside_example.exe built and linked without optimisation, with no warning, every compile through the compiler cache, and a second project found every compile in the cache, its own program file among them"
