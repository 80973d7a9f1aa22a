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

# One X server for the whole run; the other widget tests use the offscreen platform.
. "$top/scripts/xvfb.sh"
trap zor_stop_xvfb EXIT
zor_start_xvfb

export QT_QPA_PLATFORM=offscreen
cd "$dir"
# A test that fails is run once more before the run counts as failed: a few display and threading tests still fail
# now and then under the load of a whole parallel run (see the project's notes); a fault that repeats still fails.
# ZOR_CTEST_JOBS caps the parallel tests where several runs share one machine.
ctest --output-on-failure --parallel "${ZOR_CTEST_JOBS:-$(nproc)}" --timeout 300 --repeat until-pass:2
