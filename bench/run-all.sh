#!/usr/bin/env bash
# The whole-program figures, each beside its reference in the same run, as one table. The
# drivers time on the monotonic clock from just before a program is spawned, alternate the
# program with its reference round by round, and read the window back from the X server
# to find the finished frame. Any driver that fails, any run that logged the wrong lines
# and any missing figure stops the script with a message and a non-zero status.
# The same figures under Wayland come from a private sway the sway driver starts itself.
# Needs root (ping -i 0), Xvfb, x11-utils, sway, grim, wtype and a build with the bench
# targets.
#   bench/run-all.sh [build dir] [rounds]
set -euo pipefail
build=$(realpath "${1:-build-bench}")
rounds=${2:-5}
fail() { echo "run-all: $*" >&2; exit 1; }
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || fail "rounds must be a positive number, not '$rounds'"
[ "$(id -u)" -eq 0 ] || fail "ping -i 0 needs root"
for tool in Xvfb xdpyinfo ping; do
    command -v "$tool" > /dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
program="$build/app/tolvan"
wayland_module="$build/app/tolvan-wayland.so"
first_frame="$build/bench/window/x11/tolvan_bench_first_frame"
xvfb_run="$build/bench/app/tolvan_bench_xvfb_run"
headless_run="$build/bench/app/tolvan_bench_headless_run"
graph_bench="$build/bench/app/tolvan_bench_app"
sway_run="$build/bench/wayland/tolvan_bench_sway_run"
echo_bench="$build/bench/net/tolvan_echo_bench"
[ -f "$wayland_module" ] || fail "missing $wayland_module: build it first (cmake --build $build)"
for f in "$program" "$first_frame" "$xvfb_run" "$headless_run" "$graph_bench" "$echo_bench" \
    "$sway_run"; do
    [ -x "$f" ] || fail "missing $f: build it first (cmake --build $build)"
done

work=$(mktemp -d /tmp/tolvan-bench-XXXXXX)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
# A copy of its own, so the log it saves lands here and not beside the build; the Wayland
# module beside it, where the program looks for it under sway.
cp "$program" "$work/tolvan"
cp "$wayland_module" "$work/"

source "$(dirname "$0")/start-xvfb.sh"
start_xvfb || fail "Xvfb did not say which display it opened"
xdpyinfo > /dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"

# Every driver prints "name<TAB>value" lines; they are gathered into one table of figures.
declare -A figure
gather() {
    local name=$1 output
    shift
    echo "run-all: $name" >&2
    output=$("$@") || fail "$name failed (exit status $?)"
    while IFS=$'\t' read -r key value; do figure[$key]=$value; done <<< "$output"
}
gather "start-up (Xvfb and headless)" "$first_frame" $((rounds * 2)) "$work/tolvan" "$work"
gather "runs of 99 and of 1 under Xvfb" "$xvfb_run" "$rounds" "$work/tolvan"
gather "start-up and a run of 99 under sway" "$sway_run" "$rounds" "$work/tolvan"
gather "headless runs of 99" "$headless_run" $((rounds * 2)) "$work/tolvan" 99
gather "sendEcho beside ping" "$echo_bench" 1000 "$rounds"
chain_us=$("$graph_bench" --benchmark_format=csv 2> /dev/null |
    awk -F, '/runOfRequests\/99/ { printf "%.1f", $3 / 99 }') || fail "the graph benchmark failed"
figure[graph_per_request_us]=$chain_us
rss=$("$graph_bench" --rss 10000) || fail "the memory run failed"
figure[rss_after_10_kib]=$(echo "$rss" | awk '/rss_after_10_kb/ { print $2 }')
figure[rss_after_10000_kib]=$(echo "$rss" | awk '/rss_after_10000_kb/ { print $2 }')

