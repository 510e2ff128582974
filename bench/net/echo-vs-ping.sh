#!/usr/bin/env bash
# Per-echo cost on loopback: sendEcho in a loop of 1,000 beside ping's own cost per echo
# ((ping -c 1000) - (ping -c 1)) / 999, alternately, several rounds; medians. Needs root
# (ping -i 0).   bench/net/echo-vs-ping.sh [build dir] [rounds]
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
bench="$build/bench/net/tolvan_echo_bench"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build tolvan_echo_bench)" >&2; exit 1; }
exec "$bench" 1000 "$rounds"
