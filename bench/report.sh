#!/usr/bin/env bash
# Benchmark of the report output (bench/report_bench.cpp, through VXRView and the report
# library): the peak memory (RSS, by /usr/bin/time) of writing a PDF report of LINES lines, for
# each size given; then the preview of PREVIEW lines: how long its window takes to open, and the
# longest the window stays busy on one step while it is scrolled page by page from the first
# page to the last (Qt's offscreen platform, so no display is needed).
#
# Usage: bench/report.sh [--preview PREVIEW] [LINES ...]
#   LINES    report sizes of the PDF runs (default: 10000 1000000)
#   PREVIEW  lines of the previewed report (default: 100000)
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"

preview=100000
while [ $# -gt 0 ]; do
    case "$1" in
        --preview) preview=$2; shift 2 ;;
        *) break ;;
    esac
done
sizes=("$@")
[ "${#sizes[@]}" -gt 0 ] || sizes=(10000 1000000)

vx_install_packages time
vx_build report_bench

bench="$VX_BUILD/bin/report_bench"
work=$(mktemp -d /tmp/vx-report-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

value() { awk -v key="$1" '$1 == key {print $2}' "$2"; }
calc() { awk "BEGIN {print $1}"; }

printf '%-8s %9s %7s %9s %9s %9s\n' output lines pages seconds "peak MB" "file MB"
for lines in "${sizes[@]}"; do
    /usr/bin/time -f 'peak %M' -o "$work/time.out" \
        "$bench" pdf "$lines" "$work/report.pdf" >"$work/out" 2>"$work/err" ||
        { cat "$work/err" >&2; exit 1; }
    printf '%-8s %9d %7d %9.2f %9.1f %9.1f\n' pdf "$lines" "$(value pages "$work/out")" \
        "$(value draw_seconds "$work/out")" \
        "$(calc "$(value peak "$work/time.out") / 1024")" \
        "$(calc "$(stat -c %s "$work/report.pdf") / 1048576")"
    rm -f "$work/report.pdf"
done

/usr/bin/time -f 'peak %M' -o "$work/time.out" "$bench" preview "$preview" >"$work/out" \
    2>"$work/err" || { cat "$work/err" >&2; exit 1; }
printf '\npreview of %d lines (%d pages): drawn in %.2f s, window open in %.1f ms;\n' \
    "$preview" "$(value pages "$work/out")" "$(value draw_seconds "$work/out")" \
    "$(value open_ms "$work/out")"
printf 'scrolled page by page in %d steps: longest step %.1f ms, median %.1f ms; peak %.1f MB\n' \
    "$(value steps "$work/out")" "$(value max_step_ms "$work/out")" \
    "$(value median_step_ms "$work/out")" "$(calc "$(value peak "$work/time.out") / 1024")"
