#!/usr/bin/env bash
# Two builds of scenario_tool against each other on the benchmark route, in
# pairs: each round compiles with both, in an order drawn at random, into
# empty folders. A change worth a few tenths of a millisecond is lost in the
# machine's drift between two series of runs; within a pair the drift is the
# same for both, so the pairs' differences tell it.
# Usage: compare_builds.sh TOOL_A TOOL_B [ROUNDS] [LENGTH]
# Prints both medians, the median of B - A over the pairs with a 95 %
# bootstrap interval, and how many pairs B took less time in. Both builds must
# write the same bytes.
set -euo pipefail
a=$(realpath "$1")
b=$(realpath "$2")
rounds=${3:-201}
length=${4:-1000000}
source "$(dirname "$(realpath "$0")")/benchmark_route.sh"

# Both compile the route with status 0 and the same bytes; this also warms
# the page cache for the sources and both programs.
mkdir "$work/a" "$work/b"
compile_route "$work/a" "$a" || { echo "error: $a did not compile the benchmark route with status 0" >&2; exit 1; }
compile_route "$work/b" "$b" || { echo "error: $b did not compile the benchmark route with status 0" >&2; exit 1; }
diff -r "$work/a" "$work/b" >/dev/null || { echo "error: $a and $b write different files" >&2; exit 1; }

# Times in microseconds from bash itself, with no date process around them.
times=()
for ((i = 0; i < rounds; i++)); do
    rm -rf "$work/a" "$work/b"
    mkdir "$work/a" "$work/b"
    if ((RANDOM % 2)); then
        t0=${EPOCHREALTIME/[.,]/}; compile_route "$work/a" "$a"; t1=${EPOCHREALTIME/[.,]/}; compile_route "$work/b" "$b"; t2=${EPOCHREALTIME/[.,]/}
        times+=("$((t1 - t0)) $((t2 - t1))")
    else
        t0=${EPOCHREALTIME/[.,]/}; compile_route "$work/b" "$b"; t1=${EPOCHREALTIME/[.,]/}; compile_route "$work/a" "$a"; t2=${EPOCHREALTIME/[.,]/}
        times+=("$((t2 - t1)) $((t1 - t0))")
    fi
done

printf '%s\n' "${times[@]}" | awk -v l="$length" '
function median(v, n,    i, j, t, w) {
    for (i = 1; i <= n; i++) w[i] = v[i]
    for (i = 2; i <= n; i++) { t = w[i]; for (j = i - 1; j >= 1 && w[j] > t; j--) w[j + 1] = w[j]; w[j + 1] = t }
    return (n % 2) ? w[(n + 1) / 2] : (w[n / 2] + w[n / 2 + 1]) / 2
}
{ n++; ta[n] = $1 / 1e3; tb[n] = $2 / 1e3; d[n] = tb[n] - ta[n]; if (d[n] < 0) less++ }
END {
    srand(1)
    for (k = 1; k <= 1000; k++) {
        for (i = 1; i <= n; i++) c[i] = d[1 + int(rand() * n)]
        m[k] = median(c, n)
    }
    # Sorted once, for the 2.5th and 97.5th of the 1000 resampled medians.
    for (i = 2; i <= 1000; i++) { t = m[i]; for (j = i - 1; j >= 1 && m[j] > t; j--) m[j + 1] = m[j]; m[j + 1] = t }
    printf "route %d m, %d pairs in random order, medians\n", l, n
    printf "A        %8.2f ms\n", median(ta, n)
    printf "B        %8.2f ms\n", median(tb, n)
    printf "B - A    %+8.3f ms  (95 %% interval %+.3f to %+.3f)\n", median(d, n), m[25], m[975]
    printf "B less   %d of %d pairs\n", less, n
}'
