#!/usr/bin/env bash
# scripts/wine-run judges how a test program of this tree's ended, whatever
# its exit code: with a stand-in for Wine that plays the program (it writes
# the marks of a test run and keeps the test framework's premature-exit
# file as a test program does), a program that ends before its test run
# began, with 0 or with another code, or in the middle of it, fails with
# the runner's line that names the program, its filter, the exit code,
# whether the run began and the last test marked; a whole run, a listing of
# the tests and a program that is no test program pass as they ended.  A
# program that marked tests but not the beginning of its run fails with a
# line that says its marks are incomplete, not that no test ran.  A
# program is the tree's when its run is marked as one (TROV_TEST_RUN=1) or
# it lies in the tree's own build of its test programs; an outside
# project's test program, with a main of its own that marks nothing, runs
# as it is, wherever it was built, and fails only when it ends in the
# middle of its run.
#   tests/scripts/wine-run-test-runs.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/trov-wine-run-test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# The stand-in: STAND_IN_RUN says how far the program gets (none: it ends
# before its run begins; middle: it ends during its second test; whole: it
# runs both tests and ends its run), STAND_IN_CODE its exit code, and
# STAND_IN_MAIN whose main it has: the tree's ("tree") marks the run and
# each test when TROV_TEST_MARKS is set, a project's own ("own") never does;
# "tests-only" marks each test but not the run's beginning (a mark lost).
mkdir "$work/bin"
cat >"$work/bin/wine" <<'EOF'
#!/usr/bin/env bash
file=${TEST_PREMATURE_EXIT_FILE#Z:}
file=${file//\\//}
echo "output of the program"
echo "a line of the program's error output" >&2
if [ "$STAND_IN_RUN" != none ]; then
  : >"$file"
  if [ "$STAND_IN_MAIN" != own ] && [ "${TROV_TEST_MARKS:-}" = 1 ]; then
    [ "$STAND_IN_MAIN" = tree ] && echo "trov-test-run: began" >&2
    echo "trov-test-mark: Suite.First" >&2
    echo "trov-test-mark: Suite.Second" >&2
  fi
  [ "$STAND_IN_RUN" = whole ] && rm "$file"
fi
exit "$STAND_IN_CODE"
EOF
chmod +x "$work/bin/wine"

failures=0
# Where the program lies: {tree}, the tree's own build of its test programs
# (a run by hand); {elsewhere}, a folder outside the tree (another build
# folder of the tree's, whose runs the tree's ctest entries and scripts
# mark, or an outside project's); {outside}, an outside project built in
# the tree's build folder (as tests/scripts/outside-project.sh builds
# one).  Nothing is made there: the stand-in plays the program.
# what | program and arguments | its main | how far | exit code | the runner's status | its line ("" for none)
cases=(
  "ends before its run began, with 0|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|none|0|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails"
  "ends before its run began, with 3|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1|tree|none|3|3|wine-run: stand_in_tests.exe (test filter: all its tests) ended with exit code 3 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails"
  "lies in the tree's build, unmarked, and ends before its run began, with 0|{tree}/stand_in_tests.exe --gtest_filter=Suite.*|tree|none|0|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails"
  "ends in the middle of its run, with 0|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_filter=Suite.*|tree|middle|0|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 before the end of its test run: the tests after the last one marked did not run (test run began: yes; last test mark: Suite.Second); the program fails"
  "marks its tests but not the beginning of its run, and runs them to the end, with 0|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_filter=Suite.*|tests-only|whole|0|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 having marked tests but not the beginning of its test run: its marks are incomplete, so its run cannot be judged (test run began: not marked; last test mark: Suite.Second); the program fails"
  "marks its tests but not the beginning of its run, and ends in the middle of it, with 0|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_filter=Suite.*|tests-only|middle|0|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 before the end of its test run: the tests after the last one marked did not run (test run began: yes; last test mark: Suite.Second); the program fails"
  "runs its tests to the end|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|whole|0|0|"
  "lies in the tree's build, unmarked, and runs its tests to the end and fails one|{tree}/stand_in_tests.exe --gtest_brief=1|tree|whole|1|1|"
  "lists its tests|{tree}/stand_in_tests.exe --gtest_list_tests|tree|none|0|0|"
  "is no test program|{elsewhere}/stand_in_example.exe|own|none|0|0|"
  "is a test program by its entry (TROV_TEST_RUN=1)|TROV_TEST_RUN=1 {tree}/stand_in_smoke.exe|tree|none|0|1|wine-run: stand_in_smoke.exe (test filter: all its tests) ended with exit code 0 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails"
  "is an outside project's test program, runs its tests and marks nothing|{elsewhere}/project/build/own_tests.exe --gtest_brief=1|own|whole|0|0|"
  "is an outside project's test program built in the tree's build folder|{outside}/own_tests.exe|own|whole|0|0|"
  "is an outside project's test program and ends in the middle of its run, with 0|{elsewhere}/project/build/own_tests.exe|own|middle|0|1|wine-run: own_tests.exe (test filter: all its tests) ended with exit code 0 before the end of its test run: the tests after the last one marked did not run (test run began: yes; last test mark: none); the program fails"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r what command main run code want_status want_line <<<"$entry"
  command=${command//\{tree\}/$root/build/win/tests}
  command=${command//\{elsewhere\}/$work}
  command=${command//\{outside\}/$root/build/outside-project/project/build}
  env_args=()
  read -ra words <<<"$command"
  while [[ ${words[0]} == *=* ]]; do env_args+=("${words[0]}"); words=("${words[@]:1}"); done
  for debug in -all -all,err+heap,warn+heap,err+seh; do
    output=$(env -u TROV_TEST_RUN -u TROV_TEST_MARKS PATH="$work/bin:$PATH" WINEDEBUG=$debug \
      STAND_IN_MAIN=$main STAND_IN_RUN=$run STAND_IN_CODE=$code "${env_args[@]}" \
      "$root/scripts/wine-run" "${words[@]}" 2>&1 </dev/null)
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
echo "wine-run-test-runs: the runner failed each test program of the tree's that ended before its test run began or ended, with its line, and each that ended in the middle of its run; it passed the others as they ended, an outside project's test programs among them"
