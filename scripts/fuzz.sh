#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UBSan in their own folder, replays the inputs
# that once failed, then fuzzes the targets for a fixed total time shared among them, however many there are. Non-zero
# exit on any crash, hang or excessive allocation.
# Options: --build-dir <dir> (default build-fuzz), further arguments go to CMake; ZOR_FUZZ_TOTAL_SECONDS sets the
# fuzzing time of all targets together (default 240), ZOR_FUZZ_SECONDS the time of each instead.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-fuzz
if [ "${1:-}" = "--build-dir" ]; then
    dir=$2
    shift 2
fi
targets=(container frame_record param_doc ut_description prefs leaf_text product_profile open_file angular_point
    curve_list view_layout palette pipeline view_appearance view_model instance_message drop_payload view_record
    refascan_csv probe_file layout_filter)
total=${ZOR_FUZZ_TOTAL_SECONDS:-240}
seconds=${ZOR_FUZZ_SECONDS:-$(( (total + ${#targets[@]} - 1) / ${#targets[@]} ))}

"$top/scripts/setup.sh"
CC=clang CXX=clang++ "$top/scripts/build.sh" "$dir" -DZOR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
artifacts=$dir/fuzz-artifacts
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for target in "${targets[@]}"; do
    binary=$dir/tests/fuzz/${target}_fuzzer
    inputs=()
    for folder in "$top/tests/fuzz/regressions/$target" "$top/tests/fuzz/corpus/$target"; do
        [ -d "$folder" ] && inputs+=("$folder")
    done
    # Whole configuration documents are opened like any file, and applied like any parameter document.
    if [ "$target" = open_file ] || [ "$target" = param_doc ]; then
        inputs+=("$top/tests/fuzz/corpus/config")
    fi
    # Leaks are not checked (detect_leaks=0 above): libFuzzer would run every input that allocates more than it frees
    # a second time for a leak check that does nothing, which halves the replay and the fuzzing of such targets.
    limits=(-rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 -detect_leaks=0)
    echo "=== $target: replaying $(find "${inputs[@]}" -type f | wc -l) kept inputs"
    "$binary" "${limits[@]}" -runs=0 "${inputs[@]}"
    echo "=== $target: fuzzing for $seconds s"
    mkdir -p "$work/$target"
    # New inputs go to the scratch corpus; the committed folders only seed it.
    "$binary" "${limits[@]}" -max_len=8192 -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$work/$target" "${inputs[@]}"
done
echo "=== fuzzing found no failure"
