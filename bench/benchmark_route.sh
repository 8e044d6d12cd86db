# Sourced by the comparison scripts: the benchmark route of $length metres
# written into a working folder of their own ($work), removed on exit.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$(realpath "${BASH_SOURCE[0]}")")/generate_route.sh" "$work/sources" "$length"

# compile_route OUT PROGRAM [ARGUMENT...]: the route compiled into OUT by
# PROGRAM, scenario_tool or a command that runs it (/usr/bin/time, say).
compile_route() {
    local out=$1
    shift
    "$@" compile --line "$work/sources/bench_linea.txt" --train-source "$work/sources/bench_treno-.txt" \
        --route bench --train 1 --out "$out" >/dev/null
}
