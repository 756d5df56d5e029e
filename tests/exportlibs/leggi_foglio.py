#!/usr/bin/python3
# Reads a spreadsheet with a reader of its own (xlrd for .xls, openpyxl for .xlsx) and writes its
# sheets as JSON: for every sheet its name and rows, each cell as type, value, bold, number format.
#   leggi_foglio.py FILE OUTPUT.json
import datetime
import json
import re
import sys


def al_millesimo(v):
    # A serial day number carries the time as a fraction: the reader's microseconds are noise.
    ms = round(v.microsecond / 1000)
    return v.replace(microsecond=0) + datetime.timedelta(milliseconds=ms)


def testo_data(v):
    if isinstance(v, datetime.datetime):
        return al_millesimo(v).isoformat(timespec="seconds")
    if isinstance(v, datetime.time):
        return al_millesimo(datetime.datetime.combine(datetime.date(2000, 1, 1), v)).time().isoformat(timespec="seconds")
    return str(v)


def leggi_xls(nome):
    import xlrd
    libro = xlrd.open_workbook(nome, formatting_info=True)
    fogli = []
    for foglio in libro.sheets():
        righe = []
        for r in range(foglio.nrows):
            riga = []
            for c in range(foglio.ncols):
                cella = foglio.cell(r, c)
                xf = libro.xf_list[cella.xf_index]
                grassetto = bool(libro.font_list[xf.font_index].bold)
                formato = libro.format_map[xf.format_key].format_str
                if cella.ctype == xlrd.XL_CELL_EMPTY or cella.ctype == xlrd.XL_CELL_BLANK:
                    riga.append(None)
                    continue
                if cella.ctype == xlrd.XL_CELL_NUMBER:
                    t, v = "n", cella.value
                elif cella.ctype == xlrd.XL_CELL_TEXT:
                    t, v = "s", cella.value
                elif cella.ctype == xlrd.XL_CELL_DATE:
                    t, v = "d", testo_data(xlrd.xldate_as_datetime(cella.value, libro.datemode))
                elif cella.ctype == xlrd.XL_CELL_BOOLEAN:
                    t, v = "b", bool(cella.value)
                else:
                    t, v = "e", cella.value
                riga.append({"t": t, "v": v, "bold": grassetto, "fmt": formato})
            righe.append(riga)
        fogli.append({"name": foglio.name, "rows": righe})
    return fogli


def leggi_xlsx(nome):
    import openpyxl
    libro = openpyxl.load_workbook(nome, read_only=True)
    fogli = []
    for foglio in libro.worksheets:
        righe = []
        for valori in foglio.iter_rows():
            riga = []
            for cella in valori:
                v = cella.value
                if v is None:
                    riga.append(None)
                    continue
                if isinstance(v, bool):
                    t = "b"
                elif isinstance(v, (int, float)):
                    t = "n"
                elif isinstance(v, datetime.datetime):
                    t, v = "d", testo_data(v)
                elif isinstance(v, datetime.time):
                    t, v = "d", testo_data(v)
                else:
                    # Characters written as _xHHHH_, as the format prescribes and Excel reads them.
                    t, v = "s", re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), str(v))
                riga.append({"t": t, "v": v, "bold": bool(cella.font and cella.font.b),
                             "fmt": cella.number_format})
            righe.append(riga)
        fogli.append({"name": foglio.title, "rows": righe})
    return fogli


def main():
    nome, uscita = sys.argv[1], sys.argv[2]
    fogli = leggi_xlsx(nome) if nome.lower().endswith(".xlsx") else leggi_xls(nome)
    with open(uscita, "w", encoding="utf-8") as f:
        json.dump({"sheets": fogli}, f, ensure_ascii=False)


main()
