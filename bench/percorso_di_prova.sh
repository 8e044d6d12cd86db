# Sourced by the comparison scripts: the benchmark route of $lunghezza metres
# written into a working folder of their own ($lavoro), removed on exit.
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
"$(dirname "$(realpath "${BASH_SOURCE[0]}")")/genera_percorso.sh" "$lavoro/sorgenti" "$lunghezza"

# compila_percorso OUT PROGRAM [ARGUMENT...]: the route compiled into OUT by
# PROGRAM, scenario_tool or a command that runs it (/usr/bin/time, say).
compila_percorso() {
    local uscita=$1
    shift
    "$@" compile --line "$lavoro/sorgenti/bench_linea.txt" --train-source "$lavoro/sorgenti/bench_treno-.txt" \
        --route bench --train 1 --out "$uscita" >/dev/null
}
