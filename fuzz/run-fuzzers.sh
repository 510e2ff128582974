#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each on its seed corpus.
#   short (default): a fixed number of runs per target, for CI.
#   long: a fixed time per target (FUZZ_SECONDS, default 600), all targets in parallel,
#     FUZZ_FORK worker processes each (default 1).
# FUZZ_TARGETS narrows the run to some targets.
# Exits non-zero when a target crashes, naming it (its crash file lands in
# build-fuzz/artifacts/<target>/), or when it never reached a function it must reach. Installs nothing: scripts/install-deps.sh lists
# clang-14 and libclang-rt-14-dev.
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-short}"
case "$mode" in
short | long) ;;
*)
    echo "usage: $0 [short|long]" >&2
    exit 2
    ;;
esac

if ! command -v clang++-14 >/dev/null; then
    echo "run-fuzzers: clang++-14 is missing (Debian packages clang-14, libclang-rt-14-dev)" >&2
    exit 1
fi

build=build-fuzz
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
    -DTOLVAN_FUZZ=ON -DTOLVAN_SANITIZE=OFF >/dev/null

# Every target is run; one that the build does not define is an error, not a skip, so a
# fuzz run that passes has really run them all.
targets=(fuzz_wstring fuzz_formatter fuzz_values fuzz_icmp fuzz_edit)
# FUZZ_TARGETS="fuzz_a fuzz_b" picks some of them.
if [ -n "${FUZZ_TARGETS:-}" ]; then
    read -r -a targets <<<"$FUZZ_TARGETS"
fi
# The list is read whole before it is searched: a search that stops at its first match
# (grep -q) would close the pipe early, and under pipefail ninja's SIGPIPE would count
# as "not found".
defined=$(ninja -C "$build" -t targets all)
missing=()
for target in "${targets[@]}"; do
    if ! grep -x "$target: .*" <<<"$defined" >/dev/null; then
        missing+=("$target")
    fi
done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "run-fuzzers: no such target in $build: ${missing[*]}" >&2
    exit 1
fi
ninja -C "$build" "${targets[@]}"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
# Names the functions in the coverage report (Debian's llvm-14 has no unversioned link).
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

# Functions a target must reach over its run, or the run fails naming them: the edit
# control's word operations are reached only with Ctrl held, which a change to the
# fuzzer could lose without anything else failing. Names as the coverage report prints
# them, up to the opening parenthesis, so that wordLeft( does not match wordLeftOf(.
declare -A required=(
    [fuzz_edit]="EditModel::deleteWordBackward( EditModel::wordLeftOf( EditModel::wordRightOf(
        wordLeft( wordRight("
)

# Runs one target; its log goes to build-fuzz/logs/<target>.log.
run_one() {
    local target="$1"
    local corpus="fuzz/corpus/$target"
    local work="$build/corpus/$target"
    local artifacts="$build/artifacts/$target/"
    mkdir -p "$work" "$artifacts" "$build/logs"
    local limit
    if [ "$mode" = short ]; then
        # The edit control paints on every change, so it runs fewer inputs in the same time.
        local runs=20000
        if [ "$target" = fuzz_edit ]; then
            runs=8000
        fi
        limit="-runs=${FUZZ_RUNS:-$runs}"
    else
        limit="-max_total_time=${FUZZ_SECONDS:-600}"
        # FUZZ_FORK=n runs n worker processes per target in long mode.
        if [ "${FUZZ_FORK:-1}" -gt 1 ]; then
            limit="$limit -fork=$FUZZ_FORK"
        fi
    fi
    # The coverage report at the end names every function reached, for the check below;
    # forked workers print none, so a forked run is not checked.
    if [ -n "${required[$target]:-}" ] && [ "${FUZZ_FORK:-1}" -le 1 ]; then
        limit="$limit -print_coverage=1"
    fi
    # New inputs go to the scratch corpus; the committed seeds stay as they are.
    "$build/fuzz/$target" $limit -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts" -print_final_stats=1 \
        "$work" "$corpus" >"$build/logs/$target.log" 2>&1
}

failed=()
if [ "$mode" = short ]; then
    for target in "${targets[@]}"; do
        if ! run_one "$target"; then
            failed+=("$target")
        fi
    done
else
    declare -A pids
    for target in "${targets[@]}"; do
        run_one "$target" &
        pids[$target]=$!
    done
    for target in "${targets[@]}"; do
        if ! wait "${pids[$target]}"; then
            failed+=("$target")
        fi
    done
fi

for target in "${targets[@]}"; do
    stats=$(grep -E '^#[0-9]+.*(DONE|cov:)' "$build/logs/$target.log" | tail -n 1 || true)
    echo "run-fuzzers: $target: ${stats:-no stats}"
    if [ -z "${required[$target]:-}" ] || [ "${FUZZ_FORK:-1}" -gt 1 ]; then
        continue
    fi
    covered=$(grep '^COVERED_FUNC: ' "$build/logs/$target.log" || true)
    for name in ${required[$target]}; do
        line=$(grep -F -- "$name" <<<"$covered" | head -n 1 || true)
        if [ -z "$line" ]; then
            echo "run-fuzzers: $target never reached ${name%(}" >&2
            [[ " ${failed[*]} " == *" $target "* ]] || failed+=("$target")
        else
            echo "run-fuzzers: $target reached ${name%(}: $(sed -E 's/^COVERED_FUNC: (hits: [0-9]+ edges: [0-9/]+).*/\1/' <<<"$line")"
        fi
    done
done
if [ "${#failed[@]}" -gt 0 ]; then
    for target in "${failed[@]}"; do
        echo "run-fuzzers: $target FAILED; see $build/logs/$target.log and $build/artifacts/$target/" >&2
        grep -E 'ERROR|SUMMARY|check failed|runtime error' "$build/logs/$target.log" | head -n 5 >&2 || true
    done
    exit 1
fi
echo "run-fuzzers: all targets passed ($mode)"
