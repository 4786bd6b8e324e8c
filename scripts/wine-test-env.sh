#!/usr/bin/env bash
# The Wine environment of one Windows build tree, in a folder of its own
# (WINE_DIR, <build>/wine): a Wine prefix, never the one in the home folder,
# and for a test run an X server (Xvfb) and one Wine session.
#
#   wine-test-env.sh WINE_DIR LOADER run PROGRAM [ARGUMENT...]
#       Runs a Windows program under Wine. The first run makes the prefix. While
#       a session runs, the program's windows show on its X server.
#   wine-test-env.sh WINE_DIR LOADER test PROGRAM [ARGUMENT...]
#       The same for a test program, the build's
#       CMAKE_CROSSCOMPILING_EMULATOR: run once more where Wine itself died.
#   wine-test-env.sh WINE_DIR LOADER start KEEPER
#       Starts the session of a test run: the X server, a persistent
#       wineserver, and KEEPER, a program that keeps Wine's desktop alive.
#   wine-test-env.sh WINE_DIR LOADER stop
#       Ends the session: every Wine process of the prefix, the X server.
#
# LOADER is the Wine loader for the build's programs (wine64 for 64-bit ones).
set -euo pipefail

if [[ $# -lt 3 ]]; then
  echo "usage: wine-test-env.sh WINE_DIR LOADER {run|test PROGRAM [ARGUMENT...]|start KEEPER|stop}" >&2
  exit 2
fi
wine_dir=$1
loader=$2
command=$3
shift 3

export WINEPREFIX=$wine_dir/prefix
export WINEDEBUG=-all
ready=$WINEPREFIX/.ready

wineserver_of_prefix() {
  wineserver "$@" 2>/dev/null || true
}

# Makes the prefix once, while no other run of this script does.
prepare() {
  [[ -f $ready ]] && return
  mkdir -p "$wine_dir"
  exec 9>"$wine_dir/prefix.lock"
  flock 9
  if [[ ! -f $ready ]]; then
    wineserver_of_prefix -k
    rm -rf "$WINEPREFIX"
    DISPLAY= "$loader" wineboot --init >/dev/null 2>&1
    # Without a window manager, Wine's windows are its own to manage;
    # otherwise it waits for a window manager's answer (about 2 s) on every
    # window that closes.
    DISPLAY= "$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    # Wine finds its own fonts only in the prefix; without them the caption
    # buttons (drawn in Wine's Marlett) show as letters.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    # The registry reaches its files when the server ends.
    wineserver_of_prefix -w
    touch "$ready"
  fi
  exec 9>&-
}

start_session() {
  local keeper=$1
  prepare
  stop_session  # what an interrupted run left behind

  # Xvfb picks a free display number and writes it once it takes connections.
  local number=$wine_dir/display-number
  rm -f "$number"
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number" </dev/null >/dev/null 2>&1 &
  local server=$!
  echo "$server" >"$wine_dir/xvfb.pid"
  until [[ -s $number ]]; do
    if ! kill -0 "$server" 2>/dev/null; then
      echo "Xvfb did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo ":$(tr -d '\n' <"$number")" >"$wine_dir/display"
  export DISPLAY
  DISPLAY=$(cat "$wine_dir/display")

  # Background processes must not hold ctest's output open. Wine's desktop
  # and services are started by the first program that needs them and keep
  # its output streams: the keeper starts them, before any test can.
  wineserver -p </dev/null >/dev/null 2>&1
  local said=$wine_dir/keeper.out
  rm -f "$said"
  setsid "$loader" "$keeper" </dev/null >"$said" 2>/dev/null &
  local keeping=$!
  until grep -q ready "$said" 2>/dev/null; do
    if ! kill -0 "$keeping" 2>/dev/null; then
      echo "The desktop keeper ended early" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo "Wine session on display $DISPLAY"
}

stop_session() {
  wineserver_of_prefix -k
  # A server that is still going down would take the next session's programs.
  wineserver_of_prefix -w
  if [[ -f $wine_dir/xvfb.pid ]]; then
    kill "$(cat "$wine_dir/xvfb.pid")" 2>/dev/null || true
    rm -f "$wine_dir/xvfb.pid"
  fi
  rm -f "$wine_dir/display" "$wine_dir/display-number" "$wine_dir/keeper.out"
}

case $command in
  run | test)
    prepare
    # The session's display while one runs; none otherwise (listing a test
    # program's tests shows no window).
    if [[ -f $wine_dir/display ]]; then
      DISPLAY=$(cat "$wine_dir/display")
    else
      DISPLAY=
    fi
    export DISPLAY
    [[ $command == run ]] && exec "$loader" "$@"
    # Now and then (a few times in some thousands of runs, in the 32-bit
    # tree) Wine 8.0's own process teardown dies of SIGSEGV after the program
    # has ended, its last line printed. A fault of the program never ends it
    # that way: Wine turns it into an unhandled exception, and the program
    # ends with a Windows code (5 for an access violation). A test program
    # that dies so, and had reported no failed test, is said and run once
    # more, and must then pass by itself.
    said=$(mktemp)
    trap 'rm -f "$said"' EXIT
    set +e
    "$loader" "$@" | tee "$said"
    status=${PIPESTATUS[0]}
    set -e
    if [[ $status -eq $((128 + 11)) ]] && ! grep -q '^\[  FAILED  \]' "$said"; then
      echo "wine-test-env: the Wine process died of SIGSEGV, not of a Windows exception; running it once more" >&2
      rm -f "$said"
      exec "$loader" "$@"
    fi
    exit "$status"
    ;;
  start)
    start_session "$@"
    ;;
  stop)
    stop_session
    ;;
  *)
    echo "unknown command: $command" >&2
    exit 2
    ;;
esac
