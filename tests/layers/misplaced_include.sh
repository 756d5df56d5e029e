#!/bin/sh
# The layer check itself: a tree with one include pointing up a layer must fail it and name the
# line; the same tree without that include must pass.
set -eu
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/platform/db" "$tree/grid" "$tree/query/model" "$tree/query/ui"
printf '#include "platform/Dialogs.h"\n' > "$tree/grid/KBXGrid.cpp"
printf '#include "query/model/Righe.h"\n' > "$tree/query/ui/Finestra.cpp"
printf '#include "platform/db/Query.h"\n' > "$tree/query/model/Righe.cpp"
python3 "$check" "$tree"
printf '#include "grid/KBXGrid.h"\n' > "$tree/platform/db/DataSet.cpp"
if out=$(python3 "$check" "$tree"); then echo "an include of grid/ from platform/ passed"; exit 1; fi
echo "$out" | grep -q 'platform/db/DataSet.cpp:1: includes grid/KBXGrid.h' || { echo "unexpected: $out"; exit 1; }
rm "$tree/platform/db/DataSet.cpp"
printf '#include "query/ui/Finestra.h"\n' > "$tree/query/model/Righe.cpp"
if python3 "$check" "$tree" >/dev/null; then echo "an include of query/ui from query/model passed"; exit 1; fi
exit 0
