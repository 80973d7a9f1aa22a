#!/usr/bin/env bash
# The built-in sample's recording and the tests of commands that wait for the acquisition thread, under
# ThreadSanitizer (a build folder of their own, default build-tsan); further arguments go to CMake. Non-zero exit on
# a failure or a reported race.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-tsan
if [ "${1:-}" = "--build-dir" ]; then
    dir=$2
    shift 2
fi

# Qt is not built with the sanitizer: what it synchronises inside its own library is suppressed by scripts/tsan.supp.
# Set before the build, whose sample maker records the emulated device under the sanitizer too.
export TSAN_OPTIONS="suppressions=$top/scripts/tsan.supp halt_on_error=1 second_deadlock_stack=1 history_size=4"

ZOR_TARGETS="zor_sample_files zentrelW6_live_tests" "$top/scripts/build.sh" "$dir" -DZOR_SANITIZE_THREAD=ON \
    -DZOR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"

export QT_QPA_PLATFORM=offscreen
cd "$dir"
ctest --output-on-failure -R '^WindowLiveTest\.' --timeout 900
