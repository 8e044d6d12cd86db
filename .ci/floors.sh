#!/usr/bin/env bash
# Prints every #include that runs from a lower floor of the house to a higher
# one, or sideways between two rooms of one floor; prints nothing when the
# floors hold. The floors, lowest first, as docs/ARCHITECTURE.md draws them;
# the rooms of one floor stand on one line.
set -euo pipefail
cd "$(dirname "$0")/.."

floors='
platform
model
reader
language
line train
postpass
output
files
documents scenario
compile
authoring
builder tools
'

declare -A floor_of
n=0
while read -r rooms; do
  [ -n "$rooms" ] || continue
  n=$((n + 1))
  for room in $rooms; do floor_of[$room]=$n; done
done <<<"$floors"

# The room of a file: its folder under src/, or tools for everything under tools/.
room_of_file() {
  case $1 in
    tools/*) echo tools ;;
    src/*) local rest=${1#src/}; echo "${rest%%/*}" ;;
  esac
}

# The room an include names: a folder of src/, or else a header of tools/
# (which includes its own files by paths under tools/).
room_of_include() {
  local first=${1%%/*}
  if [ "$first" != "$1" ] && [ -n "${floor_of[$first]:-}" ]; then echo "$first"; else echo tools; fi
}

status=0
while IFS=: read -r file line text; do
  included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
  from=$(room_of_file "$file")
  to=$(room_of_include "$included")
  [ -n "${floor_of[$from]:-}" ] || { echo "$file: the room $from stands on no floor"; status=1; continue; }
  [ "$from" = "$to" ] && continue
  if [ "${floor_of[$to]}" -ge "${floor_of[$from]}" ]; then
    echo "$file:$line: $from includes $included, of $to, which stands $([ "${floor_of[$to]}" -gt "${floor_of[$from]}" ] && echo above || echo beside) it"
    status=1
  fi
done < <(grep -rn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' src tools)
exit $status
