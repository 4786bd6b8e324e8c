#!/usr/bin/env bash
# Takes the pictures of the Windows program under Wine, on an X server of
# its own:
#   windows-window.png     the main window as it opens;
#   windows-error-box.png  the failure box of a press on a machine without
#                          the database client library.
# Wine draws the windows' frames and title bars itself, as Windows does
# (the build's Wine prefix has no window manager to leave them to).
#
# Usage: scripts/windows-screenshots.sh BUILD_DIR [OUT_DIR]
#   BUILD_DIR  a built 64-bit Windows tree (build-win64); its Wine prefix is
#              used, so its tests must not run meanwhile
#   OUT_DIR    where the pictures go (default docs/)
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail

me=$(basename "$0")
scripts=$(cd "$(dirname "$0")" && pwd)
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $me BUILD_DIR [OUT_DIR]" >&2; exit 2; }
build=$(cd "$1" && pwd)
out=$(cd "${2:-$scripts/../docs}" && pwd)

wine_dir=$build/wine
if [[ -f $wine_dir/display ]]; then
  echo "$me: a test session runs in $wine_dir; try again when it has ended" >&2
  exit 1
fi
env=("$scripts/wine-test-env.sh" "$wine_dir" /usr/lib/wine/wine64)
work=$(mktemp -d)
program=

cleanup() {
  [[ -n $program ]] && kill "$program" 2>/dev/null || true
  "${env[@]}" stop
  rm -rf "$work"
}
trap cleanup EXIT

"${env[@]}" start "$build/bin/wine_desktop_keeper.exe" >/dev/null
export DISPLAY
DISPLAY=$(cat "$wine_dir/display")

# The program with its driver library and definition files, and no client
# library anywhere: a press fails at loading it.
cp "$build/bin/EmptyTrigger.exe" "$build/bin/dbexpint.dll" "$work/"
printf '[Tavlin]\r\nDriverName=Interbase\r\nDatabase=C:\\Tavlin\\POSDATA.FDB\r\nUser_Name=sysdba\r\nPassword=\r\n' \
  >"$work/dbxconnections.ini"
printf '[Interbase]\r\nLibraryName=dbexpint.dll\r\nVendorLib=fbclient.dll\r\nGetDriverFunc=getSQLDriverINTERBASE\r\n' \
  >"$work/dbxdrivers.ini"
"${env[@]}" run "$work/EmptyTrigger.exe" </dev/null >/dev/null 2>&1 &
program=$!

window_named() {
  until xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; do sleep 0.1; done
}

# Takes the picture of one window, its frame included.
picture() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
  echo "$me: wrote $2"
}

window=$(window_named FormEmptyTrigger)
sleep 1  # let the window paint
picture "$window" "$out/windows-window.png"

# The middle of the window lies on its button.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
box=$(window_named Emptytrigger)
sleep 1
picture "$box" "$out/windows-error-box.png"
