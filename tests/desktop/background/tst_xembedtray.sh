#!/usr/bin/env bash
# Runs the test on an X server of its own and a private session bus with no tray
# watcher on it (tests/desktop/XServer.sh): an X11 desktop whose tray is the
# XEmbed one, played by the test's own tray manager.
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/../XServer.sh" "$@"
