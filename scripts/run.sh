#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program on the sample recording the build made of a
# steel plate (sectorial scan, A-scan and C-scan), or on the file given as the first argument.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build

# Without a display Qt aborts with a platform plugin message; say it plainly instead, before building.
has_display() {
    [ -n "${QT_QPA_PLATFORM:-}" ] && return 0
    [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
    [ -n "${DISPLAY:-}" ] || return 1
    if command -v xdpyinfo >/dev/null 2>&1; then
        xdpyinfo >/dev/null 2>&1 || return 1
    fi
    return 0
}
if ! has_display; then
    echo "No display to show ZentrelW6 on (DISPLAY is unset or unreachable); run it in a desktop session, or scripts/test.sh to build and test without one." >&2
    exit 1
fi

"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$dir"

app=$dir/src/zentrelW6/zentrelW6
if [ $# -eq 0 ]; then
    set -- "$dir/sample/plate.duzozi"
fi
case $1 in
-*) exec "$app" "$@" ;;
esac
if [ ! -e "$1" ]; then
    echo "No such file to open: $1" >&2
    exit 1
fi
# The program starts in its own files folder, so a path relative to here would not be found there.
first=$(realpath -- "$1")
shift
exec "$app" "$first" "$@"
