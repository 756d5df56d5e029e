#pragma once
// What the text writer knows of a result column and of the export dialog's choices, as plain
// values: the query window fills them from its statement and its column codes.

#include "platform/db/Field.h"

#include <QString>

namespace lp {

struct ColonnaEsportazione {
    QString nome;                         // the column's name, as the header line shows it
    FieldKind tipo = FieldKind::String;
    int larghezza = 0;                    // W: see larghezzaEsportazione
    bool visibile = true;
    int raggruppamento = 0;               // TipoRaggruppamento: 0 none, 1 two decimals, 2 no decimals
};

// W: the larger of the column's display width and the length of its display label.
int larghezzaEsportazione(int larghezzaVisualizzata, const QString& etichetta);

struct ImpostazioniEsportazioneTesto {
    bool lunghezzaFissa = false;          // ButtonLunghezzaFissa
    QString separatore = QStringLiteral(";");
    bool memoEstesi = false;              // StampaMemoEstesi = "Si"
    bool rtfInChiaro = false;             // CheckRTFInChiaro
    QString tagRitornoCapo;               // EditTagSostRitornoCapo
    // "Excel L": the file is the converter's source, written as the converter reads it: ";"
    // between the cells whatever the separator, no padding whatever the fixed length, a cell that
    // holds ";", a double quote or a line break between double quotes (its quotes doubled), and
    // the values whole (a memo keeps its ";", a text its line breaks).
    bool perConvertitore = false;
};

// The settings of the "Excel L" source file, from the dialog's memo choices.
ImpostazioniEsportazioneTesto ImpostazioniPerConvertitore(const ImpostazioniEsportazioneTesto& dialogo);

// One cell of a row: the column's edit text, its value as a number (0 for NULL), and for memo
// and binary columns the whole stored text.
struct ValoreEsportazione {
    QString testo;
    double numero = 0;
    QString testoCompleto;
};

} // namespace lp
