#!/usr/bin/env bash
# The whole-program comparison: scenario_tool compile of the benchmark route
# into an empty folder against cp -r of its three output files into another
# empty folder on the same file system, page cache warm, interleaved, medians.
# The compile puts its files on the disk before it ends, so the copy is
# flushed too (sync of its three files and of the folder).
# Usage: compare.sh SCENARIO_TOOL [REPETITIONS] [LENGTH]
# Prints the two medians, their ratio and the compile's peak resident memory.
set -euo pipefail
tool=$(realpath "$1")
repetitions=${2:-15}
length=${3:-1000000}
source "$(dirname "$(realpath "$0")")/benchmark_route.sh"

# The reference files, and a warm page cache for the sources and the program.
mkdir "$work/reference"
compile_route "$work/reference" "$tool" || { echo "error: the benchmark route did not compile with status 0" >&2; exit 1; }

# Times in microseconds from bash itself: a date process around each would
# add its own start and exit, about 1 ms, to the compile and to the copy alike.
compile_times=()
copy_times=()
for ((i = 0; i < repetitions; i++)); do
    rm -rf "$work/c" "$work/k"
    mkdir "$work/c" "$work/k"
    t0=${EPOCHREALTIME/[.,]/}; compile_route "$work/c" "$tool"; t1=${EPOCHREALTIME/[.,]/}
    cp -r "$work/reference/." "$work/k/"; sync "$work/k/"*; sync -f "$work/k"; t2=${EPOCHREALTIME/[.,]/}
    compile_times+=($((t1 - t0)))
    copy_times+=($((t2 - t1)))
    cmp -s "$work/c/bench_linea.dat" "$work/reference/bench_linea.dat" ||
        { echo "error: repetition $((i + 1)) wrote another plan than the first compile" >&2; exit 1; }
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
m_compile=$(median "${compile_times[@]}")
m_copy=$(median "${copy_times[@]}")

rm -rf "$work/c" && mkdir "$work/c"
peak=$( { compile_route "$work/c" /usr/bin/time -f '%M' "$tool"; } 2>&1 | tail -1)

awk -v c="$m_compile" -v k="$m_copy" -v p="$peak" -v n="$repetitions" -v l="$length" 'BEGIN {
    printf "route %d m, %d interleaved repetitions, medians\n", l, n
    printf "compile  %8.2f ms\n", c / 1e3
    printf "cp -r    %8.2f ms\n", k / 1e3
    printf "ratio    %8.2f\n", c / k
    printf "peak     %8.1f MB (%d kB)\n", p / 1024, p
}'
