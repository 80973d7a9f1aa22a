#!/usr/bin/env bash
# The CI gate's own test: scripts/ctest_twice.sh over a fixture of tests (fake_test.sh) that each fail once in their
# own way, called as a test script calls it. ctest_twice_test.sh <caller> <work folder>, the caller one of
#   test:  as scripts/test.sh calls it: errexit and pipefail on, the call the script's last command, every report on
#          the console;
#   tsan:  as scripts/tsan.sh calls it: zor_ctest_twice_logged in a list, ThreadSanitizer's reports in files;
#   plain: a caller with neither errexit nor pipefail.
# Each way of failing runs beside a test that fails a check once: that one alone is tried again and named with its
# failure at the end, and the stage passes when nothing else failed; every other way fails the stage, tried once. In
# tsan a report in a file keeps every test from a second try, since no file tells which test wrote it. The fixture
# runs no X server, builds nothing and takes a few seconds.
set -u
here=$(cd "$(dirname "$0")" && pwd)
gate=$here/../../scripts/ctest_twice.sh
caller=$1
work=$2
# The fixture's reports go to its own folder, never to the outer run's.
unset TSAN_OPTIONS ASAN_OPTIONS UBSAN_OPTIONS
rm -rf "$work"
mkdir -p "$work"
ways="passes failedCheck tsanCrash raceAfterCheck asanError reportThenPasses exitWithoutCheck noDisplay segfault aborts
    timesOut"
{
    for way in $ways; do
        echo "add_test($way bash [==[$here/fake_test.sh]==] $way [==[$work/state]==])"
    done
    echo "set_tests_properties(timesOut PROPERTIES TIMEOUT 1)"
    echo "add_test(notRun [==[$work/no-such-program]==])"
} >"$work/CTestTestfile.cmake"

failures=0
fail() {
    echo "FAIL: $1"
    # The gate's output with the planted reports' markers defaced, so that the outer run does not take them for its
    # own.
    sed -E 's/(ERROR|WARNING|FATAL): /\1 - /g; s/Sanitizer:DEADLY/Sanitizer DEADLY/g; s/runtime error:/runtime error -/g' \
        "$work/out" | sed 's/^/    | /'
    failures=$((failures + 1))
}
tries() { cat "$work/state/$1" 2>/dev/null || echo 0; }

# run_gate <tests regex> [a report already in the folder]: the gate as the caller calls it; sets status.
run_gate() {
    rm -rf "$work/state" "$work/reports" "$work/Testing"
    mkdir -p "$work/state" "$work/reports"
    [ -n "${2:-}" ] && printf '%s\n' "WARNING: ThreadSanitizer: data race (pid=1)" >"$work/reports/report.1"
    case $caller in
    test)
        bash -c 'set -euo pipefail; cd "$1"; . "$2"; zor_ctest_twice --parallel 2 --timeout 60 -R "$3"' \
            _ "$work" "$gate" "$1" >"$work/out" 2>&1
        ;;
    tsan)
        bash -c 'set -euo pipefail; cd "$1"; . "$2"; status=0
            TSAN_OPTIONS="halt_on_error=1 log_path=$1/reports/report" zor_ctest_twice_logged "$1/reports" \
                --parallel 2 --timeout 60 -R "$3" || status=$?
            exit "$status"' _ "$work" "$gate" "$1" >"$work/out" 2>&1
        ;;
    plain)
        bash -c 'cd "$1"; . "$2"; zor_ctest_twice --parallel 2 --timeout 60 -R "$3"' _ "$work" "$gate" "$1" \
            >"$work/out" 2>&1
        ;;
    *)
        echo "unknown caller $caller" >&2
        exit 2
        ;;
    esac
    status=$?
}
has_line() { grep -qxF -- "$1" "$work/out"; }
retried_line="  failedCheck: first try failed at FakeTest.cpp:12 in Fake.second: Expected equality of these values: / shown \
/ Which is: 1 / 2"

# A flake alone: tried again, named with its failure, and the stage passes.
run_gate '^(failedCheck|passes)$'
if [ "$status" -ne 0 ] || [ "$(tries failedCheck)" -ne 2 ] || ! has_line "$retried_line" ||
    ! has_line "=== Passed only on the second try (a flake to mend, not a pass):"; then
    fail "a failed check alone is tried again, named, and the stage passes (status $status)"
else
    echo "ok: a failed check alone is tried again, named, and the stage passes"
fi

run_gate '^passes$'
if [ "$status" -ne 0 ] || ! has_line "=== Every test passed on its first try."; then
    fail "a passing run passes (status $status)"
else
    echo "ok: a passing run passes"
fi

# Each way beside the flake: the way, how the gate names it, whether the sanitizer wrote a file in tsan.
while IFS='|' read -r way named tsan_named file; do
    [ -n "$way" ] || continue
    [ "$caller" = tsan ] && [ -n "$tsan_named" ] && named=$tsan_named
    run_gate "^(failedCheck|$way)\$"
    problems=()
    [ "$status" -ne 0 ] || problems+=("the stage passed")
    has_line "  $way ($named)" || problems+=("no line '  $way ($named)'")
    [ "$way" = notRun ] || [ "$(tries "$way")" -eq 1 ] || problems+=("tried $(tries "$way") times")
    ! grep -q "Every test passed" "$work/out" || problems+=("it says every test passed")
    if [ "$caller" = tsan ] && [ "$file" = yes ]; then
        has_line "  failedCheck (Failed, with a sanitizer's report in the run's files)" ||
            problems+=("the flake is not kept from a second try by the report's file")
        [ "$(tries failedCheck)" -eq 1 ] || problems+=("the flake was tried again beside a report's file")
        grep -q "process(es) wrote a sanitizer's report" "$work/out" || problems+=("the report's file is not named")
    else
        has_line "$retried_line" || problems+=("the flake beside it is not tried again and named")
        [ "$(tries failedCheck)" -eq 2 ] || problems+=("the flake was tried $(tries failedCheck) times")
    fi
    if [ ${#problems[@]} -gt 0 ]; then
        fail "$way fails the stage, tried once: $(printf '%s; ' "${problems[@]}")(status $status)"
    else
        echo "ok: $way fails the stage, tried once"
    fi
done <<'TABLE'
tsanCrash|Failed, with a sanitizer's report in its output||yes
raceAfterCheck|Failed, with a sanitizer's report in its output|Failed, with a sanitizer's report in the run's files|yes
asanError|Failed, with a sanitizer's report in its output||no
reportThenPasses|passed, with a sanitizer's report in its output||no
exitWithoutCheck|exited non-zero without a failed check||no
noDisplay|exited non-zero without a failed check||no
segfault|SEGFAULT||no
aborts|Subprocess aborted||no
timesOut|Timeout||no
notRun|Not Run||no
TABLE

# A report written before the call (scripts/tsan.sh runs the mutex's cases first) fails the stage too.
if [ "$caller" = tsan ]; then
    run_gate '^passes$' earlier
    if [ "$status" -eq 0 ] || ! grep -q "process(es) wrote a sanitizer's report" "$work/out"; then
        fail "a report in the folder from before the call fails the stage (status $status)"
    else
        echo "ok: a report in the folder from before the call fails the stage"
    fi
fi

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
rm -rf "$work"
