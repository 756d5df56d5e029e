#pragma once
// The variables and fields the report library receives for a print or the designer, as plain
// values: the advanced kind's variables, the fields of one row of the printed dataset with its
// row kind and running column totals, and the variables and fields of a text listing's page and
// line records. Type codes and contents are those the library reads.

#include "output/report/ColonnaStampa.h"
#include "platform/LocalTable.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <array>
#include <vector>

namespace lp {

// The library's type codes.
constexpr int TipoLLTesto = 0x10000000;
constexpr int TipoLLNumero = 0x08000000;
constexpr int TipoLLBooleano = 0x02000000;
constexpr int TipoLLData = 0x04000002;

struct CampoLST {
    QString nome;
    QString contenuto;
    int tipo = TipoLLTesto;
    bool operator==(const CampoLST&) const = default;
};
using CampiLST = std::vector<CampoLST>;

// One value of the current row: its text (a decimal's stored digits, a double's digits that read
// back as the same double), its number (number columns) and its date (date columns; invalid
// when empty or not a date).
struct ValoreCampoLST {
    QString testo;
    double numero = 0;
    QDate data;
};
using RigaCampiLST = std::vector<ValoreCampoLST>;

// One running total of a column: in extended precision, and for an integer or decimal column
// exactly as well, while every value added is a decimal text (of at most 18 places) and the sum
// stays within 38 digits.
class TotaleColonnaLST {
public:
    // Adds a value of the column: its text (empty for NULL, which adds nothing) and its number.
    void aggiungi(FieldKind tipo, const QString& testo, long double numero);
    long double valore() const { return m_valore; }
    // The total as the report field's content: the exact sum's digits when it has them
    // ("1246913569024690,56"), else NumeroLST of the extended sum.
    QString testo() const;

private:
    long double m_valore = 0;
    __int128 m_cifre = 0;       // the exact sum in units of its last place
    int m_decimali = 0;
    bool m_esatto = true;
};

// TotaliColonne: one running total per column position 0 to 255.
constexpr int NumeroTotaliColonne = 256;
using TotaliColonne = std::array<TotaleColonnaLST, NumeroTotaliColonne>;

// The date's serial day counted from 30/12/1899 (day 0) as decimal text; empty for no date.
QString GiornoSerialeLST(const QDate& data);
// A number as decimal text with the decimal comma, without exponent or trailing zeros.
QString NumeroLST(long double valore);
// A double as a number field's content: the fewest digits that read back as the same double,
// with the decimal comma (an exponent where the number needs one: "1,7976931348623157E+308");
// empty for an infinity or NaN.
QString NumeroDoppioLST(double valore);

// Small integer, integer, floating point, decimal.
bool ColonnaNumericaLST(FieldKind tipo);

// The type code of a result column in the advanced kind: numeric columns number, boolean
// boolean, date date, every other text.
int TipoCampoAvanzato(FieldKind tipo);

// CiSonoTotali: some visible column is totalable with the totals flag; false for the one-record
// view.
bool CiSonoTotaliDi(const std::vector<ColonnaStampa>& colonne, bool vistaRecord);

// ReportDefineVariablesLSTAvanzata: "NumeraPagine" ("Si"/"No"), "Titolo", "Note", all text.
CampiLST VariabiliLSTAvanzata(bool numeraPagine, const QString& titolo, const QString& note);

struct StatoCampiLST {
    int tipoStampaCorrente = 0;
    bool ciSonoTotali = false;
    bool design = false;
};

// ReportDefineFieldsLSTAvanzata: the fields of the current row (riga null: the dataset is past
// its last row), in the order they are defined. On a row with totals the row's values of the
// totalable columns with the totals flag are added to totali.
CampiLST CampiLSTAvanzata(const std::vector<ColonnaStampa>& colonne, const RigaCampiLST* riga,
                          const StatoCampiLST& stato, TotaliColonne& totali);

// DefineVars1 / DefineFields1: one entry per column of a page or line record of the text
// listing, named as the column: small integer, integer, floating point number; boolean boolean;
// date date; every other text.
CampiLST CampiRecordListino(const std::vector<LocalColumn>& colonne, const QVariantList& record);

} // namespace lp
