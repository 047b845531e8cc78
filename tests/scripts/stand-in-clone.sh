# Sourced by the scripts' tests: a stand-in clone of this tree, its files
# linked from a folder of its own (with build folders of its own), removed
# when the test ends.
#   stand_in_clone ROOT [FOLDER]
#                          sets clone to the new folder (FOLDER, made, or a
#                          temporary one)
#   own_copy PATH          makes the clone's PATH (relative to its root) a
#                          file of its own, to be changed by the test
#   stand_in_tools NAME... puts stand-ins for the named programs first in
#                          PATH; each notes its call in tools_called and fails
#                          (a test that must not reach them)

stand_in_clone() { # root, [folder]
  stand_in_root=$1
  if [ -n "${2:-}" ]; then
    clone=$2
    mkdir "$clone"
  else
    clone=$(mktemp -d "${TMPDIR:-/tmp}/trov-stand-in.XXXXXX")
  fi
  stand_in_tools_dir=$clone.tools
  trap 'rm -rf "$clone" "$stand_in_tools_dir"' EXIT
  local entry name
  for entry in "$stand_in_root"/* "$stand_in_root"/.ci; do
    name=$(basename "$entry")
    [ "$name" = build ] && continue
    ln -s "$entry" "$clone/$name"
  done
}

own_copy() { # path in the clone
  local path=$1 top=${1%%/*}
  # The top folder becomes a tree of links, then the file a copy.
  if [ -L "$clone/$top" ] && [ "$top" != "$path" ]; then
    rm "$clone/$top"
    cp -rs "$stand_in_root/$top" "$clone/$top"
  fi
  rm "$clone/$path"
  cp "$stand_in_root/$path" "$clone/$path"
}

stand_in_tools() { # program names
  mkdir -p "$stand_in_tools_dir"
  tools_called=$stand_in_tools_dir/called
  local tool
  for tool in "$@"; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$tools_called" >"$stand_in_tools_dir/$tool"
    chmod +x "$stand_in_tools_dir/$tool"
  done
  PATH=$stand_in_tools_dir:$PATH
}
