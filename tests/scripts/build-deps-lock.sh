#!/usr/bin/env bash
# The dependency build shared by clones: scripts/build-deps run side by side
# on one cache, with a stand-in build (TROV_DEPS_FAKE_BUILD) that takes a
# second and counts its runs.  Checks that runs at the same moment on an
# empty cache both succeed and print the same complete install, built once;
# that a complete install is used and never removed or rebuilt; that no run
# ever shows an install folder without its completion mark; that a failed
# build leaves nothing behind and releases the lock; and that what an
# interrupted build left is replaced.  Exit 0 when all hold, 1 otherwise.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_deps="$root/scripts/build-deps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "build-deps lock: FAILED: $*"; failures=$((failures + 1)); }

# The stand-in: fills the folder it is given after FAKE_SECONDS, or fails
# when FAKE_FAIL is set; each run adds a line to FAKE_RUNS.
cat >"$work/fake-build" <<'FAKE'
#!/usr/bin/env bash
echo run >>"$FAKE_RUNS"
sleep "${FAKE_SECONDS:-1}"
[ -z "${FAKE_FAIL:-}" ] || exit 1
mkdir -p "$1/lib" "$1/include"
echo library >"$1/lib/libfake.a"
FAKE
chmod +x "$work/fake-build"
export TROV_DEPS_FAKE_BUILD="$work/fake-build"
export FAKE_RUNS="$work/runs"

runs() { [ -f "$FAKE_RUNS" ] && wc -l <"$FAKE_RUNS" || echo 0; }

# Starts two runs at once on the cache $1 (outputs in $work/out-{a,b}),
# watches, while they run, that every install folder there has its mark,
# and waits for both; their statuses in $work/status-{a,b}.
run_two() {
  local cache=$1 a b seen_partial=""
  TROV_DEPS_CACHE="$cache" "$build_deps" >"$work/out-a" 2>"$work/err-a" &
  a=$!
  TROV_DEPS_CACHE="$cache" "$build_deps" >"$work/out-b" 2>"$work/err-b" &
  b=$!
  while kill -0 "$a" 2>/dev/null || kill -0 "$b" 2>/dev/null; do
    for dir in "$cache"/mingw64-*; do
      [ -d "$dir" ] && [ ! -f "$dir/.complete" ] && seen_partial=$dir
    done
    sleep 0.05
  done
  wait "$a"; echo $? >"$work/status-a"
  wait "$b"; echo $? >"$work/status-b"
  [ -z "$seen_partial" ] || fail "$2: the install folder $seen_partial was seen without its completion mark"
}

# Both runs succeeded and printed one line, the same complete install with
# the stand-in's library.
both_print_the_install() { # case name
  local out_a out_b
  out_a=$(cat "$work/out-a"); out_b=$(cat "$work/out-b")
  [ "$(cat "$work/status-a")" = 0 ] && [ "$(cat "$work/status-b")" = 0 ] ||
    fail "$1: a run failed (statuses $(cat "$work/status-a") and $(cat "$work/status-b")): $(cat "$work/err-a" "$work/err-b")"
  [ "$(wc -l <"$work/out-a")" = 1 ] || fail "$1: the first run printed more or less than one line: $out_a"
  [ "$out_a" = "$out_b" ] || fail "$1: the runs printed different folders: '$out_a' and '$out_b'"
  [ -f "$out_a/.complete" ] && [ -f "$out_a/lib/libfake.a" ] || fail "$1: '$out_a' is not a complete install"
}

no_staging_left() { # cache, case name
  local left
  left=$(find "$1" -maxdepth 1 -name '.staging.*' | head -1)
  [ -z "$left" ] || fail "$2: the staging folder $left was left behind"
}

# 1. An empty cache, two runs at the same moment: built once, both succeed.
cache="$work/empty/deps"
run_two "$cache" "empty cache"
both_print_the_install "empty cache"
[ "$(runs)" = 1 ] || fail "empty cache: the build ran $(runs) times, not once"
no_staging_left "$cache" "empty cache"

# 2. The same cache, now complete: both use it, nothing is built or removed.
install=$(cat "$work/out-a")
echo kept >"$install/kept"
run_two "$cache" "complete install"
both_print_the_install "complete install"
[ "$(cat "$work/out-a")" = "$install" ] || fail "complete install: the runs printed another folder"
[ "$(runs)" = 1 ] || fail "complete install: the build ran again"
[ -f "$install/kept" ] || fail "complete install: the install was removed or replaced"

# 3. A failed build leaves no install and no staging folder, prints nothing
# on the standard output, and the next run builds.
rm -f "$FAKE_RUNS"
cache="$work/failing/deps"
FAKE_FAIL=1 TROV_DEPS_CACHE="$cache" "$build_deps" >"$work/out-a" 2>"$work/err-a"
status=$?
[ "$status" -ne 0 ] || fail "failed build: the run reported success"
[ ! -s "$work/out-a" ] || fail "failed build: the run printed '$(cat "$work/out-a")'"
[ -z "$(find "$cache" -maxdepth 1 -name 'mingw64-*' | head -1)" ] || fail "failed build: an install folder was left"
no_staging_left "$cache" "failed build"
if ! out=$(TROV_DEPS_CACHE="$cache" "$build_deps" 2>"$work/err-a") || [ ! -f "$out/.complete" ]; then
  fail "failed build: the next run did not build: $(cat "$work/err-a")"
fi

# 4. What a build interrupted in place left (an install folder without its
# mark) and a staging folder of a killed run are replaced by a complete
# install; the cache named relative to the current folder is printed whole.
rm -f "$FAKE_RUNS"
mkdir -p "$work/interrupted"
cache="$work/interrupted/deps"
mkdir -p "$cache/mingw64-lzo2-2.10-2-openssl-3.0.20-1~deb12u2/lib" "$cache/.staging.killed"
echo half >"$cache/mingw64-lzo2-2.10-2-openssl-3.0.20-1~deb12u2/lib/half.a"
if out=$(cd "$work/interrupted" && TROV_DEPS_CACHE=deps "$build_deps" 2>"$work/err-a"); then
  [ "$out" = "$cache/mingw64-lzo2-2.10-2-openssl-3.0.20-1~deb12u2" ] ||
    fail "interrupted build: the run printed '$out', not the whole path of the install"
  [ -f "$out/.complete" ] && [ -f "$out/lib/libfake.a" ] && [ ! -e "$out/lib/half.a" ] ||
    fail "interrupted build: the half-built folder was not replaced by a complete install"
else
  fail "interrupted build: the run failed: $(cat "$work/err-a")"
fi
no_staging_left "$cache" "interrupted build"

if [ "$failures" -gt 0 ]; then
  echo "build-deps lock: $failures check(s) failed"
  exit 1
fi
echo "build-deps lock: ok"
