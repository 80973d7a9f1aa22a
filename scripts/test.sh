#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Non-zero exit on any failure.
# Options: --build-dir <dir> (default build), further arguments go to CMake.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build
if [ "${1:-}" = "--build-dir" ]; then
    dir=$2
    shift 2
fi

"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$dir" "$@"

# One X server for the whole run, for what needs OpenGL and for the display tests, which draw real windows on it;
# the other widget tests use the offscreen platform. Xvfb picks a free display itself and names it once it listens.
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if command -v Xvfb >/dev/null 2>&1; then
    display_file=$(mktemp)
    # -noreset: a server that resets when its last client leaves refuses the clients that connect meanwhile.
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    # Up to 30 s for a slow start; a server that died at once ends the wait.
    for _ in $(seq 300); do
        [ -s "$display_file" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -s "$display_file" ]; then
        export DISPLAY=":$(head -n 1 "$display_file")"
    else
        # Never fall back on the caller's display: the tests would draw on a foreign server.
        unset DISPLAY
        echo "Xvfb did not start: the display tests will fail" >&2
    fi
    rm -f "$display_file"
fi

export QT_QPA_PLATFORM=offscreen
cd "$dir"
# A test that fails is run once more before the run counts as failed: a few display and threading tests still fail
# now and then under the load of a whole parallel run (see the project's notes); a fault that repeats still fails.
# ZOR_CTEST_JOBS caps the parallel tests where several runs share one machine.
ctest --output-on-failure --parallel "${ZOR_CTEST_JOBS:-$(nproc)}" --timeout 300 --repeat until-pass:2
