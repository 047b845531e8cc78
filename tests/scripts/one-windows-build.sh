#!/usr/bin/env bash
# One build for every command, and no CMake run when nothing changed, seen in
# a stand-in clone (this tree's files under another folder, with build
# folders of its own) whose cmake command notes every call that is not a
# build:
#  1. scripts/build configures a new clone once, through scripts/configure:
#     one object's compile command there is the one in WIN_BUILD (default
#     build/win, which scripts/test configured when it runs this), but for
#     the clone's folder;
#  2. a real build of a small target, then the same build with nothing
#     changed: the second runs CMake neither itself nor through Ninja (which
#     runs it when it finds the build files older than what made them): no
#     cmake call but builds, build.ninja and the CMake cache untouched, and
#     nothing to do;
#  3. with a setting changed behind it, scripts/build configures again and
#     restores it (so the checks of 2 can fail);
#  4. scripts/build-fuzz and scripts/bench configure their folders once,
#     through scripts/configure, warnings as errors, and not again when
#     called again (their builds are not run here);
#  5. scripts/cache-count, which gives each build's cache line in
#     scripts/test from the build's own stats log, counts the build's own
#     compiles, not those another build made in the same cache meanwhile.
# The compiler cache hits an object only for the same command, so a
# difference in 1 is a second full compile for whoever runs both commands;
# a CMake run in 2 or 4 costs seconds at every build that has nothing to do.
#   tests/scripts/one-windows-build.sh [WIN_BUILD]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/stand-in-clone.sh"
win_build=${1:-$root/build/win}
# One object of the program's own library (its first unity batch), by its
# source's path in the build folder.
object_source=app/CMakeFiles/trov_app_core.dir/Unity/unity_app_0_cxx.cxx
# A target that builds in a moment (the manifest's resource object).
small_target=trov_manifest

fail() { echo "one-windows-build: $*" >&2; exit 1; }
[ -f "$win_build/compile_commands.json" ] || fail "$win_build is not configured (run scripts/build or scripts/test first)"

stand_in_clone "$root"

# The clone's cmake: notes each call in cmake_calls ("configure ARGS" for a
# configure, "build ARGS" for a build), and with TROV_TEST_NO_BUILD set runs
# no build.  Ninja runs CMake by its full path, past this: step 2 sees such
# a run by the files CMake writes.
real_cmake=$(command -v cmake)
cmake_calls=$clone.cmake-calls
stand_in_tools
cat >"$stand_in_tools_dir/cmake" <<EOF
#!/usr/bin/env bash
case \${1:-} in
  --build)
    echo "build \$*" >>"$cmake_calls"
    [ -z "\${TROV_TEST_NO_BUILD:-}" ] || exit 0 ;;
  -E|-P|--version|--help) ;;
  *) echo "configure \$*" >>"$cmake_calls" ;;
esac
exec "$real_cmake" "\$@"
EOF
chmod +x "$stand_in_tools_dir/cmake"
trap 'rm -rf "$clone" "$stand_in_tools_dir" "$cmake_calls"' EXIT

configures() { [ -f "$cmake_calls" ] && grep -c '^configure ' "$cmake_calls" || true; }

# The compile command of object_source in a build folder, with the tree's
# folder written as ROOT.
compile_command() { # build folder, tree folder
  python3 - "$1/compile_commands.json" "$2" "$object_source" <<'EOF'
import json, shlex, sys
entries, tree, source = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
found = [e for e in entries if e["file"].endswith("/" + source)]
if not found:
    sys.exit("no compile command for " + source)
# One argument a line, unquoted: CMake quotes a folder with a space in it,
# so the same command reads differently for a clone in such a folder.
print("\n".join(a.replace(tree, "ROOT") for a in shlex.split(found[0]["command"])))
EOF
}

# Runs a script of the clone with arguments; its error output in errors,
# its output in output.  Fails the test when the script fails.
run_in_clone() { # script, arguments...
  local script=$1 out
  shift
  : >"$cmake_calls"
  out=$(mktemp)
  "$clone/scripts/$script" "$@" >"$out" 2>"$out.errors" ||
    { cat "$out" "$out.errors" >&2; rm -f "$out" "$out.errors"; fail "scripts/$script $* failed"; }
  output=$(cat "$out"); errors=$(cat "$out.errors")
  rm -f "$out" "$out.errors"
}
said_configuring() { case $errors in *"configure: configuring"*) return 0 ;; esac; return 1; }
times_of() { stat -c %y "$@"; }

# 1. A new clone: configured once, as WIN_BUILD is.  A dry run of the build
#    tool: nothing is compiled.
run_in_clone build -- -n
said_configuring || fail "scripts/build did not configure a new clone through scripts/configure"
[ "$(configures)" = 1 ] || fail "scripts/build ran CMake $(configures) times in a new clone, not once: $(grep '^configure ' "$cmake_calls")"
ours=$(compile_command "$clone/build/win" "$clone")
theirs=$(compile_command "$win_build" "$root")
if [ "$ours" != "$theirs" ]; then
  echo "one-windows-build: $object_source compiles differently in $win_build (<) and in a new clone's scripts/build (>):" >&2
  diff <(echo "$theirs") <(echo "$ours") >&2 || true
  echo "one-windows-build: either the commands configure differently, or $win_build holds a setting given by hand beside scripts/configure's (its CMake cache tells)" >&2
  exit 1
