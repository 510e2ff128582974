#!/usr/bin/env bash
# Starts the built tool, or says plainly that it does not exist yet.
set -euo pipefail
build="${1:-build}"
tool="$build/app/tolvan"
if [ ! -x "$tool" ]; then
    echo "The Tolvan program is not built yet: $tool does not exist." >&2
    exit 1
fi
exec "$tool"
