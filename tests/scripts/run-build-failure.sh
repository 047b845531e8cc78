#!/usr/bin/env bash
# scripts/run with a build that fails: in a stand-in clone whose portable
# precompiled header (cmake/pch/PortablePch.h, which every C++ file of every
# program compiles with) has a warning, and warnings are errors, scripts/run
# must show the compiler's message, say that the build failed, end non-zero
# and start nothing under Wine.
#   tests/scripts/run-build-failure.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/stand-in-clone.sh"

stand_in_clone "$root"
header=cmake/pch/PortablePch.h
own_copy "$header"
printf '#warning "runBuildFailure: a warning of the test"\n' >>"$clone/$header"
# Wine must not be reached; a build that wrongly succeeded ends here.
stand_in_tools wine wineboot wineserver xvfb-run

# One job at a time: the build stops at its first compile, the header's,
# with nothing else started beside it.
status=0
output=$(CMAKE_BUILD_PARALLEL_LEVEL=1 TROV_RUN_TARGET=trov_ribbon_frame_example \
  TROV_RUN_DIR="$clone/run" "$clone/scripts/run" 2>&1 </dev/null) || status=$?
fail() { echo "run-build-failure: $1; scripts/run printed:"; echo "$output" | tail -40; exit 1; } >&2

[ "$status" -ne 0 ] || fail "scripts/run ended with 0 after a build that must fail"
[ ! -s "$tools_called" ] || fail "scripts/run started $(head -1 "$tools_called") after a failed build"
case $output in
  *"runBuildFailure: a warning of the test"*) ;;
  *) fail "scripts/run did not show the compiler's message" ;;
esac
case $output in
  *"run: the build of trov_ribbon_frame_example failed"*) ;;
  *) fail "scripts/run did not say that the build failed" ;;
esac
echo "run-build-failure: scripts/run showed the compiler's message, said the build failed and started nothing (status $status)"
