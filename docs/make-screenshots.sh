#!/usr/bin/env bash
# Takes the pictures of the program in this folder under Xvfb:
#   window.png     the main window as it opens;
#   error-box.png  the failure box of a press when the connection definitions
#                  file is missing.
# Xvfb runs no window manager, so the pictures show the windows without
# frames or title bars.
#
# Usage: docs/make-screenshots.sh BUILD_DIR [OUT_DIR]
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail

build=$(cd "$1" && pwd)
out=$(cd "${2:-$(dirname "$0")}" && pwd)
work=$(mktemp -d)
server=
program=

cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes the display number it picked once it takes connections.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
until [ -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# A registry of our own that points at a connection definitions file that
# does not exist, so that a press fails at once.
printf '[Software\\Borland\\DBExpress]\nConnection Registry File=REG_SZ:%s\n' \
    "/opt/tavlin/dbxconnections.ini" >"$work/registry.ini"
EMPTYTRIGGER_REGISTRY="$work/registry.ini" "$build/bin/EmptyTrigger" 2>/dev/null &
program=$!

window_named() {
    until xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; do sleep 0.1; done
}

# Prints "x y width height" of a window.
bounds_of() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}

window=$(window_named FormEmptyTrigger)
sleep 0.5  # let the window paint
read -r wx wy ww wh < <(bounds_of "$window")
import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$out/window.png"

xdotool key space
box=$(window_named Emptytrigger)
sleep 0.5
read -r bx by bw bh < <(bounds_of "$box")
import -window root -crop "${bw}x${bh}+${bx}+${by}" +repage "$out/error-box.png"
