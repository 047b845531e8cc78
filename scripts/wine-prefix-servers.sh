# shellcheck shell=bash
# Sourced by scripts/wine-prefix and scripts/wine-run: the wineservers of
# the prefix that WINEPREFIX names.

# The running servers of the prefix, one "<pid> <arguments>" line each.
# Wine's server works in a folder of its own named after the prefix's
# device and inode (server-<device>-<inode>, in hex), its current folder.
prefix_servers() {
  local id link pid args
  id=$(stat -L -c '%d %i' "$WINEPREFIX" 2>/dev/null) || return 0
  id=$(printf 'server-%x-%x' $id)
  for link in $(find /proc/[0-9]*/cwd -maxdepth 0 -lname "*/$id" 2>/dev/null); do
    pid=${link#/proc/}
    pid=${pid%/cwd}
    args=$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline") || continue
    echo "$pid ${args% }"
  done
}

# Whether a server with these arguments lives until it is killed: its last
# persistence option has no time (the system's wrapper puts its own -p0
# before the caller's options).
lives_until_killed() { # server's arguments
  local arg last=""
  for arg in "$@"; do
    case $arg in -p*|--persistent*) last=$arg ;; esac
  done
  [ "$last" = -p ] || [ "$last" = --persistent ]
}
