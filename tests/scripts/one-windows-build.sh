#!/usr/bin/env bash
# scripts/build (and so scripts/run) and scripts/test build the Windows side
# with the same settings, and a build with nothing changed does not run
# CMake again:
#  1. scripts/build, in a stand-in clone (this tree's files under another
#     folder, with build folders of its own), configures once: one object's
#     compile command there is the one in WIN_BUILD (default build/win, which
#     scripts/test configured when it runs this), but for the clone's folder;
#  2. run again with nothing changed, it does not configure;
#  3. with a setting changed behind it, it configures again and restores it
#     (so the check of 2 can fail).
# The compiler cache hits an object only for the same command, so a
# difference here is a second full compile for whoever runs both commands.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
win_build=${1:-$root/build/win}
# One object of the program's own library (its first unity batch), by its
# source's path in the build folder.
object_source=app/CMakeFiles/trov_app_core.dir/Unity/unity_app_0_cxx.cxx

fail() { echo "one-windows-build: $*" >&2; exit 1; }
[ -f "$win_build/compile_commands.json" ] || fail "$win_build is not configured (run scripts/build or scripts/test first)"

clone=$(mktemp -d "${TMPDIR:-/tmp}/trov-one-build.XXXXXX")
trap 'rm -rf "$clone"' EXIT
for entry in "$root"/* "$root"/.ci; do
  name=$(basename "$entry")
  [ "$name" = build ] && continue
  ln -s "$entry" "$clone/$name"
done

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

# Runs scripts/build of the stand-in clone without compiling anything (a
# dry run of the build tool); prints whether it configured.
build_in_clone() {
  local errors
  errors=$("$clone/scripts/build" -- -n 2>&1 >/dev/null) || fail "scripts/build failed: $errors"
  case $errors in *"configure: configuring"*) echo configured ;; *) echo not-configured ;; esac
}

[ "$(build_in_clone)" = configured ] || fail "scripts/build did not configure a new clone"
ours=$(compile_command "$clone/build/win" "$clone")
theirs=$(compile_command "$win_build" "$root")
if [ "$ours" != "$theirs" ]; then
  echo "one-windows-build: $object_source compiles differently in $win_build (<) and in a new clone's scripts/build (>):" >&2
  diff <(echo "$theirs") <(echo "$ours") >&2 || true
  echo "one-windows-build: either the commands configure differently, or $win_build holds a setting given by hand beside scripts/configure's (its CMake cache tells)" >&2
  exit 1
fi

cache_time=$(stat -c %y "$clone/build/win/CMakeCache.txt")
[ "$(build_in_clone)" = not-configured ] || fail "scripts/build configured again with nothing changed"
[ "$(stat -c %y "$clone/build/win/CMakeCache.txt")" = "$cache_time" ] ||
  fail "scripts/build rewrote the CMake cache with nothing changed"

cmake -S "$clone" -B "$clone/build/win" -DTROV_WERROR=OFF >/dev/null
[ "$(build_in_clone)" = configured ] || fail "scripts/build did not configure a folder whose settings were changed"
[ "$(compile_command "$clone/build/win" "$clone")" = "$ours" ] || fail "scripts/build did not restore the settings"

echo "one-windows-build: scripts/build compiles as $(basename "$win_build") does and configures only when a setting changed"
