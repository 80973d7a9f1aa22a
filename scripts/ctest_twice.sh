# shellcheck shell=bash
# Sourced by the test scripts. zor_ctest_twice runs ctest with the caller's arguments in the current build folder,
# then once more, on their own, the tests whose first try failed a GoogleTest check and nothing else: the test ran to
# GoogleTest's summary, which names a failed case, and its output holds no sanitizer's report. A crash, an abort, a
# time-out, a test that did not run, a process that exited non-zero without a failed check (an exit(3), a display
# test's main that finds no X server) and a sanitizer's report are never tried again and fail the run; so does a
# sanitizer's report in the output of a test that passed. Every test that passed only on its second try is named at
# the end of the run with how its first try failed, so that no flake passes unseen. zor_ctest_twice_logged does the
# same for a sanitizer that writes its reports to files (log_path). Returns non-zero when a test failed both tries or
# could not be tried again. The caller's errexit and pipefail change nothing (scripts/test.sh has both, tsan.sh calls
# it in a list); tests/gate holds the gate's own tests.

# What any sanitizer writes when it reports: its ERROR, WARNING or FATAL line (a race, a use after free, a leak, a
# fault the sanitizer's handler caught, its own failed check), its line on a deadly signal, printed before the report
# and on the console even when the report goes to a file, and UBSan's runtime error.
zor_sanitizer_report='(ERROR|WARNING|FATAL): [A-Za-z]*Sanitizer|[A-Za-z]*Sanitizer:DEADLYSIGNAL|runtime error:|UndefinedBehaviorSanitizer'

