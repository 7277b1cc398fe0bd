#!/usr/bin/env bash
# Runs a test on an X server of its own (Xvfb, through Qt's xcb platform) and a
# private session bus, with a scratch home: what the offscreen platform does not
# run (a drag's loop, a tray's windows) runs here as on a desktop, and the test
# touches neither the user's display nor the user's bus.
set -euo pipefail
scratch=$(mktemp -d)
xvfb=""
finish() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap finish EXIT
export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Xvfb takes a free display number and writes it on the pipe once it listens.
mkfifo "$scratch/display"
# The X server keeps the true clock: a run of the tests under a moved calendar
# (libfaketime preloaded) moves the test's, and the server is no part of it.
env -u LD_PRELOAD Xvfb -displayfd 3 -nolisten tcp -screen 0 1440x900x24 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
if ! read -r -t 120 number <"$scratch/display"; then
    echo "Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
status=0
dbus-run-session -- "$@" || status=$?
# A failed run says what the X server said, which goes with its scratch folder.
if [ "$status" -ne 0 ]; then
    echo "The X server's log:" >&2
    cat "$scratch/xvfb.log" >&2
fi
exit "$status"
