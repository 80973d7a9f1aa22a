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
. "$top/scripts/ctest_twice.sh"
# A test that failed a check is tried once more on its own, and named at the end of the run if that second try passed:
# a flake shows in every run and is mended, never hidden. A crash, an abort, a time-out, a sanitizer's report or a
# process that exited non-zero without a failed check fails at once (scripts/ctest_twice.sh).
# ZOR_CTEST_JOBS caps the parallel tests where several runs share one machine.
zor_ctest_twice --parallel "${ZOR_CTEST_JOBS:-$(nproc)}" --timeout 300
