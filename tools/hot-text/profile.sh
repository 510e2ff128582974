#!/usr/bin/env bash
# Writes app/hot-text.ld again from what a start and runs of 99, 50 and 1 under Xvfb
# execute: the tool runs under callgrind, driven by the Xvfb benchmark with its waits
# stretched, and tools/hot-text/order.py lists every function of it that ran. Run it
# after a change that moves code between start-up and the run and the rest; a function
# missing from the list still works, it only costs its block of resident text.
# Valgrind names only the functions in the text section itself, so the tool profiled is
# linked for the run without the ordering (and linked with the new one at the end).
# Needs root (ping -i 0), Xvfb and valgrind, and a build with the bench targets.
#   tools/hot-text/profile.sh [build dir]
set -euo pipefail
build=$(realpath "${1:-build}")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
driver="$build/bench/app/tolvan_bench_xvfb_run"
for f in "$build/app/tolvan" "$driver"; do
    [ -x "$f" ] || { echo "profile: missing $f (build it first)" >&2; exit 1; }
done
work=$(mktemp -d /tmp/tolvan-hot-text-XXXXXX)
order="$source_dir/app/hot-text.ld"
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null || true; fi
    if [ -f "$work/hot-text.ld.kept" ]; then mv "$work/hot-text.ld.kept" "$order"; fi
    cmake --build "$build" --target tolvan > /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cp "$order" "$work/hot-text.ld.kept"
# No ordering while the tool is profiled: the section stays empty, and the linker drops it.
echo "SECTIONS { .text.run : { } } INSERT BEFORE .text;" > "$order"
cmake --build "$build" --target tolvan > /dev/null
cp "$build/app/tolvan" "$work/tolvan.bin"
cat > "$work/tolvan" << WRAP
#!/bin/sh
exec valgrind --tool=callgrind --demangle=no --dump-line=no \
    --callgrind-out-file=$work/profile.%p $work/tolvan.bin "\$@" 2> /dev/null
WRAP
chmod +x "$work/tolvan"
source "$source_dir/bench/start-xvfb.sh"
start_xvfb || { echo "profile: Xvfb did not start" >&2; exit 1; }
TOLVAN_BENCH_SLOWDOWN=10 "$driver" 1 "$work/tolvan" > /dev/null
"$source_dir/tools/hot-text/order.py" tolvan.bin "$work"/profile.* > "$work/hot-text.ld"
rm "$work/hot-text.ld.kept"
mv "$work/hot-text.ld" "$order"
echo "profile: wrote $source_dir/app/hot-text.ld"
