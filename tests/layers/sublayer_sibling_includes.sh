#!/bin/sh
# The layer check's rules inside a layer and between siblings: a tree whose includes all point
# down passes; each line of the table below, added alone to that tree, must fail the check with
# its reason and the file named, and the tree passes again once the line is gone.
set -eu
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# A tree that keeps every rule: windows over their model, each engine on the pages, the suite's
# libraries on their shared base, the lookup library on the program's grid, the host on the
# platform.
allowed() {
  mkdir -p "$tree/$(dirname "$1")"
  printf '#include "%s"\n' "$2" >> "$tree/$1"
}
allowed grid/KBXGrid.cpp grid/model/RicercaSql.h
allowed grid/model/RicercaSql.cpp services/ValoriSql.h
allowed lots/LottiPel.cpp lots/model/IstruzioniLotto.h
allowed lots/model/IstruzioniLotto.cpp grid/model/RicercaSql.h
allowed engines/crpe/LetturaTabella.cpp engines/pages/Pagina.h
allowed engines/cm32l6/LavoroLista.cpp engines/pages/FinestraAnteprima.h
allowed engines/pages/FinestraAnteprima.cpp platform/Dialogs.h
allowed suite/halvorin/EsportazioneFoglio.cpp suite/xls/TabellaFogli.h
allowed suite/halvorin/EsportazioneFoglio.cpp platform/ImpostazioniSuite.h
allowed suite/plivacon/ConversioneCsv.cpp suite/xls/LibroXls.h
allowed suite/xls/LibroXls.cpp platform/SaveFile.h
allowed suite/brenix/TKBXRicercheForm.cpp grid/KBXGrid.h
allowed suite/brenix/Brenix.cpp query/ui/FinestraQuery.h
allowed suite/host_main.cpp suite/LibreriaPerNome.h
allowed suite/host_main.cpp platform/Library.h
python3 "$check" "$tree" || { echo "the tree that keeps every rule failed"; exit 1; }

# file | include | reason the check gives
status=0
while IFS='|' read -r file include reason; do
  [ -n "$file" ] || continue
  mkdir -p "$tree/$(dirname "$file")"
  [ -e "$tree/$file" ] && cp "$tree/$file" "$tree/saved" || rm -f "$tree/saved"
  printf '#include "%s"\n' "$include" >> "$tree/$file"
  if out=$(python3 "$check" "$tree"); then
    echo "passed: $file including $include"
    status=1
  elif ! echo "$out" | grep -qF "$file:" || ! echo "$out" | grep -qF "includes $include $reason"; then
    echo "unexpected for $file including $include: $out"
    status=1
  fi
  if [ -e "$tree/saved" ]; then mv "$tree/saved" "$tree/$file"; else rm "$tree/$file"; fi
  python3 "$check" "$tree" >/dev/null || { echo "the tree did not pass again after $file"; exit 1; }
done <<'EOF'
grid/model/RicercaSql.cpp|grid/KBXGrid.h|from a layer above
grid/model/AspettoSql.h|grid/PKBXGrid.h|from a layer above
lots/model/IstruzioniLotto.cpp|lots/LottiPel.h|from a layer above
lots/model/CampiLotto.h|lots/TelaioLotto.h|from a layer above
engines/crpe/LetturaTabella.cpp|engines/cm32l6/LavoroLista.h|of a sibling
engines/cm32l6/LavoroLista.cpp|engines/crpe/FinestraAnteprima.h|of a sibling
engines/pages/Pagina.cpp|engines/crpe/ModelloStampa.h|of a sibling
suite/halvorin/EsportazioneFoglio.cpp|suite/plivacon/LetturaCsv.h|of a sibling
suite/xls/LibroXls.cpp|suite/halvorin/TabellaXlsx.h|of a sibling
suite/brenix/Brenix.cpp|suite/halvorin/EsportazioneFoglio.h|of a sibling
suite/host_main.cpp|suite/brenix/RichiestaKBX.h|of a sibling
suite/plivacon/ConversioneCsv.cpp|suite/LibreriaPerNome.h|of a sibling
suite/halvorin/EsportazioneFoglio.cpp|services/ImpostazioniSuite.h|of a layer the sibling does not stand on
suite/xls/TabellaFogli.cpp|services/FormatiTesto.h|of a layer the sibling does not stand on
suite/RegistroFunzioni.cpp|services/TabX.h|of a layer the sibling does not stand on
suite/host_main.cpp|entry/ShowLottiPelFormX.h|of the library it loads by name
suite/brenix/Brenix.cpp|entry/AvvioLottiPel.h|of the library it loads by name
EOF
exit $status
