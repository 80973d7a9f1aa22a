# shellcheck shell=bash
# Sourced by the test scripts. zor_ctest_twice runs ctest with the caller's arguments in the current build folder,
# then once more, on their own, the tests whose first try failed a check: a crash, a time-out, a sanitizer's report or
# a test that did not run is never tried again. Every test that passed only on its second try is named at the end of
# the run with how its first try failed, so that no flake passes unseen. A caller may define zor_retry_allowed, which
# is asked before the second try; when it fails, nothing is tried again (a sanitizer whose reports go to files).
# Returns non-zero when a test failed both tries or could not be tried again.
zor_ctest_twice() {
    local console first failed line name kind status=0 retry=() kept=() regex=""
    console=$(mktemp)
    first=$(mktemp)
    ctest --output-on-failure "$@" 2>&1 | tee "$console" || status=$?
    if [ "$status" -eq 0 ]; then
        rm -f "$console" "$first"
        echo "=== Every test passed on its first try."
        return 0
    fi
    cp Testing/Temporary/LastTest.log "$first" 2>/dev/null || true
    failed=$(sed -n '/^The following tests FAILED:/,$p' "$console" |
        sed -nE 's/^[[:space:]]+[0-9]+ - (.*) \(([^()]*)\)$/\2\t\1/p')
    rm -f "$console"
    if [ -z "$failed" ]; then
        rm -f "$first"
        echo "=== ctest failed (status $status) without naming a failed test."
        return "$status"
    fi
    while IFS=$'\t' read -r kind name; do
        if [ "$kind" = Failed ] && ! _zor_first_output "$first" "$name" | grep -qE \
            'ERROR: (Address|Leak|Memory)Sanitizer|WARNING: ThreadSanitizer|UndefinedBehaviorSanitizer|runtime error:'
        then
            retry+=("$name")
        else
            kept+=("$name ($kind)")
        fi
    done <<<"$failed"
    if [ ${#retry[@]} -gt 0 ] && declare -F zor_retry_allowed >/dev/null && ! zor_retry_allowed; then
        for name in "${retry[@]}"; do kept+=("$name (Failed, with a sanitizer's report in the run)"); done
        retry=()
    fi

    local second=0 passed=()
    if [ ${#retry[@]} -gt 0 ]; then
        for name in "${retry[@]}"; do
            regex+="${regex:+|}$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
        done
        echo "=== Second try of ${#retry[@]} test(s) that failed a check on the first:"
        ctest --output-on-failure "$@" -R "^($regex)\$" || second=$?
        local again
        again=$(sed -n 's/^[0-9]*:\(.*\)$/\1/p' Testing/Temporary/LastTestsFailed.log 2>/dev/null || true)
        [ "$second" -eq 0 ] && again=""
        for name in "${retry[@]}"; do
            if [ "$second" -ne 0 ] && { [ -z "$again" ] || grep -qxF "$name" <<<"$again"; }; then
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
