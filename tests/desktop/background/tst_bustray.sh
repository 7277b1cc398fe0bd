#!/usr/bin/env bash
# The same X server of its own and private session bus as tst_xembedtray.sh: an X11
# desktop with no tray at all when the program starts.
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/tst_xembedtray.sh" "$@"