# A figure that is missing or not a positive number fails the table.
get() {
    local v=${figure[$1]:-}
    awk -v v="$v" 'BEGIN { exit !(v ~ /^[0-9.]+$/ && v + 0 > 0) }' || fail "no figure for $1 ('$v')"
    echo "$v"
}
# A count of frames may be 0.
get_count() {
    local v=${figure[$1]:-}
    [[ "$v" =~ ^[0-9.]+$ ]] || fail "no figure for $1 ('$v')"
    echo "$v"
}
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "yes" : "no" }'; }
rows=()
# The spread of a ratio: the lowest and the highest of the pairs, when the driver gave them.
spread() {
    local low=${figure[$1_min]:-} high=${figure[$1_max]:-}
    [ -n "$low" ] && [ -n "$high" ] && echo "$low–$high" || echo "–"
}
row() { rows+=("| $1 | $2 | $3 | $4 | ${7:-–} | $5 | $6 |"); }

ping99=$(get ping99_ms)
ratio=$(get xvfb_run99_ratio_ping)
row "99 echoes, Xvfb, first click of a fresh process: click to the finished frame" \
    "$(get xvfb_run99_click_to_finished_ms) ms" \
    "\`ping -c 99 -i 0 -q\` $ping99 ms" "$ratio" "≤ 1.0" "$(verdict "$ratio" 1.0)" \
    "$(spread xvfb_run99_ratio_ping)"
ratio=$(get xvfb_warm_run99_ratio_ping)
row "99 echoes, Xvfb, second click in the same process" \
    "$(get xvfb_warm_run99_click_to_finished_ms) ms" \
    "\`ping -c 99 -i 0 -q\` $ping99 ms" "$ratio" "≤ 0.8" "$(verdict "$ratio" 0.8)" \
    "$(spread xvfb_warm_run99_ratio_ping)"
ratio=$(get xvfb_slope_ratio_ping)
# Each round's slope is from the medians of nine runs of 99 and nine of 50, and ping's
# cost per echo beside it from the median of nine of its differences.
row "one request in a run, Xvfb: slope from 50 to 99 ((99 − 50) / 49, medians of 9 runs each), first click" \
    "$(get xvfb_slope_us) µs ($(spread xvfb_slope_us) over the rounds)" \
    "ping per echo ((1000 − 1) / 999, median of 9) $(get ping_per_echo_us) µs" \
    "$ratio" "≤ 1.2" "$(verdict "$ratio" 1.2)" "$(spread xvfb_slope_ratio_ping)"
row "the same slope from all the rounds' runs together (median of every run of 99, of every run of 50)" \
    "$(get xvfb_pooled_slope_us) µs" "ping per echo $(get ping_per_echo_us) µs" \
    "$(get xvfb_pooled_slope_ratio_ping)" "–" "–" "–"
row "the same slope, second click" "$(get xvfb_warm_slope_us) µs" \
    "ping per echo $(get ping_per_echo_us) µs" "$(get xvfb_warm_slope_ratio_ping)" "–" "–" \
    "$(spread xvfb_warm_slope_ratio_ping)"
ratio=$(get sway_run99_ratio_ping)
row "99 echoes, sway, first click of a fresh process: click to the finished frame (dated by grim, one picture $(get sway_picture_ms) ms: shown after $(get sway_run99_click_to_finished_not_before_ms) ms, by the time given)" \
    "$(get sway_run99_click_to_finished_ms) ms" \
    "\`ping -c 99 -i 0 -q\` $(get sway_ping99_ms) ms" "$ratio" "–" "–" \
    "$(spread sway_run99_ratio_ping)"
ratio=$(get headless_run_ratio_ping)
row "99 echoes, headless: whole process (start, run, close)" "$(get headless_run_tool_ms) ms" \
    "\`ping -c 99 -i 0 -q\` $(get headless_run_ping_ms) ms" "$ratio" "≤ 5" "$(verdict "$ratio" 5)" \
    "$(spread headless_run_ratio_ping)"
