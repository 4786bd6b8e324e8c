#!/usr/bin/env bash
# The Windows program's entries on a desktop's taskbar, read from the X
# server of the Wine session under a real window manager (openbox): the
# top-level windows that a taskbar lists, and what they are named. The
# program, copied as Kasse.exe (title "Kasse") beside its driver library and
# without definition files, shows its window, then a failure box after a
# press. Each time the taskbar has exactly one entry, captioned "Kasse"; the
# main window and the box keep off it. The box is then answered and the
# window closed with the keyboard, and the program ends with exit code 0.
#
# Usage: taskbar-test.sh WINE_TEST_ENV WINE_DIR LOADER PROGRAM DRIVER
set -euo pipefail

wine_env=("$1" "$2" "$3")
wine_dir=$2
program=$4
driver=$5

DISPLAY=$(cat "$wine_dir/display")
export DISPLAY

folder=$(mktemp -d)
window_manager=
started=
cleanup() {
  [[ -n $started ]] && kill -9 "$started" 2>/dev/null
  [[ -n $window_manager ]] && kill "$window_manager" 2>/dev/null
  "${wine_env[@]}" run reg delete 'HKCU\Software\Wine\AppDefaults\Kasse.exe' /f >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  describe_clients >&2
  exit 1
}

# Waits up to 30 seconds for a command to succeed.
wait_for() {
  local tries=300
  until "$@"; do
    ((--tries > 0)) || return 1
    sleep 0.1
  done
}

clients() {
  xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ',' | tr ' ' '\n' | sed '/^$/d'
}

name_of() {
  xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME([A-Z_0-9]*) = "\(.*\)"$/\1/p'
}

# A taskbar lists a managed window unless it asks to be left off or is of a
# kind that no taskbar lists (a dialog that is transient for another).
on_taskbar() {
  local properties
  properties=$(xprop -id "$1" _NET_WM_STATE _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR)
  ! grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$properties" &&
    ! { grep -q _NET_WM_WINDOW_TYPE_DIALOG <<<"$properties" && grep -q 'WM_TRANSIENT_FOR(WINDOW)' <<<"$properties"; }
}

taskbar_entries() {
  local window
  for window in $(clients); do
    if on_taskbar "$window"; then
      name_of "$window"
    fi
  done
}

describe_clients() {
  local window
  for window in $(clients); do
    echo "window $window: $(xprop -id "$window" WM_NAME _NET_WM_STATE _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR | tr '\n' ' ')"
  done
}

client_named() {
  local window
  for window in $(clients); do
    if [[ $(name_of "$window") == "$1" ]] && { [[ -z ${2:-} ]] || [[ $window != "$2" ]]; }; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

is_active() {
  [[ $(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# //p') == "$1" ]]
}

# Asks the window manager to activate a window, as a click on it does, and
# waits until it is the active one.
activate() {
  xdotool windowactivate "$1" 2>/dev/null || true
  wait_for is_active "$1" || fail "window $1 did not become active"
}

expect_one_entry() {
  local entries
  entries=$(taskbar_entries)
  [[ $entries == Kasse ]] || fail "$1: the taskbar lists [$(tr '\n' ',' <<<"$entries")], not [Kasse]"
}

cp "$program" "$folder/Kasse.exe"
cp "$driver" "$folder/"

# Wine leaves windows to a window manager only in its managed mode, which
# the session's prefix turns off; for this program it is on.
"${wine_env[@]}" run reg add 'HKCU\Software\Wine\AppDefaults\Kasse.exe\X11 Driver' /v Managed /t REG_SZ /d Y /f \
  >/dev/null 2>&1

openbox --sm-disable >/dev/null 2>&1 &
window_manager=$!
wait_for bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "openbox did not start"

"${wine_env[@]}" run "$folder/Kasse.exe" &
started=$!

main=
find_main() { main=$(client_named FormEmptyTrigger) && [[ -n $(client_named Kasse) ]]; }
wait_for find_main || fail "the program's windows did not come"
application=$(client_named Kasse)
expect_one_entry "with the window shown"

activate "$main"
xdotool key space
box=
find_box() { box=$(client_named Kasse "$application"); }
wait_for find_box || fail "no failure box came"
expect_one_entry "with a failure box open"

activate "$box"
xdotool key Return
wait_for bash -c "! xprop -id $box WM_NAME >/dev/null 2>&1" || fail "the box did not close"
activate "$main"
xdotool key alt+F4

status=0
wait "$started" || status=$?
started=
[[ $status -eq 0 ]] || fail "the program ended with exit code $status"
echo "One taskbar entry, Kasse, with the window and with a failure box; exit code 0"