zor_ctest_twice() {
    local console first status_file failed reported line name kind status retry=() kept=() regex=""
    console=$(mktemp)
    first=$(mktemp)
    status_file=$(mktemp)
    # ctest's own status, not tee's: the group ends well whatever ctest's status, so that neither the caller's
    # pipefail nor its errexit acts on the pipe.
    { ctest --output-on-failure "$@" 2>&1 && echo 0 >"$status_file" || echo $? >"$status_file"; } | tee "$console"
    status=$(cat "$status_file")
    rm -f "$status_file"
    cp Testing/Temporary/LastTest.log "$first" 2>/dev/null || : >"$first"
    reported=$(_zor_reported_tests "$first")
    if [ "$status" -eq 0 ] && [ -z "$reported" ] && _zor_files_clean; then
        rm -f "$console" "$first"
        echo "=== Every test passed on its first try."
        return 0
    fi
    failed=$(sed -n '/^The following tests FAILED:/,$p' "$console" |
        sed -nE 's/^[[:space:]]+[0-9]+ - (.*) \(([^()]*)\)$/\2\t\1/p')
    rm -f "$console"
    if [ "$status" -ne 0 ] && [ -z "$failed" ]; then
        rm -f "$first"
        echo "=== ctest failed (status $status) without naming a failed test."
        return "$status"
    fi
    while IFS= read -r name; do
        [ -n "$name" ] || continue
        if ! printf '%s\n' "$failed" | cut -f2 | grep -qxF "$name"; then
            kept+=("$name (passed, with a sanitizer's report in its output)")
        fi
    done <<<"$reported"
    while IFS=$'\t' read -r kind name; do
        [ -n "$name" ] || continue
        if grep -qxF "$name" <<<"$reported"; then
            kept+=("$name ($kind, with a sanitizer's report in its output)")
        elif [ "$kind" != Failed ]; then
            kept+=("$name ($kind)")
        elif ! _zor_first_output "$first" "$name" | _zor_failed_a_check; then
            kept+=("$name (exited non-zero without a failed check)")
        else
            retry+=("$name")
        fi
    done <<<"$failed"
    if [ ${#retry[@]} -gt 0 ] && ! _zor_files_clean; then
        for name in "${retry[@]}"; do kept+=("$name (Failed, with a sanitizer's report in the run's files)"); done
        retry=()
    fi

    local second=0 passed=() again log
    if [ ${#retry[@]} -gt 0 ]; then
        for name in "${retry[@]}"; do
            regex+="${regex:+|}$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
        done
        echo "=== Second try of ${#retry[@]} test(s) that failed a check on the first:"
        ctest --output-on-failure "$@" -R "^($regex)\$" || second=$?
        again=$(sed -n 's/^[0-9]*:\(.*\)$/\1/p' Testing/Temporary/LastTestsFailed.log 2>/dev/null || true)
        [ "$second" -eq 0 ] && again=""
        log=$(mktemp)
        cp Testing/Temporary/LastTest.log "$log" 2>/dev/null || : >"$log"
        reported=$(_zor_reported_tests "$log")
        rm -f "$log"
        for name in "${retry[@]}"; do
            if grep -qxF "$name" <<<"$reported"; then
                kept+=("$name (failed a check, then a sanitizer's report on its second try)")
            elif [ "$second" -ne 0 ] && { [ -z "$again" ] || grep -qxF "$name" <<<"$again"; }; then
                kept+=("$name (failed both tries)")
            else
                passed+=("$name")
            fi
        done
    fi

    # The names come last, where whoever reads the run's end sees them.
    if [ ${#passed[@]} -gt 0 ]; then
        echo "=== Passed only on the second try (a flake to mend, not a pass):"
        for name in "${passed[@]}"; do
            echo "  $name: first try $(_zor_first_failure "$first" "$name")"
        done
    fi
    rm -f "$first"
    if [ ${#kept[@]} -gt 0 ]; then
        echo "=== Failed:"
        for line in "${kept[@]}"; do echo "  $line"; done
        return 1
    fi
    return 0
}

# zor_ctest_twice_logged <folder> <ctest arguments>: zor_ctest_twice for a sanitizer whose reports go to files in the
# folder (the caller sets log_path=<folder>/report): once a file there holds a report, nothing is tried again, and any
# report in the folder at the end, also one written before the call, fails the run and is printed. The files of the
# tests' death test children, whose deliberate faults the sanitizer's handler writes down too, must go elsewhere
# (tests/support/DeathTestReports.h sends them to the child's stderr).
zor_ctest_twice_logged() {
    local _zor_report_folder=$1 status=0 found
    shift
    zor_ctest_twice "$@" || status=$?
    found=$(zor_report_files "$_zor_report_folder")
    if [ -n "$found" ]; then
        echo "=== Sanitizer reports in $_zor_report_folder:"
        # shellcheck disable=SC2086 # one file name a line, none with a space
        cat $found
        echo "=== Failed: $(wc -l <<<"$found") process(es) wrote a sanitizer's report (above)."
        [ "$status" -ne 0 ] || status=1
    fi
    return "$status"
}

# The files of a folder that hold a sanitizer's report, one a line.
zor_report_files() {
    grep -lE "$zor_sanitizer_report" "$1"/* 2>/dev/null || true
}

# Whether the folder of zor_ctest_twice_logged, if any, holds no report.
_zor_files_clean() {
    [ -z "${_zor_report_folder:-}" ] || [ -z "$(zor_report_files "$_zor_report_folder")" ]
}

# The names of the tests of a ctest log whose output holds a sanitizer's report, one a line.
_zor_reported_tests() {
    awk -v report="$zor_sanitizer_report" '
        $0 ~ /^[0-9]+\/[0-9]+ Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); name = $0; inside = 0; next }
        name != "" && /^Output:$/ { inside = 1; next }
        inside && /^<end of output>$/ { inside = 0; name = "" }
        inside && $0 ~ report && !(name in seen) { seen[name] = 1; print name }' "$1"
}

# Whether a test's output (on stdin) shows a failed GoogleTest check and a run that went on to GoogleTest's summary:
# the summary's line on the cases run, and GoogleTest's word of a failure.
_zor_failed_a_check() {
    awk '
        /^\[==========\] [0-9]+ tests? from [0-9]+ test (suite|case)s? ran\./ { ran = 1 }
        /^\[  FAILED  \] / { failedCase = 1 }
        END { exit !(ran && failedCase) }'
}

# The output of one test in a ctest log.
_zor_first_output() {
    awk -v name="$2" '
        $0 ~ /^[0-9]+\/[0-9]+ Testing: / { sub(/^[0-9]+\/[0-9]+ Testing: /, ""); inside = ($0 == name); next }
        inside && /^<end of output>$/ { inside = 0 }
        inside { print }' "$1"
}

# One line on how a test's first try failed: the first failed check's place, case and message, else the output's last
# line.
_zor_first_failure() {
    _zor_first_output "$1" "$2" | awk '
        /^\[ RUN      \] / { test = $4 }
        !found && /: Failure$/ {
            found = 1; failedCase = test
            where = $0; sub(/: Failure$/, "", where); n = split(where, parts, "/"); where = parts[n]
            take = 4; next
        }
        found && take > 0 {
            if ($0 ~ /^\[/ || $0 ~ /^[[:space:]]*$/) { take = 0; next }
            line = $0; gsub(/^[[:space:]]+|[[:space:]]+$/, "", line)
            message = message (message == "" ? "" : " / ") line; take--
            next
        }
        NF { last = $0 }
        END {
            if (found) {
                if (length(message) > 240) message = substr(message, 1, 237) "..."
                printf "failed at %s%s: %s\n", where, (failedCase == "" ? "" : " in " failedCase), message
            } else {
                gsub(/^[[:space:]]+|[[:space:]]+$/, "", last)
                printf "failed without a failed check; its output ends: %s\n", substr(last, 1, 240)
            }
        }'
}
