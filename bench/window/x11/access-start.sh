#!/usr/bin/env bash
# Start-up with and without an accessibility bus (AccessStartBench.cpp): makes two session
# buses, one quiet and one with the accessibility bus started and switched on, and runs
# the benchmark on an Xvfb of its own. Needs Xvfb, dbus-daemon and at-spi2-core.
#   bench/window/x11/access-start.sh [build dir] [rounds] [earlier program]
# The earlier program (a build from before the access part) is timed beside, with no bus.
set -euo pipefail
build=$(realpath "${1:-build}")
rounds=${2:-10}
earlier=${3:-}
fail() { echo "access-start: $*" >&2; exit 1; }
bench="$build/bench/window/x11/tolvan_bench_access_start"
for f in "$bench" "$build/app/tolvan" "$build/app/tolvan-access.so"; do
    [ -e "$f" ] || fail "missing $f: build it first (cmake --build $build)"
done
work=$(mktemp -d /tmp/tolvan-access-bench-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
# A folder of its own, the module beside the program as it is installed.
cp "$build/app/tolvan" "$build/app/tolvan-access.so" "$work/"
extra=()
if [ -n "$earlier" ]; then
    mkdir "$work/earlier" && cp "$earlier" "$work/earlier/tolvan"
    extra=("$work/earlier/tolvan")
fi

# A forked bus prints its address, then its process id.
quiet=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2> /dev/null)
pids+=("$(sed -n 2p <<< "$quiet")")
quiet_bus=$(sed -n 1p <<< "$quiet")
access=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2> /dev/null)
pids+=("$(sed -n 2p <<< "$access")")
access_bus=$(sed -n 1p <<< "$access")
DBUS_SESSION_BUS_ADDRESS=$access_bus /usr/libexec/at-spi-bus-launcher --launch-immediately \
    > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    DBUS_SESSION_BUS_ADDRESS=$access_bus dbus-send --session --print-reply --dest=org.a11y.Bus \
        /org/a11y/bus org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
        string:IsEnabled variant:boolean:true > /dev/null 2>&1 && break
    sleep 0.1
done

display_number=$((100 + $$ % 800))
while [ -e "/tmp/.X${display_number}-lock" ]; do display_number=$((display_number + 1)); done
Xvfb ":$display_number" -screen 0 1024x768x24 -br -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display_number"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
"$bench" "$rounds" "$work/tolvan" "$quiet_bus" "$access_bus" "${extra[@]}"
