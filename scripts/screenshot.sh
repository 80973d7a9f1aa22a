#!/usr/bin/env bash
# Builds what is missing and writes a screenshot of the built sample (or of the file given first) opened in the
# program's main window on a virtual X display: screenshot.sh [file] [png], by default the sample and
# docs/sample-window.png. Fails when a view of the sheet draws nothing. Without arguments it also renews the README's
# other pictures: the sheet with an annotation box and the annotation table, that table alone, the first page of the
# sheet's report and the page with its cursor measurement table (through pdftoppm), and the sheet with a 3D cell.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build
file=${1:-$dir/sample/plate.duzozi}
png=${2:-$top/docs/sample-window.png}
readme=$([ $# -eq 0 ] && echo yes || echo no)

"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$dir" >/dev/null
cmake --build "$dir" --target zor_screenshot --parallel "${ZOR_JOBS:-$(nproc)}" >/dev/null
if [ ! -e "$file" ]; then
    echo "No such file to show: $file" >&2
    exit 1
fi
file=$(realpath -- "$file")
mkdir -p "$(dirname "$png")"
png=$(realpath -- "$png")

# A display of its own and a home of its own: the user's settings, recent files and documents stay untouched.
home=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
for n in $(seq 130 170); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    display=":$n"
    break
done
if [ -z "$xvfb_pid" ]; then
    echo "No free X display number for Xvfb" >&2
    exit 1
fi
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
more=()
if [ "$readme" = yes ]; then
    more=(--annotated "$top/docs/sample-annotated.png" --annotation-table "$top/docs/sample-annotation-table.png"
        --report "$home/report.pdf" --3d "$top/docs/sample-3d.png")
fi
cd "$home"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$display" \
    QT_QPA_PLATFORM=xcb "$dir/src/zentrelW6/zor_screenshot" "$file" "$png" "${more[@]}"
if [ "$readme" = yes ]; then
    pdftoppm -png -r 70 -f 1 -l 1 -singlefile "$home/report.pdf" "$top/docs/sample-report"
    # The first page that holds the cursor measurement table, found by its header.
    pages=$(pdfinfo "$home/report.pdf" | sed -n 's/^Pages: *//p')
    measured=""
    for page in $(seq 1 "$pages"); do
        if pdftotext -layout -f "$page" -l "$page" "$home/report.pdf" - | grep -q "Scan / Cursor"; then
            measured=$page
            break
        fi
    done
    if [ -z "$measured" ]; then
        echo "screenshot.sh: the report has no page with the measurement table" >&2
        exit 1
    fi
    pdftoppm -png -r 70 -f "$measured" -l "$measured" -singlefile "$home/report.pdf" \
        "$top/docs/sample-report-measurements"
    echo "screenshot.sh: wrote docs/sample-annotated.png, docs/sample-annotation-table.png, docs/sample-report.png," \
        "docs/sample-report-measurements.png (page $measured) and docs/sample-3d.png"
fi
