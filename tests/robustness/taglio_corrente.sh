#!/usr/bin/env bash
# A power cut right after a write that said it was done: the files of a
# compile, of the builder and of decompile on an XFS file system in a loop
# device, which is shut down (xfs_io's "shutdown -f", as a power cut leaves
# it) right after the run ends, then mounted again. Every file must be the
# new one, whole: before a rename the bytes were flushed, after it the folder.
#   taglio_corrente.sh SCENARIO_TOOL SCENARIO_BUILDER GOLDEN_PACKAGE_FOLDER
# Needs root, a free loop device and xfsprogs; without them it says why and
# exits 77 (ctest's skip).
set -euo pipefail
strumento=$(realpath "$1")
builder=$(realpath "$2")
pacchetto=$(realpath "$3")

salta() { echo "skipped: $1"; exit 77; }
[ "$(id -u)" = 0 ] || salta "needs root for a loop mount"
command -v mkfs.xfs >/dev/null && command -v xfs_io >/dev/null || salta "needs xfsprogs (mkfs.xfs, xfs_io)"

lavoro=$(mktemp -d)
disco=""
punto="$lavoro/disco"
pulisci() {
    mountpoint -q "$punto" 2>/dev/null && umount "$punto" || true
    [ -n "$disco" ] && losetup -d "$disco" 2>/dev/null || true
    rm -rf "$lavoro"
}
trap pulisci EXIT

truncate -s 320M "$lavoro/disco.img"
mkfs.xfs -q "$lavoro/disco.img"
disco=$(losetup -f --show "$lavoro/disco.img" 2>/dev/null) || salta "no free loop device"
mkdir "$punto"
mount "$disco" "$punto" 2>/dev/null || salta "the loop device does not mount"

# The sources, outside the disk; the second compile's differ from the first's.
mkdir "$lavoro/s" "$lavoro/atteso"
(cd "$lavoro/s" && "$strumento" sources >/dev/null)
compila() {  # OUT LINE
    "$strumento" compile --line "$2" --train-source "$lavoro/s/Valdesca_Morlano_52816-.txt" --route R --train 1 \
        --out "$1" >/dev/null
}
sed 's/lunghezza percorso,    45000/lunghezza percorso,    44950/' "$lavoro/s/Valdesca_Morlano_linea.txt" >"$lavoro/s/b_linea.txt"
compila "$lavoro/atteso" "$lavoro/s/b_linea.txt"

# What stood there before, on the disk for certain; then the runs.
mkdir "$punto/out" "$punto/b" "$punto/d"
compila "$punto/out" "$lavoro/s/Valdesca_Morlano_linea.txt"
cp "$builder" "$punto/b/"
for f in "$pacchetto"/*; do echo "an earlier build's file" >"$punto/b/$(basename "$f")"; done
(cd "$lavoro/s" && "$strumento" decompile --route R --train 1 --dir "$lavoro/atteso" --out "$punto/d" >/dev/null)
echo "an author's edit" >>"$punto/d/R_linea.txt"
sync

compila "$punto/out" "$lavoro/s/b_linea.txt"
(cd "$punto/b" && ./"$(basename "$builder")" 2>/dev/null)
"$strumento" decompile --route R --train 1 --dir "$lavoro/atteso" --out "$punto/d" --force >/dev/null
xfs_io -x -c "shutdown -f" "$punto"
umount "$punto"
mount "$disco" "$punto"

esito=0
confronta() {  # EXPECTED FOUND
    if ! cmp -s "$1" "$2"; then
        echo "error: $2 is not the new file after the power cut ($(stat -c %s "$2" 2>/dev/null || echo no) bytes)"
        esito=1
    fi
}
for f in R_linea.dat R_1.sim R_1.dat; do confronta "$lavoro/atteso/$f" "$punto/out/$f"; done
for f in "$pacchetto"/*; do confronta "$f" "$punto/b/$(basename "$f")"; done
(cd "$lavoro/s" && "$strumento" decompile --route R --train 1 --dir "$lavoro/atteso" --out "$lavoro/atteso" >/dev/null)
for f in R_linea.txt R_1-.txt; do confronta "$lavoro/atteso/$f" "$punto/d/$f"; done
[ "$esito" = 0 ] && echo "every file whole and new after the power cut"
exit "$esito"
