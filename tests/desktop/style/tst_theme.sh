#!/usr/bin/env bash
# Runs the test inside a private session bus, so that the settings portal it
# registers and talks to is its own, never the desktop's.
set -euo pipefail
exec dbus-run-session -- "$@"