fi

# 2. Built for real, then again with nothing changed.
run_in_clone build --target "$small_target"
made=$(times_of "$clone/build/win/build.ninja" "$clone/build/win/CMakeCache.txt")
run_in_clone build --target "$small_target"
! said_configuring || fail "scripts/build configured again with nothing changed"
[ "$(configures)" = 0 ] || fail "scripts/build ran CMake with nothing changed: $(grep '^configure ' "$cmake_calls")"
case $output in *"Re-running CMake"*) fail "a build with nothing changed re-ran CMake through Ninja: $output" ;; esac
[ "$(times_of "$clone/build/win/build.ninja" "$clone/build/win/CMakeCache.txt")" = "$made" ] ||
  fail "a build with nothing changed rewrote build.ninja or the CMake cache (CMake ran)"
case $output in *"no work to do"*) ;; *) fail "a build with nothing changed did work: $output" ;; esac

# 3. A setting changed behind scripts/build.
"$real_cmake" -S "$clone" -B "$clone/build/win" -DTROV_WERROR=OFF >/dev/null
run_in_clone build -- -n
said_configuring || fail "scripts/build did not configure a folder whose settings were changed"
[ "$(compile_command "$clone/build/win" "$clone")" = "$ours" ] || fail "scripts/build did not restore the settings"

# 4. The fuzz and benchmark builds' folders (their builds not run; the
#    benchmark program a stand-in that ends at once).
mkdir -p "$clone/build/bench/bench"
printf '#!/bin/sh\nexit 0\n' >"$clone/build/bench/bench/trov_bench"
chmod +x "$clone/build/bench/bench/trov_bench"
for entry in build-fuzz:fuzz bench:bench; do
  script=${entry%%:*} folder=$clone/build/${entry#*:}
  TROV_TEST_NO_BUILD=1 run_in_clone "$script"
  said_configuring || fail "scripts/$script did not configure build/${entry#*:} through scripts/configure"
  [ "$(configures)" = 1 ] || fail "scripts/$script ran CMake $(configures) times in a new clone, not once"
  grep -qx 'TROV_WERROR:BOOL=ON' "$folder/CMakeCache.txt" || fail "scripts/$script builds without warnings as errors"
  made=$(times_of "$folder/build.ninja" "$folder/CMakeCache.txt")
  TROV_TEST_NO_BUILD=1 run_in_clone "$script"
  [ "$(configures)" = 0 ] || fail "scripts/$script ran CMake again with nothing changed: $(grep '^configure ' "$cmake_calls")"
  [ "$(times_of "$folder/build.ninja" "$folder/CMakeCache.txt")" = "$made" ] ||
    fail "scripts/$script rewrote build.ninja or the CMake cache with nothing changed"
done

# 5. The cache count of a build: it compiles one file twice (a miss, then a
#    hit) while another build, not its own, compiles a file into the same
#    cache between the two.
work=$clone.cache-count
mkdir -p "$work"
trap 'rm -rf "$clone" "$stand_in_tools_dir" "$cmake_calls" "$work"' EXIT
export CCACHE_DIR=$work/cache TROV_CCACHE_DIR=$work/cache
unset CCACHE_STATSLOG
printf 'int own(void) { return 1; }\n' >"$work/own.c"
printf 'int other(void) { return 2; }\n' >"$work/other.c"
(cd "$work" && CCACHE_STATSLOG=$work/stats.log bash -c '
  ccache gcc -c own.c -o own-1.o
  touch own-first
  while [ ! -e other-done ]; do sleep 0.05; done
  ccache gcc -c own.c -o own-2.o') &
counting=$!
# The counted build ends with the test, whatever step fails.
trap 'kill "$counting" 2>/dev/null || true; rm -rf "$clone" "$stand_in_tools_dir" "$cmake_calls" "$work"' EXIT
while [ ! -e "$work/own-first" ] && kill -0 "$counting" 2>/dev/null; do sleep 0.05; done
other_status=0
(cd "$work" && ccache gcc -c other.c -o other.o) || other_status=$?
touch "$work/other-done"
[ "$other_status" -eq 0 ] || fail "the other build's compile failed"
wait "$counting" || fail "the counted build failed"
count=$("$root/scripts/cache-count" "$work/stats.log")
[ "$count" = "compiler cache: 1 hits, 1 misses" ] ||
  fail "the count of a build that missed once and hit once, beside another build's compile: $count"

echo "one-windows-build: scripts/build compiles as $(basename "$win_build") does; scripts/build, build-fuzz and bench configure through scripts/configure and run CMake only when a setting changed; a build's cache count is its own"