ratio=$(get first_frame_ratio_floor)
row "start to the finished first frame, Xvfb" "$(get first_frame_tool_ms) ms" \
    "four-font floor $(get first_frame_floor_ms) ms" "$ratio" "≤ 1.0" "$(verdict "$ratio" 1.0)" \
    "$(spread first_frame_ratio_floor)"
ratio=$(calc "%.2f" "$(get sway_first_frame_tool_ms) / $(get first_frame_floor_ms)")
row "start to the finished first frame, sway (dated by grim)" "$(get sway_first_frame_tool_ms) ms" \
    "four-font floor under Xvfb $(get first_frame_floor_ms) ms" "$ratio" "–" "–"
peak_floor=$(get peak_floor_kib)
peak_run=$(get peak_after_run_tool_kib)
ratio=$(calc "%.2f" "$peak_run / $peak_floor")
row "peak RSS (VmHWM) after a run of 99, Xvfb" "$(calc "%.1f" "$peak_run / 1024") MiB" \
    "four-font floor $(calc "%.1f" "$peak_floor / 1024") MiB" "$ratio" "≤ 1.1" "$(verdict "$ratio" 1.1)"
row "start to the finished first frame, Xvfb" "$(get first_frame_tool_ms) ms" \
    "minimal Xlib window $(get first_frame_minimal_ms) ms" "$(get first_frame_ratio_minimal)" "–" "–"
frames_before=$(get_count frames_before_finished_tool)
row "frames shown before the finished first frame, Xvfb" "$frames_before" \
    "four-font floor $(get_count frames_before_finished_floor)" "–" "0" "$(verdict "$frames_before" 0)"
row "peak RSS once the first frame settled, Xvfb" \
    "$(calc "%.1f" "$(get peak_start_tool_kib) / 1024") MiB" \
    "four-font floor $(calc "%.1f" "$peak_floor / 1024") MiB" "$(get peak_start_ratio_floor)" "–" "–"
ratio=$(get headless_ratio_floor)
row "start to exit, headless, script \`close\`" "$(get headless_start_close_tool_ms) ms" \
    "floor drawing off screen $(get headless_floor_offscreen_ms) ms" "$ratio" "≤ 1.0" \
    "$(verdict "$ratio" 1.0)" "$(spread headless_ratio_floor)"
row "rectangles presented in a run of 99, Xvfb (damage events)" "$(get xvfb_run99_drawings)" \
    "–" "–" "–" "–"
row "1 echo, Xvfb: click to the finished frame, first and second click" \
    "$(get xvfb_run1_click_to_finished_ms) ms, $(get xvfb_warm_run1_click_to_finished_ms) ms" \
    "–" "–" "–" "–"
ping_echo=$(get ping_per_echo_us)
row "per request, Xvfb, presents included ((99 − 1) / 98)" "$(get xvfb_per_request_us) µs" \
    "ping per echo ((1000 − 1) / 999) $ping_echo µs" "$(get xvfb_per_request_ratio_ping)" "–" "–"
row "per request, the graph with a fake stack, headless" "$(get graph_per_request_us) µs" \
    "ping per echo $ping_echo µs" "$(calc "%.2f" "$(get graph_per_request_us) / $ping_echo")" "–" "–"
ratio=$(get echo_ratio_ping)
row "one echo, sendEcho in a loop of 1,000 (${figure[echo_socket]:-?} socket)" \
    "$(get echo_sendecho_us) µs" "ping per echo $(get echo_ping_us) µs" "$ratio" "≤ 1.2" \
    "$(verdict "$ratio" 1.2)"
after10=$(get rss_after_10_kib)
after10k=$(get rss_after_10000_kib)
row "RSS after 10,000 runs, fake stack" "$after10k KiB" "$after10 KiB after 10 runs" \
    "$(calc "%.3f" "$after10k / $after10")" "no growth" "$([ "$after10k" -le "$after10" ] && echo yes || echo no)"

echo "| figure | measured | reference | ratio (median of the pairs) | spread of the pairs | goal | met? |"
echo "|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
