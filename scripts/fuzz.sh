#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UBSan, replays the inputs that once failed, then
# fuzzes the targets for a fixed total time shared among them, however many there are. Non-zero exit on any crash, hang
# or excessive allocation.
# Options: --build-dir <dir> (default build-fuzz, which gets only the fuzz targets and what they link; a folder already
# configured with -DZOR_FUZZ=ON, such as CI's sanitizer build, is reused as it is), further arguments go to CMake;
# ZOR_FUZZ_TOTAL_SECONDS sets the time of all targets together (default 240), ZOR_FUZZ_SECONDS the fuzzing time of each
# instead; the targets fuzz side by side, up to four at a time (ZOR_FUZZ_JOBS).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-fuzz
if [ "${1:-}" = "--build-dir" ]; then
    dir=$2
    shift 2
fi
targets=(container frame_record param_doc ut_description prefs leaf_text product_profile open_file angular_point
    curve_list view_layout palette pipeline view_appearance view_model instance_message drop_payload view_record
    refascan_csv probe_file layout_filter report_logo)
total=${ZOR_FUZZ_TOTAL_SECONDS:-240}

"$top/scripts/setup.sh"
defaults=()
if [ ! -f "$dir/CMakeCache.txt" ]; then
    defaults=(-DZOR_BUILD_TESTS=OFF -DZOR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
CC=clang CXX=clang++ ZOR_TARGETS=zor_fuzzers "$top/scripts/build.sh" "$dir" -DZOR_FUZZ=ON "${defaults[@]}" "$@"

# Two frames of the stack of every allocation and release, not thirty: recording them took a fifth of the time of the
# targets that build parameter trees. A report still gives the whole stack of the bad access; replay the saved input
# without malloc_context_size for whole allocation stacks.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:malloc_context_size=2
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
artifacts=$dir/fuzz-artifacts
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Leaks are not checked (detect_leaks=0 above): libFuzzer would run every input that allocates more than it frees a
# second time for a leak check that does nothing, which halves the replay and the fuzzing of such targets.
limits=(-rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 -detect_leaks=0)
inputs_of() {
    local folder
    for folder in "$top/tests/fuzz/regressions/$1" "$top/tests/fuzz/corpus/$1"; do
        [ -d "$folder" ] && echo "$folder"
    done
    # Whole configuration documents are opened like any file, and applied like any parameter document.
    if [ "$1" = open_file ] || [ "$1" = param_doc ]; then
        echo "$top/tests/fuzz/corpus/config"
    fi
}

# Milliseconds since an EPOCHREALTIME reading.
ms_since() {
    awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 1000 }'
}

declare -A replay_ms
replayed_ms=0
for target in "${targets[@]}"; do
    mapfile -t inputs < <(inputs_of "$target")
    echo "=== $target: replaying $(find "${inputs[@]}" -type f | wc -l) kept inputs"
    start=$EPOCHREALTIME
    "$dir/tests/fuzz/${target}_fuzzer" "${limits[@]}" -entropic=0 -runs=0 "${inputs[@]}"
    replay_ms[$target]=$(ms_since "$start")
    replayed_ms=$((replayed_ms + replay_ms[$target]))
    echo "=== $target: kept inputs replayed in ${replay_ms[$target]} ms"
done

# A fuzzing run replays the kept inputs first, to learn what they cover: each target gets that time on top of an
# equal share of what the total leaves, so that a target whose kept inputs are slow still fuzzes as long as the others.
share=${ZOR_FUZZ_SECONDS:-$(( (total - replayed_ms / 1000 + ${#targets[@]} - 1) / ${#targets[@]} ))}
[ "$share" -lt 5 ] && share=5
declare -A seconds
for target in "${targets[@]}"; do
    seconds[$target]=$(( share + (replay_ms[$target] + 999) / 1000 ))
done

# The targets fuzz side by side, each for its own time (the total CPU time stays the same); at most four at a time,
# as each may take up to its memory limit. ZOR_FUZZ_JOBS sets how many.
jobs=${ZOR_FUZZ_JOBS:-$(nproc)}
[ "$jobs" -gt 4 ] && jobs=4
# Passes libFuzzer's output on, writing down when it had run the kept inputs ("#<runs> INITED ...") and when it ended.
note_times() {
    local target=$1 line
    while IFS= read -r line; do
        printf '%s\n' "$line"
        case $line in
        "#"*INITED*)
            local runs=${line%%[[:space:]]*}
            echo "$EPOCHREALTIME ${runs#\#}" >"$work/$target.inited"
            ;;
        esac
    done
    echo "$EPOCHREALTIME" >"$work/$target.ended"
}
fuzz() {
    local target=$1 inputs
    mapfile -t inputs < <(inputs_of "$target")
    mkdir -p "$work/$target"
    # New inputs go to the scratch corpus; the committed folders only seed it. The entropic schedule is off: its
    # count of every coverage feature of every input takes up to three quarters of the time of targets whose inputs
    # reach a hundred thousand features (a configuration, a view), and runs of a few seconds never profit from it.
    "$dir/tests/fuzz/${target}_fuzzer" "${limits[@]}" -entropic=0 -max_len=8192 \
        -max_total_time="${seconds[$target]}" -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
        "$work/$target" "${inputs[@]}" 2>&1 | note_times "$target" >"$work/$target.log"
}
echo "=== fuzzing each target for $share s after its kept inputs, $jobs at a time"
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    (fuzz "$target" && touch "$work/$target.passed") &
    running=$((running + 1))
done
wait
failed=()
for target in "${targets[@]}"; do
    echo "=== $target: fuzzed for ${seconds[$target]} s"
    cat "$work/$target.log"
    [ -f "$work/$target.passed" ] || failed+=("$target")
done
# Each target's speed while fuzzing, after the kept inputs, from the runs libFuzzer counted then ("Done <runs> runs
# in ...") and the times noted: a target below 100 inputs a second finds little in the time it gets.
echo "=== inputs per second of each target, after its kept inputs"
for target in "${targets[@]}"; do
    runs=$(sed -n 's/^Done \([0-9]*\) runs in .*/\1/p' "$work/$target.log" | tail -n 1)
    if [ -z "$runs" ] || [ ! -f "$work/$target.inited" ] || [ ! -f "$work/$target.ended" ]; then
        printf '%-18s %8s (its kept inputs took its whole time)\n' "$target" "-"
        continue
    fi
    read -r inited kept <"$work/$target.inited"
    read -r ended <"$work/$target.ended"
    awk -v t="$target" -v runs="$runs" -v kept="$kept" -v a="$inited" -v b="$ended" 'BEGIN {
        secs = b - a; n = runs - kept; rate = secs > 0 ? n / secs : 0
        printf "%-18s %8d inputs/s (%d inputs in %.1f s after %d kept inputs)%s\n", t, rate, n, secs, kept,
            rate < 100 ? ", below 100" : ""
    }'
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "=== fuzzing failed: ${failed[*]} (inputs in $artifacts; <target>_fuzzer <input> replays one, with whole"
    echo "    allocation stacks under ASAN_OPTIONS=detect_leaks=0)"
    exit 1
fi
echo "=== fuzzing found no failure"
