#!/bin/sh
# Instructions per step of each bar_bench operation at 1,000 and 10,000 tools, counted by
# callgrind (only the steps: bar_bench brackets them), and how much each grows next to
# n log n, which grows 13.3 times over that range.
#   bench/instructions.sh [path/to/bar_bench] [operation regex]
set -eu
bench=${1:-build/default/bench/bar_bench}
only=${2:-.}
steps=${KW_BENCH_STEPS:-10}
command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is needed" >&2; exit 1; }
[ -x "$bench" ] || { echo "instructions.sh: no $bench (build the bar_bench target)" >&2; exit 1; }

count() { # operation, tools
    KW_BENCH_STEPS=$steps valgrind --tool=callgrind --collect-atstart=no \
        --callgrind-out-file=/dev/null "$bench" --benchmark_filter="^$1/$2/" 2>&1 |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

printf '%-20s %16s %16s %8s\n' operation "1,000 tools" "10,000 tools" growth
for op in RelayoutSync RelayoutDrained Redock Render BarPaint DragMoveTop DragMoveLeft DragMoveMiddle \
    Setup Teardown BaselineBoundsLoop BaselineFillRect BaselineMemset BaselineStdFill; do
    echo "$op" | grep -Eq -- "$only" || continue
    small=$(count "$op" 1000)
    large=$(count "$op" 10000)
    if [ -z "$small" ] || [ -z "$large" ] || [ "$small" -eq 0 ]; then
        echo "instructions.sh: $op counted nothing" >&2
        exit 1
    fi
    awk -v op="$op" -v s="$small" -v l="$large" -v n="$steps" 'BEGIN {
        g = l / s
        mark = (g > 13.34) ? "  > n log n" : ""
        printf "%-20s %16.0f %16.0f %7.1fx%s\n", op, s / n, l / n, g, mark
    }'
done
