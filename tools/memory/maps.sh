#!/usr/bin/env bash
# Keeps the memory maps of N runs of the tool (at the peak of a run of 99, from the Xvfb
# run benchmark) and of N starts of the four-font floor, for compare-maps.py:
#   tools/memory/maps.sh BUILD_DIR OUT_DIR [N]
# writes OUT_DIR/tool.I and OUT_DIR/floor.I. Needs root (ping -i 0) and Xvfb.
set -euo pipefail
build=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
runs=${3:-5}
work=$(mktemp -d /tmp/tolvan-maps-XXXXXX)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
cp "$build/app/tolvan" "$work/tolvan"
source "$(dirname "$0")/../../bench/start-xvfb.sh"
start_xvfb || { echo "maps: Xvfb did not start" >&2; exit 1; }
for i in $(seq "$runs"); do
    TOLVAN_BENCH_SMAPS="$out/tool.$i" "$build/bench/app/tolvan_bench_xvfb_run" 1 "$work/tolvan" \
        > /dev/null
    # The floor draws its frame and waits to be killed; a second is ample for its start.
    "$build/bench/window/x11/tolvan_bench_font_floor" &
    floor=$!
    sleep 1
    cat "/proc/$floor/smaps" > "$out/floor.$i"
    kill "$floor"
    wait "$floor" 2> /dev/null || true
done
echo "maps: $runs runs of each in $out; compare with tools/memory/compare-maps.py"
