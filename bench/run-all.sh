#!/usr/bin/env bash
# Whole-program figures, each beside its reference in the same run, as one table:
# a run of 99 echoes to 127.0.0.1 against the system's ping, the graph's cost per
# request with a fake stack, start-up to the first frame (headless and under Xvfb)
# against a minimal Xlib program, peak memory after one run under Xvfb, and memory
# after 10 and after 10,000 runs. Needs root (ping -i 0), Xvfb and xdotool.
#   bench/run-all.sh [build dir] [rounds]
set -euo pipefail
build=$(realpath "${1:-build-bench}")
rounds=${2:-5}
program="$build/app/tolvan"
graph_bench="$build/bench/app/tolvan_bench_app"
first_frame="$build/bench/window/x11/tolvan_bench_x11_first_frame"
minimal="$build/bench/window/x11/tolvan_bench_x11_minimal_window"
for f in "$program" "$graph_bench" "$first_frame" "$minimal"; do
    [ -x "$f" ] || { echo "missing $f: build it first (ninja -C $build)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/tolvan-bench-XXXXXX)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# A copy of its own, so the log it saves lands here and not beside the build.
cp "$program" "$work/tolvan"

now() { date +%s%N; }
mtime_ns() { stat -c %.9Y "$1" | tr -d .; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rows=()
row() { rows+=("$(printf '%-42s|%10s|%18s|%7s|%7s|%5s' "$@")"); }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "yes" : "no" }'; }

# ---- a run of 99 requests to 127.0.0.1 -------------------------------------------------
cat > "$work/run99.txt" <<SCRIPT
click 100 106
type 127.0.0.1
click 14 106
key End
key BackSpace
key BackSpace
type 99
snapshot $work/before.png
click 195 106
snapshot $work/after.png
click 100 40
close
SCRIPT
ours=(); alone=(); theirs=()
for _ in $(seq "$rounds"); do
    rm -f "$work/PingLog.txt" "$work/before.png" "$work/after.png"
    t0=$(now)
    TOLVAN_DISPLAY=headless TOLVAN_SCRIPT="$work/run99.txt" "$work/tolvan"
    t1=$(now)
    ping -c 99 -i 0 -q 127.0.0.1 > /dev/null
    t2=$(now)
    lines=$(wc -l < "$work/PingLog.txt")
    [ "$lines" -eq 101 ] || { echo "the run logged $lines lines, not 101:" >&2; cat "$work/PingLog.txt" >&2; exit 1; }
    ours+=($(( (t1 - t0) / 1000 ))); theirs+=($(( (t2 - t1) / 1000 )))
    alone+=($(( ($(mtime_ns "$work/after.png") - $(mtime_ns "$work/before.png")) / 1000 )))
done
ours_us=$(printf '%s\n' "${ours[@]}" | median)
theirs_us=$(printf '%s\n' "${theirs[@]}" | median)
alone_us=$(printf '%s\n' "${alone[@]}" | median)
ratio=$(awk -v a="$ours_us" -v b="$theirs_us" 'BEGIN { printf "%.2f", a / b }')
row "99 echoes, whole process (ms)" "$(awk -v v="$ours_us" 'BEGIN{printf "%.1f", v/1000}')" \
    "$(awk -v v="$theirs_us" 'BEGIN{printf "%.1f", v/1000}') ping" "$ratio" "<= 1.3" "$(verdict "$ratio" 1.3)"
ratio=$(awk -v a="$alone_us" -v b="$theirs_us" 'BEGIN { printf "%.2f", a / b }')
row "99 echoes, click to end of run (ms)" "$(awk -v v="$alone_us" 'BEGIN{printf "%.1f", v/1000}')" \
    "$(awk -v v="$theirs_us" 'BEGIN{printf "%.1f", v/1000}') ping" "$ratio" "-" "-"

# ---- the graph per request with a fake stack -------------------------------------------
# The run's real time in microseconds (third column), over its 99 requests.
chain_us=$("$graph_bench" --benchmark_format=csv 2>/dev/null |
    awk -F, '/runOfRequests\/99/ { printf "%.1f", $3 / 99 }')
ping_per_echo=$(awk -v v="$theirs_us" 'BEGIN { printf "%.1f", v / 99 }')
row "graph per request, fake stack (us)" "$chain_us" "$ping_per_echo ping/echo" \
    "$(awk -v a="$chain_us" -v b="$ping_per_echo" 'BEGIN { printf "%.2f", a / b }')" "-" "-"

# ---- start-up to the first frame -------------------------------------------------------
printf 'snapshot %s/first.png\nclose\n' "$work" > "$work/first.txt"
headless=()
for _ in $(seq $((rounds * 2))); do
    rm -f "$work/first.png"
    t0=$(now)
    TOLVAN_DISPLAY=headless TOLVAN_SCRIPT="$work/first.txt" "$work/tolvan"
    headless+=($(( ($(mtime_ns "$work/first.png") - t0) / 1000 )))
done
headless_ms=$(printf '%s\n' "${headless[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }')

display_number=$(( 100 + $$ % 800 ))
while [ -e "/tmp/.X${display_number}-lock" ]; do display_number=$((display_number + 1)); done
Xvfb ":$display_number" -screen 0 1024x768x24 -br -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display_number"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
frames=$(BENCH_RUNS=$((rounds * 2)) TOLVAN_DISPLAY= "$first_frame" "$work/tolvan" "$minimal")
x11_ms=$(echo "$frames" | awk -v p="$work/tolvan:" '$1 == p { print $(NF - 4) }')
minimal_ms=$(echo "$frames" | awk -v p="$minimal:" '$1 == p { print $(NF - 4) }')
for name in headless x11; do
    value=$([ $name = headless ] && echo "$headless_ms" || echo "$x11_ms")
    ratio=$(awk -v a="$value" -v b="$minimal_ms" 'BEGIN { printf "%.2f", a / b }')
    row "start-up to first frame, $name (ms)" "$value" "$minimal_ms Xlib" "$ratio" "< 2" "$(verdict "$ratio" 1.999)"
done

# ---- memory ----------------------------------------------------------------------------
rm -f "$work/PingLog.txt"
(cd "$work" && TOLVAN_DISPLAY= exec ./tolvan > /dev/null 2>&1) &
tool_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name "Tolvan" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click 100 106; xdotool type --delay 5 127.0.0.1; click 195 106
for _ in $(seq 100); do click 100 40; [ -s "$work/PingLog.txt" ] && [ "$(wc -l < "$work/PingLog.txt")" -ge 6 ] && break; sleep 0.1; done
peak_kb=$(awk '/VmHWM/ { print $2 }' "/proc/$tool_pid/status")
kill "$tool_pid" 2>/dev/null || true
wait "$tool_pid" 2>/dev/null || true
row "peak RSS after one run, Xvfb (MiB)" "$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')" "-" "-" "-" "-"

rss=$("$graph_bench" --rss 10000)
after10=$(echo "$rss" | awk '/rss_after_10_kb/ { print $2 }')
after10k=$(echo "$rss" | awk '/rss_after_10000_kb/ { print $2 }')
ratio=$(awk -v a="$after10k" -v b="$after10" 'BEGIN { printf "%.3f", a / b }')
row "RSS after 10,000 runs, fake stack (KiB)" "$after10k" "$after10 at 10" "$ratio" "= 1" \
    "$([ "$after10k" -le "$after10" ] && echo yes || echo no)"

printf '%-42s|%10s|%18s|%7s|%7s|%5s\n' "figure" "measured" "reference" "ratio" "goal" "met?"
printf '%s\n' "${rows[@]}"
