#!/usr/bin/env bash
# scripts/fuzz-smoke passes a fuzz target only when it ended with 0 after
# it fuzzed: with stand-ins for the targets that end as a libFuzzer target
# can (its final statistics with the runs it made, or none), a target that
# ended with 0 before it fuzzed (no statistics, or none of its runs
# counted) fails as one that found a crash does, with its line; one that
# fuzzed passes with its count; the smoke ends with 1 when one failed, or
# when there is no target at all.
#   tests/scripts/fuzz-smoke-runs.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/trov-fuzz-smoke-test.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# A stand-in target: STAND_IN_RUNS its runs counted ("none": it writes no
# statistics), STAND_IN_CODE its exit code; it checks that it was asked for
# its statistics and given its seeds.
stand_in() { # folder, target, runs, exit code
  mkdir -p "$1"
  cat >"$1/fuzz_$2" <<EOF
#!/usr/bin/env bash
corpus=\${@: -1}
echo "INFO: Seed: 1"
[[ " \$* " == *" -print_final_stats=1 "* ]] || { echo "not asked for its statistics"; exit 9; }
[ -e "\$corpus/seed-$2" ] || { echo "not given its seeds"; exit 9; }
[ "$3" = none ] || echo "stat::number_of_executed_units: $3"
exit $4
EOF
  chmod +x "$1/fuzz_$2"
  mkdir -p "$work/seeds/$2"
  echo seed >"$work/seeds/$2/seed-$2"
}

failures=0
# what | its runs counted ("none": no statistics) | its exit code | its line
cases=(
  "fuzzed and ended with 0|1234|0|fuzz case: ok (1234 runs)"
  "ended with 0 before it fuzzed, writing no statistics|none|0|fuzz case: FAILED (exit code 0, no runs counted)"
  "ended with 0 counting no runs|0|0|fuzz case: FAILED (exit code 0, 0 runs counted)"
  "found a crash after it fuzzed|77|1|fuzz case: FAILED (exit code 1, 77 runs counted)"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r what runs code want_line <<<"$entry"
  targets="$work/targets-$runs-$code"
  stand_in "$targets" case "$runs" "$code"
  # Beside a target that passes, whose line comes first (name order).
  stand_in "$targets" before 5 0
  output=$("$root/scripts/fuzz-smoke" "$targets" "$work/seeds" 1 2>&1 </dev/null)
  status=$?
  want_status=1
  [[ $want_line == *": ok "* ]] && want_status=0
  lines=$(grep -a '^fuzz ' <<<"$output")
  want_lines=$(printf 'fuzz before: ok (5 runs)\n%s' "$want_line")
  problem=""
  [ "$status" -eq "$want_status" ] || problem="ended with $status, not $want_status"
  [ "$lines" = "$want_lines" ] || problem+="${problem:+; }wrote \"$lines\" instead of \"$want_lines\""
  if [ -n "$problem" ]; then
    echo "fuzz-smoke-runs: a target that $what: the smoke $problem; it printed:"
    echo "$output"
    failures=$((failures + 1))
  fi
done

# No target at all: nothing fuzzed, the smoke fails.
mkdir "$work/empty"
output=$("$root/scripts/fuzz-smoke" "$work/empty" "$work/seeds" 1 2>&1 </dev/null)
status=$?
if [ "$status" -eq 0 ] || [ "$output" != "fuzz: no fuzz target in $work/empty" ]; then
  echo "fuzz-smoke-runs: with no target the smoke ended with $status and printed:"
  echo "$output"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "fuzz-smoke-runs: the smoke passed the target that fuzzed and failed each that ended before it fuzzed, one that found a crash, and a folder with no target"
