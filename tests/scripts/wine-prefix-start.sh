#!/usr/bin/env bash
# scripts/wine-prefix start, with stand-ins for Wine's programs: the first
# program it starts finds the persistent wineserver already listening (the
# stand-in server takes a moment to listen, as a real one does), also when
# another server of the prefix was running and ended first; a persistent
# server left by an earlier start is kept, with nothing said.
#   tests/scripts/wine-prefix-start.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/trov-wine-prefix-start.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# The stand-in server: "-p" ends with 2 while another server runs (the
# file "other" holds "transient", which "-w" sees end, or "persistent",
# which never ends), else it listens after a moment and ends with 0.
cat >"$work/bin/wineserver" <<'EOF'
#!/usr/bin/env bash
state=$STAND_IN_STATE
case "$1" in
  -p)
    [ -s "$state/other" ] && exit 2
    sleep 0.3
    : >"$state/listening"
    ;;
  -w)
    [ "$(cat "$state/other" 2>/dev/null)" = persistent ] && exec sleep 60
    : >"$state/other"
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
# what | the other server of the prefix at the start ("" for none)
cases=(
  "no other server|"
  "a server that a program started, which ends|transient"
  "the persistent server of an earlier start|persistent"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r what other <<<"$entry"
  state=$work/state-${other:-none}
  mkdir -p "$state" "$state/prefix"
  : >"$state/prefix/.trov-ready"
  echo -n "$other" >"$state/other"
  [ "$other" = persistent ] && : >"$state/listening"
  output=$(env PATH="$work/bin:$PATH" STAND_IN_STATE="$state" WINEPREFIX="$state/prefix" \
    "$root/scripts/wine-prefix" start 2>&1 </dev/null)
  status=$?
  first=$(head -n 1 "$state/calls" 2>/dev/null)
  problem=""
  [ "$status" -eq 0 ] || problem="ended with $status"
  [ -z "$output" ] || problem+="${problem:+; }said \"$output\""
  case $first in
    "wine reg add (persistent server listening: yes)") ;;
    *) problem+="${problem:+; }its first program was \"${first:-none}\", not the registry's with the persistent server listening" ;;
  esac
  if [ -n "$problem" ]; then
    echo "wine-prefix-start: with $what, scripts/wine-prefix start $problem"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "wine-prefix-start: the first program found the persistent server listening, after another server ended or from an earlier start"
