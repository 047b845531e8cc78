#!/usr/bin/env bash
# scripts/wine-prefix start, with stand-ins for Wine's programs: the first
# program it starts finds the persistent wineserver already listening (the
# stand-in server takes a moment to listen, as a real one does), also when
# another server of the prefix was running and ended first; a persistent
# server left by an earlier start is kept, with nothing said; a server that
# a program started and that still serves it (another run's long program)
# is left to it, and the start says that it started no persistent server.
#   tests/scripts/wine-prefix-start.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/trov-wine-prefix-start.XXXXXX") || exit 1
others=()
cleanup() {
  local pid
  for pid in "${others[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/bin"

# The stand-in server.  The other server of the prefix is a process of the
# test, working in the prefix's server folder as Wine's server does, with a
# real server's arguments after "--serve" (it ends after a minute at most).
# "-p" ends with 2 while that process lives, else it listens after a moment
# and ends with 0; "-w" waits for the other server to end: one that a
# program started ("transient") ends then, one that serves a long program
# ("busy") or a persistent one does not.
cat >"$work/bin/wineserver" <<'EOF'
#!/usr/bin/env bash
state=$STAND_IN_STATE
other=$(cat "$state/other-pid" 2>/dev/null)
case "$1" in
  --serve) read -r -t 60 <>"$state/hold" ;;
  -p)
    [ -n "$other" ] && kill -0 "$other" 2>/dev/null && exit 2
    sleep 0.3
    : >"$state/listening"
    ;;
  -w)
    [ -n "$other" ] && kill -0 "$other" 2>/dev/null || exit 0
    [ "$(cat "$state/other")" = transient ] || exec sleep 60
    kill "$other"
    while kill -0 "$other" 2>/dev/null; do sleep 0.05; done
    ;;
  -k) rm -f "$state/listening" ;;
esac
exit 0
EOF
# The stand-in programs note whether the persistent server was listening.
cat >"$work/bin/wine" <<'EOF'
#!/usr/bin/env bash
listening=no
[ -e "$STAND_IN_STATE/listening" ] && listening=yes
echo "wine $1 $2 (persistent server listening: $listening)" >>"$STAND_IN_STATE/calls"
EOF
cp "$work/bin/wine" "$work/bin/wineboot"
chmod +x "$work/bin"/*

failures=0
# what | the other server of the prefix at the start ("" for none) | its
# arguments | whether the first program finds the persistent server
# listening | what the start says ("" for nothing; {prefix} and {pid} stand
# for the prefix and the other server's process)
cases=(
  "no other server|||yes|"
  "a server that a program started, which ends|transient|-p0|yes|"
  "the persistent server of an earlier start|persistent|-p0 -p|yes|"
  "a server that a program started, which still serves it|busy|-p0|no|wine-prefix: the wineserver of {prefix} is not persistent (pid {pid}: bash $work/bin/wineserver --serve -p0) and still serves a program after 5 s: no persistent server was started; the programs started now share that server while it lasts, then each starts and ends one of its own"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r what other other_args want_listening want_output <<<"$entry"
  state=$work/state-${other:-none}
  mkdir -p "$state/prefix"
  : >"$state/prefix/.trov-ready"
  mkfifo "$state/hold"
  echo -n "$other" >"$state/other"
  other_pid=""
  if [ -n "$other" ]; then
    [ "$other" = persistent ] && : >"$state/listening"
    read -r device inode < <(stat -L -c '%d %i' "$state/prefix")
    folder=$state/tmp/wine-stand-in/$(printf 'server-%x-%x' "$device" "$inode")
    mkdir -p "$folder"
    read -ra words <<<"$other_args"
    (cd "$folder" && STAND_IN_STATE=$state exec bash "$work/bin/wineserver" --serve "${words[@]}") &
    other_pid=$!
    others+=("$other_pid")
    echo "$other_pid" >"$state/other-pid"
    # It is in the server's folder once it runs the stand-in.
    for _ in $(seq 100); do
      grep -q -- --serve "/proc/$other_pid/cmdline" 2>/dev/null && break
      sleep 0.05
    done
  fi
  output=$(env PATH="$work/bin:$PATH" STAND_IN_STATE="$state" WINEPREFIX="$state/prefix" \
    "$root/scripts/wine-prefix" start 2>&1 </dev/null)
  status=$?
  first=$(head -n 1 "$state/calls" 2>/dev/null)
  want_output=${want_output//\{prefix\}/$state/prefix}
  want_output=${want_output//\{pid\}/$other_pid}
  problem=""
  [ "$status" -eq 0 ] || problem="ended with $status"
  [ "$output" = "$want_output" ] || problem+="${problem:+; }said \"$output\"${want_output:+, not \"$want_output\"}"
  [ "$first" = "wine reg add (persistent server listening: $want_listening)" ] ||
    problem+="${problem:+; }its first program was \"${first:-none}\", not the registry's with the persistent server listening: $want_listening"
  if [ -n "$problem" ]; then
    echo "wine-prefix-start: with $what, scripts/wine-prefix start $problem"
    failures=$((failures + 1))
  fi
  [ -z "$other_pid" ] || kill "$other_pid" 2>/dev/null
done
[ "$failures" -eq 0 ] || exit 1
echo "wine-prefix-start: the first program found the persistent server listening, after another server ended or from an earlier start, and a server still serving another run's program was left to it, with a line that said so"
