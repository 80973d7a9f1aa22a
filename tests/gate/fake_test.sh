#!/usr/bin/env bash
# One test of the gate's fixture (ctest_twice_test.sh): fake_test.sh <way> <state folder>. Its first try fails in its
# own way, with the output a GoogleTest executable or a sanitizer gives; every later try passes. The state folder
# counts the tries.
set -u
way=$1
count=$2/$way
tries=$(($(cat "$count" 2>/dev/null || echo 0) + 1))
echo "$tries" >"$count"

# Where ThreadSanitizer writes a report: the file of log_path, else stderr.
tsan_report() {
    local path
    path=$(sed -nE 's/.*log_path=([^ :]*).*/\1/p' <<<"${TSAN_OPTIONS:-}")
    if [ -n "$path" ]; then
        printf '%s\n' "$@" >>"$path.$$"
    else
        printf '%s\n' "$@" >&2
    fi
}
started() {
    echo "[==========] Running 2 tests from 1 test suite."
    echo "[ RUN      ] Fake.first"
    echo "[       OK ] Fake.first (0 ms)"
    echo "[ RUN      ] Fake.second"
}
passes() {
    started
    echo "[       OK ] Fake.second (0 ms)"
    echo "[==========] 2 tests from 1 test suite ran. (0 ms total)"
    echo "[  PASSED  ] 2 tests."
}
failsACheck() {
    started
    echo "/src/tests/gate/FakeTest.cpp:12: Failure"
    echo "Expected equality of these values:"
    echo "  shown"
    echo "    Which is: 1"
    echo "  2"
    echo "[  FAILED  ] Fake.second (0 ms)"
    echo "[==========] 2 tests from 1 test suite ran. (0 ms total)"
    echo "[  PASSED  ] 1 test."
    echo "[  FAILED  ] 1 test, listed below:"
    echo "[  FAILED  ] Fake.second"
    echo
    echo " 1 FAILED TEST"
}

if [ "$tries" -gt 1 ] || [ "$way" = passes ]; then
    passes
    exit 0
fi
case $way in
failedCheck)
    failsACheck
    exit 1
    ;;
tsanCrash)
    # As ThreadSanitizer's handler of a fault: its line on the console, the report where reports go, exit code 66.
    started
    echo "ThreadSanitizer:DEADLYSIGNAL" >&2
    tsan_report "==$$==ERROR: ThreadSanitizer: SEGV on unknown address 0x000000000000 (pc 0x1 bp 0x2 sp 0x3 T$$)" \
        "==$$==The signal is caused by a READ memory access." "SUMMARY: ThreadSanitizer: SEGV (fake+0x1)"
    exit 66
    ;;
raceAfterCheck)
    # A failed check, then a race reported as the process ends: on the console only the failed check.
    failsACheck
    tsan_report "==================" "WARNING: ThreadSanitizer: data race (pid=$$)" \
        "SUMMARY: ThreadSanitizer: data race (fake+0x1)"
    exit 66
    ;;
asanError)
    started
    echo "==$$==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010" >&2
    exit 1
    ;;
reportThenPasses)
    # UndefinedBehaviorSanitizer without halt_on_error: the report, and the process goes on and passes.
    echo "/src/tests/gate/FakeTest.cpp:30:5: runtime error: signed integer overflow" >&2
    passes
    exit 0
    ;;
exitWithoutCheck)
    started
    exit 3
    ;;
noDisplay)
    echo "These tests draw on a real X display and none answers at DISPLAY=\"\": start one." >&2
    exit 1
    ;;
segfault)
    started
    kill -SEGV $$
    ;;
aborts)
    started
    kill -ABRT $$
    ;;
timesOut)
    started
    exec sleep 60
    ;;
esac
echo "fake_test.sh: no way $way" >&2
exit 2
