#!/usr/bin/env bash
# Photographs every window of the program (trov_window_gallery.exe) on a
# virtual display (Xvfb) with Wine's real display driver, in a Wine prefix of
# its own (the tests' prefix uses the null driver).  Writes one PNG per
# window and contact sheets (contact-sheet*.png) into build/win/shots/.
# TROV_GALLERY_ONLY=GROUP[,GROUP...] photographs those groups alone and
# replaces only their pictures (gallery-pictures.txt in the folder keeps
# which group made which picture); the contact sheets are made again from
# every picture in the folder.  TROV_GALLERY_ONLY=list prints the groups and
# touches nothing: no display, no picture.
# Exit 0 when every window appeared and shows something, 1 when one did not
# (or could not be made), 77 (skipped) without Xvfb.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
only=${TROV_GALLERY_ONLY:-}

# The groups, in the order of the program's table, read from its source:
# no build, no Wine and no display are needed to list them.  A full run
# checks that they are the groups the program ran.
gallery_groups() {
  sed -n '/^std::vector<GalleryRow> GalleryTable(/,/^}/ s/^ *{"\([a-z0-9-]*\)",.*/\1/p' \
    "$here/WindowGalleryWin.cpp" | awk '!seen[$0]++'
}
groups=$(gallery_groups)
case ",$only," in
  *,list,*) echo "$groups"; exit 0 ;;
