#!/usr/bin/env bash
# scripts/wine-run judges how a test program's run ended, whatever its exit
# code: with a stand-in for Wine that plays the program (it writes the marks
# of a test run and keeps the test framework's premature-exit file as a test
# program does), a program that ends before its test run began, with 0 or
# with another code, or in the middle of it, fails with the runner's line
# that names the program, its filter, the exit code, whether the run began
# and the last test marked; a whole run, a listing of the tests and a
# program that is no test program pass as they ended.
#   tests/scripts/wine-run-test-runs.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/trov-wine-run-test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# The stand-in: STAND_IN_RUN says how far the program gets (none: it ends
# before its run begins; middle: it ends during its second test; whole: it
# runs both tests and ends its run), STAND_IN_CODE its exit code.
mkdir "$work/bin"
cat >"$work/bin/wine" <<'EOF'
#!/usr/bin/env bash
file=${TEST_PREMATURE_EXIT_FILE#Z:}
file=${file//\\//}
echo "output of the program"
echo "a line of the program's error output" >&2
if [ "$STAND_IN_RUN" != none ]; then
  : >"$file"
  echo "trov-test-run: began" >&2
  echo "trov-test-mark: Suite.First" >&2
  echo "trov-test-mark: Suite.Second" >&2
  [ "$STAND_IN_RUN" = whole ] && rm "$file"
fi
exit "$STAND_IN_CODE"
EOF
chmod +x "$work/bin/wine"

failures=0
# what | program and arguments | how far | exit code | the runner's status | its line ("" for none)
cases=(
  "ends before its run began, with 0|stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|none|0|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails"
  "ends before its run began, with 3|stand_in_tests.exe --gtest_brief=1|none|3|3|wine-run: stand_in_tests.exe (test filter: all its tests) ended with exit code 3 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails"
  "ends in the middle of its run, with 0|stand_in_tests.exe --gtest_filter=Suite.*|middle|0|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 before the end of its test run: the tests after the last one marked did not run (test run began: yes; last test mark: Suite.Second); the program fails"
  "runs its tests to the end|stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|whole|0|0|"
  "runs its tests to the end and fails one|stand_in_tests.exe --gtest_brief=1|whole|1|1|"
  "lists its tests|stand_in_tests.exe --gtest_list_tests|none|0|0|"
  "is no test program|stand_in_example.exe|none|0|0|"
  "is a test program by its entry (TROV_TEST_RUN=1)|TROV_TEST_RUN=1 stand_in_smoke.exe|none|0|1|wine-run: stand_in_smoke.exe (test filter: all its tests) ended with exit code 0 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r what command run code want_status want_line <<<"$entry"
  env_args=()
  read -ra words <<<"$command"
  while [[ ${words[0]} == *=* ]]; do env_args+=("${words[0]}"); words=("${words[@]:1}"); done
  for debug in -all -all,err+heap,warn+heap,err+seh; do
    output=$(env PATH="$work/bin:$PATH" WINEDEBUG=$debug STAND_IN_RUN=$run STAND_IN_CODE=$code "${env_args[@]}" \
      "$root/scripts/wine-run" "$work/${words[0]}" "${words[@]:1}" 2>&1 </dev/null)
    status=$?
    problem=""
    [ "$status" -eq "$want_status" ] || problem="ended with $status, not $want_status"
    runner_lines=$(grep '^wine-run:' <<<"$output")
    if [ -n "$want_line" ] && [ "$runner_lines" != "$want_line" ]; then
      problem+="${problem:+; }wrote \"$runner_lines\" instead of \"$want_line\""
    elif [ -z "$want_line" ] && [ -n "$runner_lines" ]; then
      problem+="${problem:+; }wrote \"$runner_lines\""
    fi
    grep -q '^trov-test-' <<<"$output" && problem+="${problem:+; }a mark came through"
    grep -q "^a line of the program's error output" <<<"$output" ||
      problem+="${problem:+; }the program's error output was lost"
    if [ -n "$problem" ]; then
      echo "wine-run-test-runs: a program that $what (WINEDEBUG=$debug): the runner $problem; it printed:"
      echo "$output"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] || exit 1
echo "wine-run-test-runs: the runner failed each program that ended before its test run began or ended, with its line, and passed the others as they ended"
