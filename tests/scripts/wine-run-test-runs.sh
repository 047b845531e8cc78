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
# middle of its run.  After the line for a run that began no test, the
# runner gives the lines the prefix's wineserver.log gained during the run
# (the last 40 of many) and whether the prefix's persistent server was
# still running as the program ended; it says nothing of them after any
# other run.  A run that began none and left nothing of the program's own
# (no line on its standard output or its error output), ended with a code
# other than 0, is told so and started once more, and the second run's end
# stands; one that said why on its standard output alone is not started
# again.  What the program wrote on either output comes through.
#   tests/scripts/wine-run-test-runs.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/trov-wine-run-test.XXXXXX") || exit 1
server=""
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The stand-in: STAND_IN_RUN says how far the program gets (none: it ends
# before its run begins; middle: it ends during its second test; whole: it
# runs both tests and ends its run), STAND_IN_CODE its exit code, and
# STAND_IN_MAIN whose main it has: the tree's ("tree") marks the run and
# each test when TROV_TEST_MARKS is set, a project's own ("own") never does;
# "tests-only" marks each test but not the run's beginning (a mark lost).
# STAND_IN_LOG plays the prefix's server meanwhile: it writes that many
# lines to the prefix's wineserver.log, after emptying it first when it
# begins with "emptied" (a start of the prefix meanwhile).
# STAND_IN_QUIET_STARTS plays a start that Wine's server ended: that many
# of the first starts (counted in STAND_IN_STARTS) end with 1 before the
# program wrote anything.  STAND_IN_STDOUT_ONLY_STARTS plays a program whose
# own start fails and says why on its standard output alone: that many of
# the first starts write the reason there and end with 1.
mkdir "$work/bin"
cat >"$work/bin/wine" <<'EOF'
#!/usr/bin/env bash
file=${TEST_PREMATURE_EXIT_FILE#Z:}
file=${file//\\//}
log=${STAND_IN_LOG:-}
if [ "${log% *}" = emptied ]; then
  : >"$WINEPREFIX/wineserver.log"
  log=${log#emptied }
fi
for ((line = 1; line <= ${log:-0}; line++)); do
  echo "server line $line" >>"$WINEPREFIX/wineserver.log"
done
starts=$(($(cat "$STAND_IN_STARTS" 2>/dev/null || echo 0) + 1))
echo "$starts" >"$STAND_IN_STARTS"
[ "$starts" -le "${STAND_IN_QUIET_STARTS:-0}" ] && exit 1
if [ "$starts" -le "${STAND_IN_STDOUT_ONLY_STARTS:-0}" ]; then
  echo "the program's start failed: no desktop"
  exit 1
fi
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

# The prefix, and a stand-in for its server: a process working in the
# prefix's server folder, as Wine's server does, with a server's arguments;
# it ends after a minute at most.
prefix=$work/prefix
mkdir "$prefix"
read -r device inode < <(stat -L -c '%d %i' "$prefix")
server_folder=$work/servers/$(printf 'server-%x-%x' "$device" "$inode")
mkdir -p "$server_folder"
mkfifo "$work/hold"
printf '#!/usr/bin/env bash\nread -r -t 60 <>"$STAND_IN_HOLD"\n' >"$work/servers/wineserver"
start_server() { # its arguments
  (cd "$server_folder" && STAND_IN_HOLD=$work/hold exec bash "$work/servers/wineserver" "$@") &
  server=$!
  for _ in $(seq 100); do
    grep -q -- "$work/servers/wineserver" "/proc/$server/cmdline" 2>/dev/null && break
    sleep 0.05
  done
}
stop_server() {
  [ -n "$server" ] || return 0
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=""
}

failures=0
# What the runner adds after the line for a run that began no test when
# the server wrote nothing and was not running.
quiet_server="\nwine-run: the prefix's wineserver.log ({prefix}/wineserver.log) gained no line during the run\nwine-run: the prefix's persistent wineserver was not running as the program ended (the prefix's servers then: none)"
# Runs the runner on a program that the stand-in plays, in the prefix whose
# wineserver.log has lines from before the run, and checks its status and
# its lines ("" for none; apart by "\n"; {prefix} and {server} stand for
# the prefix and the stand-in server's process, {quiet server} for the
# lines above).
check_run() { # what | command | main | how far | exit code | server's log lines | status | lines [| starts]
  local what command main run code log want_status want_lines want_starts
  IFS='|' read -r what command main run code log want_status want_lines want_starts <<<"$1"
  command=${command//\{tree\}/$root/build/win/tests}
  command=${command//\{elsewhere\}/$work}
  command=${command//\{outside\}/$root/build/outside-project/project/build}
  want_lines=${want_lines//\{quiet server\}/$quiet_server}
  local number shown
  while [[ $want_lines =~ \{server\ lines\ ([0-9]+)-([0-9]+)\} ]]; do
    shown=""
    for ((number = BASH_REMATCH[1]; number <= BASH_REMATCH[2]; number++)); do
      shown+="${shown:+\\n}wine-run: wineserver.log: server line $number"
    done
    want_lines=${want_lines/"${BASH_REMATCH[0]}"/$shown}
  done
  want_lines=${want_lines//\\n/$'\n'}
  want_lines=${want_lines//\{prefix\}/$prefix}
  want_lines=${want_lines//\{server\}/$server}
  want_lines=${want_lines//\{servers\}/$work/servers}
  local env_args=() words
  read -ra words <<<"$command"
  while [[ ${words[0]} == *=* ]]; do env_args+=("${words[0]}"); words=("${words[@]:1}"); done
  local debug output status problem runner_lines
  for debug in -all -all,err+heap,warn+heap,err+seh; do
    printf 'a line from before the run\nanother one\n' >"$prefix/wineserver.log"
    rm -f "$work/starts"
    output=$(env -u TROV_TEST_RUN -u TROV_TEST_MARKS PATH="$work/bin:$PATH" WINEDEBUG=$debug STAND_IN_STARTS="$work/starts" \
      WINEPREFIX="$prefix" STAND_IN_MAIN=$main STAND_IN_RUN=$run STAND_IN_CODE=$code \
      STAND_IN_LOG="$log" "${env_args[@]}" "$root/scripts/wine-run" "${words[@]}" 2>&1 </dev/null)
    status=$?
    problem=""
    [ "$status" -eq "$want_status" ] || problem="ended with $status, not $want_status"
    runner_lines=$(grep '^wine-run:' <<<"$output")
    if [ -n "$want_lines" ] && [ "$runner_lines" != "$want_lines" ]; then
      problem+="${problem:+; }wrote \"$runner_lines\" instead of \"$want_lines\""
    elif [ -z "$want_lines" ] && [ -n "$runner_lines" ]; then
      problem+="${problem:+; }wrote \"$runner_lines\""
    fi
    grep -q '^trov-test-' <<<"$output" && problem+="${problem:+; }a mark came through"
    # What the program wrote, on either output, comes through (none of it
    # from a start that wrote nothing; only the reason from a start that
    # said why it failed on its standard output alone).
    if [[ " ${env_args[*]} " == *" STAND_IN_STDOUT_ONLY_STARTS="* ]]; then
      grep -q "^the program's start failed: no desktop" <<<"$output" ||
        problem+="${problem:+; }the program's standard output was lost"
    elif [[ " ${env_args[*]} " != *" STAND_IN_QUIET_STARTS=2 "* ]]; then
      grep -q "^a line of the program's error output" <<<"$output" ||
        problem+="${problem:+; }the program's error output was lost"
      grep -q "^output of the program" <<<"$output" ||
        problem+="${problem:+; }the program's standard output was lost"
    fi
    local starts_made
    starts_made=$(cat "$work/starts" 2>/dev/null || echo 0)
    [ -z "$want_starts" ] || [ "$starts_made" = "$want_starts" ] ||
      problem+="${problem:+; }started the program $starts_made time(s), not $want_starts"
    if [ -n "$problem" ]; then
      echo "wine-run-test-runs: a program that $what (WINEDEBUG=$debug): the runner $problem; it printed:"
      echo "$output"
      failures=$((failures + 1))
    fi
  done
}

# Where the program lies: {tree}, the tree's own build of its test programs
# (a run by hand); {elsewhere}, a folder outside the tree (another build
# folder of the tree's, whose runs the tree's ctest entries and scripts
# mark, or an outside project's); {outside}, an outside project built in
# the tree's build folder (as tests/scripts/outside-project.sh builds
# one).  Nothing is made there: the stand-in plays the program.
# what | program and arguments | its main | how far | exit code | lines the
# server writes to the prefix's wineserver.log meanwhile | the runner's
# status | its lines
cases=(
  "ends before its run began, with 0|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|none|0||1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails{quiet server}"
  "ends before its run began, with 3|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1|tree|none|3||3|wine-run: stand_in_tests.exe (test filter: all its tests) ended with exit code 3 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails{quiet server}"
  "lies in the tree's build, unmarked, and ends before its run began, with 0|{tree}/stand_in_tests.exe --gtest_filter=Suite.*|tree|none|0||1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails{quiet server}"
  "ends in the middle of its run, with 0|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_filter=Suite.*|tree|middle|0||1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 before the end of its test run: the tests after the last one marked did not run (test run began: yes; last test mark: Suite.Second); the program fails"
  "marks its tests but not the beginning of its run, and runs them to the end, with 0|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_filter=Suite.*|tests-only|whole|0||1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 having marked tests but not the beginning of its test run: its marks are incomplete, so its run cannot be judged (test run began: not marked; last test mark: Suite.Second); the program fails"
  "marks its tests but not the beginning of its run, and ends in the middle of it, with 0|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_filter=Suite.*|tests-only|middle|0||1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 before the end of its test run: the tests after the last one marked did not run (test run began: yes; last test mark: Suite.Second); the program fails"
  "runs its tests to the end|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|whole|0||0|"
  "lies in the tree's build, unmarked, and runs its tests to the end and fails one|{tree}/stand_in_tests.exe --gtest_brief=1|tree|whole|1||1|"
  "lists its tests|{tree}/stand_in_tests.exe --gtest_list_tests|tree|none|0||0|"
  "is no test program|{elsewhere}/stand_in_example.exe|own|none|0||0|"
  "is a test program by its entry (TROV_TEST_RUN=1)|TROV_TEST_RUN=1 {tree}/stand_in_smoke.exe|tree|none|0||1|wine-run: stand_in_smoke.exe (test filter: all its tests) ended with exit code 0 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails{quiet server}"
  "is an outside project's test program, runs its tests and marks nothing|{elsewhere}/project/build/own_tests.exe --gtest_brief=1|own|whole|0||0|"
  "is an outside project's test program built in the tree's build folder|{outside}/own_tests.exe|own|whole|0||0|"
  "is an outside project's test program and ends in the middle of its run, with 0|{elsewhere}/project/build/own_tests.exe|own|middle|0||1|wine-run: own_tests.exe (test filter: all its tests) ended with exit code 0 before the end of its test run: the tests after the last one marked did not run (test run began: yes; last test mark: none); the program fails"
)
for entry in "${cases[@]}"; do
  check_run "$entry"
done

# What the prefix's server did during a run that began no test, and that
# the runner tells nothing of it after another run.  The prefix's server
# at the run: its arguments ("" for none), then the columns above ({server
# lines A-B} stands for the runner's lines with the server's lines A to B,
# {servers} for the stand-in server's folder).
server_cases=(
  "-p0 -p|ends with 1 before its run began, its server having written a line and still running|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|none|1|1|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 1 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails\nwine-run: the prefix's wineserver.log ({prefix}/wineserver.log) gained 1 line(s) during the run:\nwine-run: wineserver.log: server line 1\nwine-run: the prefix's persistent wineserver (pid {server}) was still running as the program ended"
  "|ends with 1 before its run began, its server having written two lines and ended|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|none|1|2|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 1 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails\nwine-run: the prefix's wineserver.log ({prefix}/wineserver.log) gained 2 line(s) during the run:\nwine-run: wineserver.log: server line 1\nwine-run: wineserver.log: server line 2\nwine-run: the prefix's persistent wineserver was not running as the program ended (the prefix's servers then: none)"
  "-p0|ends with 1 before its run began, a server that a program started running instead of the persistent one|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|none|1||1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 1 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails\nwine-run: the prefix's wineserver.log ({prefix}/wineserver.log) gained no line during the run\nwine-run: the prefix's persistent wineserver was not running as the program ended (the prefix's servers then: pid {server}: bash {servers}/wineserver -p0)"
  "-p0 -p|ends with 1 before its run began, its server having written 45 lines|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|none|1|45|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 1 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails\nwine-run: the prefix's wineserver.log ({prefix}/wineserver.log) gained 45 lines during the run; the last 40:\n{server lines 6-45}\nwine-run: the prefix's persistent wineserver (pid {server}) was still running as the program ended"
  "-p0 -p|ends with 1 before its run began, the log having been emptied and written a line meanwhile|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|none|1|emptied 1|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 1 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails\nwine-run: the prefix's wineserver.log ({prefix}/wineserver.log) gained 1 line(s) during the run (it was emptied meanwhile):\nwine-run: wineserver.log: server line 1\nwine-run: the prefix's persistent wineserver (pid {server}) was still running as the program ended"
  "-p0 -p|runs its tests to the end, its server having written a line|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|whole|0|1|0|"
  "-p0 -p|ends with 1 in the middle of its run, its server having written a line|TROV_TEST_RUN=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|middle|1|1|1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 1 before the end of its test run: the tests after the last one marked did not run (test run began: yes; last test mark: Suite.Second); the program fails"
)
# A start that Wine's server ended, with nothing of the program's own
# (no line on its standard output or its error output, no run begun) and
# an exit code other than 0: the runner tells it, with its server's lines,
# without failing the program for it, and starts the program once more,
# whose run's end stands; a program that left a line of its own, on either
# output, or ended with 0, is not started again (the cases above, and a
# start that says why it failed on its standard output alone).
started_again="wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 1 without having begun its test run: no test ran (test run began: no; last test mark: none){quiet server}\nwine-run: stand_in_tests.exe left nothing of its own (no line on its standard output or its error output, no test run begun) and ended with 1, as a process that Wine's server ended in its start does; it is started once more, and that run's end stands"
server_cases+=(
  "|ends in its first start with 1 leaving nothing, and runs its tests to the end in the second|TROV_TEST_RUN=1 STAND_IN_QUIET_STARTS=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|whole|0||0|$started_again|2"
  "|ends in its first start with 1 leaving nothing, and in the middle of its run in the second|TROV_TEST_RUN=1 STAND_IN_QUIET_STARTS=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|middle|0||1|$started_again\nwine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 0 before the end of its test run: the tests after the last one marked did not run (test run began: yes; last test mark: Suite.Second); the program fails|2"
  "|ends in both starts with 1 leaving nothing|TROV_TEST_RUN=1 STAND_IN_QUIET_STARTS=2 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|whole|0||1|$started_again\nwine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 1 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails{quiet server}|2"
  "|ends in its first start with 1 saying why only on its standard output, and would run its tests to the end in a second|TROV_TEST_RUN=1 STAND_IN_STDOUT_ONLY_STARTS=1 {elsewhere}/stand_in_tests.exe --gtest_brief=1 --gtest_filter=Suite.*|tree|whole|0||1|wine-run: stand_in_tests.exe (test filter: Suite.*) ended with exit code 1 without having begun its test run: no test ran (test run began: no; last test mark: none); the program fails{quiet server}|1"
)
for entry in "${server_cases[@]}"; do
  IFS='|' read -r server_args entry <<<"$entry"
  stop_server
  [ -z "$server_args" ] || start_server $server_args
  check_run "$entry"
done
stop_server
[ "$failures" -eq 0 ] || exit 1
echo "wine-run-test-runs: the runner failed each test program of the tree's that ended before its test run began or ended, with its line, and each that ended in the middle of its run; it passed the others as they ended, an outside project's test programs among them; after a run that began no test it gave the lines the prefix's wineserver.log gained and whether its persistent server was running, and after no other run"
