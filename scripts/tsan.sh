#!/usr/bin/env bash
# The tests whose threads the views, the recorder, the device and the data pipeline share, under ThreadSanitizer, on an
# X server of their own: the views' own, data and sample tests, the window's sample, open, save, display and docks
# tests, the replays, the datasource, session, storage and device tests, the live recording, and the sync and logging
# primitives. A build folder of their own (default build-tsan), line tables only, only these targets; further
# arguments go to CMake. --runs N runs the tests N times in a row, stopping at the first failure. Non-zero exit on a
# failure or on any report of the sanitizer. No test needs a window manager: the windows are read back from the
# server's backing store, as in scripts/test.sh. To count reports (scripts/tsan_count.sh): --suppressions <file> in
# place of scripts/tsan.supp, and --count <folder>, which runs every test once with the sanitizer going on past each
# report, writes the reports to files in the folder, prints their number and fails on nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-tsan
runs=1
suppressions=$top/scripts/tsan.supp
count=""
while [ $# -gt 0 ]; do
    case $1 in
    --build-dir) dir=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --suppressions) suppressions=$(realpath "$2"); shift 2 ;;
    --count) count=$(realpath -m "$2"); shift 2 ;;
    *) break ;;
    esac
done

# Qt is not built with the sanitizer: how Qt orders its own hand-overs, which the sanitizer cannot see, is in
# scripts/tsan.supp. Set before the build, whose sample maker records the emulated device under the sanitizer too.
export TSAN_OPTIONS="suppressions=$suppressions halt_on_error=1 second_deadlock_stack=1 history_size=4"

"$top/scripts/setup.sh"
targets="zor_sample_files views_tests views_data_tests views_sample_tests sample_view_tests zentrelW6_sample_tests
    zentrelW6_open_tests zentrelW6_docks_tests zentrelW6_replay_tests zentrelW6_replay_ascan_tests zentrelW6_live_tests
    datasource_tests session_tests session_core_tests storage_tests hcl_device_tests device_tests sync_tests
    ptwutils_tests"
ZOR_TARGETS="$targets" "$top/scripts/build.sh" "$dir" -DZOR_SANITIZE_THREAD=ON -DZOR_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOR_FULL_DEBUG_INFO=OFF -DZOR_CTEST_PER_SUITE=ON "$@"

. "$top/scripts/xvfb.sh"
trap zor_stop_xvfb EXIT
zor_start_xvfb

export QT_QPA_PLATFORM=offscreen
cd "$dir"
# Only what was built: the other executables are registered as <target>_NOT_BUILT. A report that comes one run in ten
# is a race all the same: every report is written to a file of its own, and any report fails the run, a race, a lock
# order or a call in a signal handler (a WARNING) as much as a crash the sanitizer's handler caught (its DEADLYSIGNAL
# on the console, an ERROR in its file). A test that failed a check with no report in the run is tried once more and
# named at the end; a crash, a time-out or a process that exited non-zero without a failed check fails at once, as
# in scripts/test.sh (scripts/ctest_twice.sh). The death tests' children write their deliberate faults to their own
# stderr, which the death test reads (tests/support/DeathTestReports.h).
reports=$dir/tsan-reports
. "$top/scripts/ctest_twice.sh"
# Two of the mutex's cases unlock it where it is not held, to check the error: the sanitizer stops on that as it
# should. They are left out by name; the suite's other cases run on their own, first, so that a report of theirs also
# keeps any test from a second try.
mutex_misuse="MutexTest.ownerLocksTwiceAndMustUnlockTwice:MutexTest.failedUnlockNamesObjectCallAndErrorWithBacktrace"
if [ -n "$count" ]; then
    rm -rf "$count"
    mkdir -p "$count"
    options="$TSAN_OPTIONS halt_on_error=0 print_suppressions=1 log_path=$count/report"
    TSAN_OPTIONS=$options QT_QPA_PLATFORM=offscreen tests/ptwutils/lib/sync_tests --gtest_brief=1 \
        --gtest_filter="MutexTest.*:-$mutex_misuse" >/dev/null 2>&1 || true
    TSAN_OPTIONS=$options ctest --parallel "${ZOR_CTEST_JOBS:-$(nproc)}" --timeout 900 \
        -E '_NOT_BUILT$|^sync_tests:MutexTest$' >"$count/ctest.log" 2>&1 || true
    echo "=== $(cat "$count"/report.* 2>/dev/null | grep -c '^WARNING: ThreadSanitizer: ' || true) reports in $count"
    exit 0
fi
for run in $(seq "$runs"); do
    [ "$runs" -gt 1 ] && echo "=== ThreadSanitizer run $run of $runs"
    rm -rf "$reports"
    mkdir -p "$reports"
    status=0
    TSAN_OPTIONS="$TSAN_OPTIONS log_path=$reports/report" QT_QPA_PLATFORM=offscreen tests/ptwutils/lib/sync_tests \
        --gtest_brief=1 --gtest_filter="MutexTest.*:-$mutex_misuse" || status=$?
    TSAN_OPTIONS="$TSAN_OPTIONS log_path=$reports/report" zor_ctest_twice_logged "$reports" \
        --parallel "${ZOR_CTEST_JOBS:-$(nproc)}" --timeout 900 \
        -E '_NOT_BUILT$|^sync_tests:MutexTest$' || status=$?
    [ "$status" -eq 0 ] || exit "$status"
done
