#!/usr/bin/env bash
# Runs the Windows tests that need a real display: on a virtual display
# (Xvfb) with Wine's X11 driver, in a Wine prefix of its own.  The tests'
# usual prefix uses the null driver, where activation and focus changes
# happen at once and no display focus events arrive; faults that come from
# those events (a move that loses the mouse when the display's focus
# changes) show only here.  The list below is the one place such tests are
# named: "<program>:<gtest filter>".
# Exit 0 when every listed test passed, 1 when one failed, 77 (skipped)
# without Xvfb.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/win}
build=$(cd "$build" 2>/dev/null && pwd) || { echo "real display: no build folder ${1:-}"; exit 1; }

tests=(
  "ui_docking_tests:ApplicationFrameTest.APaneFloatedByItsCaptionFollowsTheMouse"
  "ui_docking_tests:ApplicationFrameTest.AFloatedPaneIsDraggedAgainByItsFloatingFrameCaption"
  "ui_docking_tests:MiniFramePaneClickTest.AClickOnTheCaptionActivatesTheFrameAndFocusesThePane"
)

command -v Xvfb >/dev/null || { echo "real display: skipped (no Xvfb)"; exit 77; }

export WINEPREFIX=${TROV_DISPLAY_PREFIX:-$root/build/wineprefix-display}
# Wine's heap reports and its line for a swallowed exception on: a damaged
# heap or an exception the system swallowed inside a window callback fails
# the test that was running (scripts/wine-report-watch), and so does a test
# program that ends before the end of its test run or before it began
# (scripts/wine-run, which runs each program here as ctest runs the others:
# as one of this tree's test programs, from whatever build folder).
export WINEDEBUG=${WINEDEBUG:--all,err+heap,warn+heap,err+seh}
export TROV_TEST_MARKS=1 TROV_TEST_RUN=1
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.trov-display-ready" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  # No window manager runs on the virtual display (as for the gallery); a
  # crash ends the program with Wine's report instead of a dialog.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 </dev/null
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
  wineserver -w
  touch "$WINEPREFIX/.trov-display-ready"
fi

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
display=""
for _ in $(seq 100); do
  display=$(head -1 "$work/display" 2>/dev/null)
  [ -n "$display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$display" ]; then
  echo "real display: Xvfb did not start"; cat "$work/xvfb.log"; kill "$xvfb" 2>/dev/null; rm -rf "$work"; exit 1
fi

failed=0
for entry in "${tests[@]}"; do
  program=${entry%%:*}; filter=${entry#*:}
  exe="$build/tests/$program.exe"
  if [ ! -x "$exe" ]; then
    echo "real display: $exe is not built"; failed=1; continue
  fi
  if DISPLAY=":$display" "$root/scripts/wine-run" "$exe" --gtest_brief=1 "--gtest_filter=$filter" \
       </dev/null >"$work/log" 2>&1 &&
     ! grep -q 'PASSED  ] 0 tests' "$work/log"; then
    echo "real display: $program $filter: passed"
  else
    echo "real display: $program $filter: FAILED (or no such test)"; cat "$work/log"; failed=1
  fi
done
wineserver -k >/dev/null 2>&1 || true
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$work"
exit $failed
