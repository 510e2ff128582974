#!/usr/bin/env bash
# Per-echo cost on loopback: 1000 sendEcho calls to 127.0.0.1 beside the system's
# `ping -c 1000 -i 0 -q 127.0.0.1`, in the same run, several rounds. Both are timed as
# whole processes; the echo program also reports its loop alone. Needs root (ping -i 0).
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
bench="$build/bench/net/tolvan_echo_bench"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build tolvan_echo_bench)" >&2; exit 1; }

now() { date +%s%N; }
ours_total=0
ping_total=0
for round in $(seq "$rounds"); do
    t0=$(now); "$bench" 1000; t1=$(now)
    ping -c 1000 -i 0 -q 127.0.0.1 | tail -2 | head -1; t2=$(now)
    ours_total=$((ours_total + t1 - t0))
    ping_total=$((ping_total + t2 - t1))
done
awk -v o="$ours_total" -v p="$ping_total" -v r="$rounds" 'BEGIN {
    ours = o / r / 1000 / 1000; ping = p / r / 1000 / 1000;
    printf "whole process per echo: tolvan %.2f us, ping %.2f us, ratio %.2f\n", ours, ping, ours / ping }'
