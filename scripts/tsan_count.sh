#!/usr/bin/env bash
# Counts what each group of scripts/tsan.supp hides, for the counts in its comments: runs every test of
# scripts/tsan.sh once with the whole file, once with the file empty, and once with each group taken out (a group is
# the suppression lines that follow one comment), the sanitizer going on past each report; prints each run's number of
# reports, and for each group the reports its taking out adds, with the functions its library's frames nearest the
# accesses name (frames, below). The sanitizer's own hit counts (print_suppressions)
# are no such count: they leave out every called_from_lib line, whose library's calls are not looked at at all, and
# count again each repeat of a race, which the sanitizer would report once. Options: --build-dir <dir> (default
# build-tsan, built by scripts/tsan.sh), --keep (leave the reports in <dir>/tsan-count). Takes a run of the tests per
# group, eight runs of about five minutes each with six tests at once; ZOR_CTEST_JOBS caps the parallel tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
supp=$top/scripts/tsan.supp
dir=$top/build-tsan
keep=""
while [ $# -gt 0 ]; do
    case $1 in
    --build-dir) dir=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
work=$dir/tsan-count
rm -rf "$work"
mkdir -p "$work"

# The groups: the line numbers of each run of suppression lines after a comment.
groups=$(awk '
    /^[[:space:]]*(#|$)/ { if (current != "") print current; current = ""; next }
    { current = current (current == "" ? "" : ",") NR }
    END { if (current != "") print current }' "$supp")

run() { # run <name> <suppressions file>: the number of reports
    "$top/scripts/tsan.sh" --build-dir "$dir" --suppressions "$2" --count "$work/$1" |
        sed -n 's/^=== \([0-9]*\) reports in .*/\1/p'
}
: >"$work/empty.supp"
all=$(run all "$supp")
empty=$(run empty "$work/empty.supp")
echo "=== Reports: $all with the whole file, $empty with the file empty."
echo "=== The sanitizer's own hit counts with the whole file (summed over the processes):"
cat "$work/all"/report.* 2>/dev/null | awk '
    /^ThreadSanitizer: Matched [0-9]+ suppressions/ { inside = 1; next }
    inside && /^[0-9]+ [a-z_]+:/ { hits[$2] += $1; next }
    { inside = 0 }
    END { for (s in hits) printf "  %6d %s\n", hits[s], s }' | sort -k2
# frames <reports folder> <library>: the functions the library's frame nearest each access names on the two accesses'
# stacks of the reports, each with the number of reports that name it, and the number of reports in which no such
# frame has a name.
frames() {
    cat "$1"/report.* 2>/dev/null | awk -v lib="($2+" '
        function done() { if (!any) nameless++; for (f in seen) reports[f]++; delete seen; any = 0 }
        /^WARNING: ThreadSanitizer: / { if (inside) done(); inside = 1; access = 0; next }
        /^SUMMARY: ThreadSanitizer/ { if (inside) done(); inside = 0; next }
        inside && /^  [A-Z]/ { access = ($0 ~ /^  (Previous )?([Aa]tomic )?([Ww]rite|[Rr]ead)/); first = 1; next }
        inside && access && first && index($0, lib) {
            first = 0
            if ($2 != "<null>") { f = $2; sub(/\(.*/, "", f); seen[f] = 1; any = 1 }
        }
        END {
            if (inside) done()
            printf "    %d with no named frame of %s\n", nameless, substr(lib, 2, length(lib) - 2)
            for (f in reports) printf "    %d %s\n", reports[f], f
        }' | sort -k1,1nr | head -25
}

i=0
while IFS= read -r lines; do
    i=$((i + 1))
    sed "$(tr ',' '\n' <<<"$lines" | sed 's/$/d/' | paste -sd';')" "$supp" >"$work/out$i.supp"
    out=$(run "out$i" "$work/out$i.supp")
    echo "=== $((out - all)) reports more with these taken out ($out in all):"
    tr ',' '\n' <<<"$lines" | while IFS= read -r n; do
        line=$(sed -n "${n}p" "$supp")
        echo "  $line"
        frames "$work/out$i" "${line#*:}"
    done
done <<<"$groups"
[ -n "$keep" ] || rm -rf "$work"
