#!/usr/bin/env bash
# Runs the test inside a private session bus with a fresh, unlocked keyring of its
# own, so that it never touches the user's real keyring.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
    printf "test-password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    "$@"' _ "$@"
