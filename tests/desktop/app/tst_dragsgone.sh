#!/usr/bin/env bash
# Runs the test on an X server of its own (tests/desktop/XServer.sh): the offscreen
# platform runs no drag's loop, Qt's X11 platform does.
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/../XServer.sh" "$@"
