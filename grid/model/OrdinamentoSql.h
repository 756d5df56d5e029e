#pragma once
// The ordering of a grid as plain values, and the ORDER BY lines it gives when the list opens:
// the single column or the column list chosen on the titles, else the main table's primary key.

#include <QString>
#include <QStringList>
#include <vector>

namespace kbx {

// One column of a column-list ordering, in key order.
struct VoceOrdinamento {
    QString NomeCampo;       // upper case
    QString Espressione;     // what the ORDER BY names
    int Colonna = -1;        // grid column
    int Verso = 1;           // 1 ascending, 2 descending
};

// ModoOrdinamento 0 undecided, 1 single column, 2 column list.
struct StatoOrdinamento {
    int modo = 0;
    QString campo;           // CampoOrdinamento
    QString espressione;     // EspressioneOrdinamento
    int colonna = -1;        // ColonnaOrdinamento
    int verso = 1;           // VersoOrdinamento
    std::vector<VoceOrdinamento> lista;
};

// The ORDER BY lines of an opening for the chosen columns: a column counts when it is a listed
// personalized field or its expression is the origin of a field of the base statement. Empty when
// no column counts.
QStringList OrderByColonne(const StatoOrdinamento& s, const QStringList& campiPersonalizzati,
                           const QStringList& origini);

// True when the mode in force has no ordering column: the list is then ordered by the primary key.
bool SenzaColonneOrdinamento(const StatoOrdinamento& s);

// The statement that reads the primary key columns of a table, in key order.
QStringList RigheChiavePrimaria(const QString& tabella);

// "ORDER BY T.C1,T.C2" from the padded system names of the key columns; empty without columns.
QStringList OrderByChiavePrimaria(const QString& tabella, const QStringList& colonne);

// The stored ORDINAMENTO value of a field for the ordering: NULL (an invalid QVariant is not
// used here: 0 means NULL), the direction in single-column mode, ±10·(j+1) for list entry j.
int ValoreOrdinamento(const StatoOrdinamento& s, const QString& nomeCampo);

// The search expression of a field: the decoding line of a personalized field, else its origin,
// else its name.
QString EspressioneDi(const QStringList& campiPersonalizzati, const QStringList& decodifica,
                      const QString& nomeCampo, const QString& origine);

// Position of the name among the lines, without regard to letter case; -1 when absent.
int indiceDi(const QStringList& righe, const QString& nome);

// Items of a ';'-separated list, spaces removed; the text after the last ';' is the last item.
QStringList elementiLista(const QString& lista);
// Whether the name is an item of the list, without regard to letter case.
bool inLista(const QString& lista, const QString& nome);

} // namespace kbx