esac
# A group that does not exist is said before anything starts.
for group in ${only//,/ }; do
  if ! grep -qxF -- "$group" <<<"$groups"; then
    echo "gallery: no group $group; the groups:" $groups; exit 1
  fi
done

build=${1:-$root/build/win}
# Absolute, since Wine is given it as a path on drive Z:.
build=$(cd "$build" 2>/dev/null && pwd) || { echo "gallery: no build folder ${1:-}"; exit 1; }
exe="$build/tests/trov_window_gallery.exe"
[ -x "$exe" ] || { echo "gallery: $exe is not built"; exit 1; }
command -v Xvfb >/dev/null || { echo "gallery: skipped (no Xvfb)"; exit 77; }

export WINEPREFIX=${TROV_SHOT_PREFIX:-$root/build/wineprefix-shot}
# Wine's heap reports and its line for a swallowed exception on: a damaged
# heap or an exception the system swallowed inside a window callback fails
# the gallery, naming the picture after which it came
# (scripts/wine-report-watch).
export WINEDEBUG=-all,err+heap,warn+heap,err+seh
export TROV_TEST_MARKS=1
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.trov-gallery-ready" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  # No window manager runs on the virtual display: Wine draws the windows'
  # frames and captions itself, so that the pictures show them.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.trov-gallery-ready"
fi
# A crash ends the program with Wine's report instead of a crash dialog
# that nobody answers (see scripts/wine-prefix); once per prefix, older
# prefixes included.
if [ ! -f "$WINEPREFIX/.trov-no-crash-dialog" ]; then
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
  wineserver -w
  touch "$WINEPREFIX/.trov-no-crash-dialog"
fi
# Wine draws the caption buttons of the frames it decorates with the Marlett
# font; Debian ships it apart from Wine (fonts-wine) and Wine does not look
# there, so the prefix gets its own copy (without it the buttons show letters).
marlett=/usr/share/wine/fonts/marlett.ttf
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -f "$marlett" ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then
  cp "$marlett" "$fonts/"
fi

out="$build/shots"
# Which group made which picture, "GROUP PICTURE" a line in the order of
# the table: a run of some groups replaces the pictures of those alone.
manifest="$out/gallery-pictures.txt"
work=$(mktemp -d)
# The run writes its pictures here; they replace those in $out once it ends.
shots="$work/shots"
# The program's own folders on the prefix's drive C:, so that the folder
# tree of the application browser shows a small, fixed set of folders.
programWork="$WINEPREFIX/drive_c/trov-gallery"
rm -rf "$programWork"
mkdir -p "$shots" "$programWork"

# A display of our own: Xvfb picks a free number and writes it to a file,
# so runs of several worktrees never share or race for one.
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
  echo "gallery: Xvfb did not start"; cat "$work/xvfb.log"; kill "$xvfb" 2>/dev/null; rm -rf "$work"; exit 1
fi

# Wine's drive Z: is the root of the file system.
DISPLAY=":$display" wine "$exe" 'C:\trov-gallery' "Z:$shots" </dev/null 2>&1 |
  "$root/scripts/wine-report-watch" >"$work/gallery.log"
statuses=("${PIPESTATUS[@]}")
status=${statuses[0]}
[ "$status" -eq 0 ] && status=${statuses[1]}
wineserver -k >/dev/null 2>&1 || true
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$programWork"
# The program ends its lines as Windows does.
sed -i 's/\r$//' "$work/gallery.log"

if [ "$status" -eq 2 ]; then
  # Bad arguments or a group that does not exist: nothing was made, and
  # nothing in the folder changes.
  cat "$work/gallery.log"; rm -rf "$work"
  echo "gallery: nothing photographed (status 2)"; exit 1
fi

# The pictures this run made, "GROUP PICTURE" in the order they were made,
# and the groups it ran (the log names each group before its pictures).
awk '/^group [a-z0-9-]+$/ { group = $2; next }
     group != "" && /^[a-z0-9-]+: [0-9]+ x [0-9]+,/ { print group, substr($0, 1, index($0, ":") - 1) }' \
  "$work/gallery.log" >"$work/made.txt"
ran=$(sed -n 's/^group \([a-z0-9-]*\)$/\1/p' "$work/gallery.log" | sort -u | tr '\n' ' ')

if [ -z "$only" ] && [ "$(sed -n 's/^group //p' "$work/gallery.log" | awk '!seen[$0]++')" != "$groups" ]; then
  # The list printed without the program would no longer be the program's.
  echo "gallery: the groups read from WindowGalleryWin.cpp (gallery_groups in $0) are not those the program ran:" >>"$work/gallery.log"
  sed -n 's/^group //p' "$work/gallery.log" | awk '!seen[$0]++' | tr '\n' ' ' >>"$work/gallery.log"
  echo >>"$work/gallery.log"
  status=1
fi

mkdir -p "$out"
if [ -z "$only" ]; then
  # The whole gallery: every picture is made again.
  rm -f "$out"/*.bmp "$out"/*.png "$manifest"
else
  # Some groups: the pictures those groups made before go; the others stay.
  [ -f "$manifest" ] && awk -v ran=" $ran" 'index(ran, " " $1 " ") { print $2 }' "$manifest" |
    while read -r name; do rm -f "$out/$name.png"; done
fi
touch "$manifest"
while read -r group name; do
  [ -f "$shots/$name.bmp" ] && convert "$shots/$name.bmp" "$out/$name.png"
done <"$work/made.txt"
# The list again: each group that ran takes the place of its first line
# (new groups go last), the other groups' lines stay as they were.
awk -v ran=" $ran" '
  FILENAME == ARGV[1] { if (!($1 in made)) order[++groups] = $1; made[$1] = made[$1] $0 "\n"; next }
  index(ran, " " $1 " ") { if (!($1 in placed)) { printf "%s", made[$1]; placed[$1] = 1 } next }
  { print }
  END { for (i = 1; i <= groups; i++) if (!(order[i] in placed)) printf "%s", made[order[i]] }
' "$work/made.txt" "$manifest" >"$work/manifest"
mv "$work/manifest" "$manifest"
cp "$work/gallery.log" "$out/gallery.log"
cat "$out/gallery.log"
made=$(wc -l <"$work/made.txt")
rm -rf "$work"

# The contact sheets, from every picture in the folder: those of the list
# in its order, then any other.
pictures=()
declare -A listed=()
while read -r group name; do
  [ -f "$out/$name.png" ] && [ -z "${listed[$name]:-}" ] && pictures+=("$out/$name.png") && listed[$name]=1
done <"$manifest"
for picture in "$out"/*.png; do
  name=$(basename "$picture" .png)
  [[ $name == contact-sheet* ]] || [ ! -f "$picture" ] || [ -n "${listed[$name]:-}" ] || pictures+=("$picture")
done
rm -f "$out"/contact-sheet*.png
if [ ${#pictures[@]} -gt 0 ]; then
  # Each picture labelled with its name, in a font ImageMagick knows
  # (unlabelled without one).
  font=$(convert -list font 2>/dev/null | awk '$1 == "Font:" && $2 == "DejaVu-Sans" { print $2; exit }')
  label=()
  [ -n "$font" ] && label=(-font "$font" -pointsize 14 -label '%t')
  # Equal cells; larger windows shrink to fit.  Sheets of 48 pictures
  # (12 rows of 440 pixels) stay inside the image size ImageMagick allows.
  perSheet=48
  sheets=$(( (${#pictures[@]} + perSheet - 1) / perSheet ))
  for ((sheet = 0; sheet < sheets; sheet++)); do
    name=contact-sheet.png
    [ $sheets -gt 1 ] && name=contact-sheet-$((sheet + 1)).png
    montage "${label[@]}" "${pictures[@]:sheet*perSheet:perSheet}" -tile 4x -geometry '600x420>+10+10' \
      -background '#d0d0d0' "$out/$name" || echo "gallery: the contact sheet $name could not be made"
  done
fi
if [ $status -ne 0 ]; then
  echo "gallery: a window could not be made or photographed (status $status)"; exit 1
fi
if [ -z "$only" ]; then
  echo "gallery: $made pictures and ${sheets:-0} contact sheet(s) in $out"
else
  echo "gallery: $made pictures of $only; ${#pictures[@]} pictures and ${sheets:-0} contact sheet(s) in $out"
fi
exit 0
