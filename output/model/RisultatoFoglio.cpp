/*
 * Writes the texts of a failed spreadsheet export and tells server databases from local ones. A
 * Motivo function turns what went wrong into a reason, and MessaggioErroreFoglio sets a reason
 * below the fixed heading. No state is kept between calls.
 */
#include "output/model/RisultatoFoglio.h"

#include <QStringList>

namespace lp {

namespace {
const QString MessaggioErrore = QStringLiteral("ERRORE NELL' EXPORT SU FILE EXCEL!!!");
}

// The position must be above 1: "C:\dati" gives 1 and a name without a colon gives -1, both false,
// while "srv:alias" gives 3.
bool DatabaseSuServer(const QString& nomeDatabase) { return nomeDatabase.indexOf(u':') > 1; }

QString MessaggioErroreFoglio(const QString& motivo)
{
    QString m = motivo.trimmed();
    // The pairs are replaced first, or each CR LF would end up as two CRs.
    m.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    return m.isEmpty() ? MessaggioErrore : MessaggioErrore + QStringLiteral("\r\r") + m;
}

QString MessaggioErroreFoglio(const QString& motivo, const QString& funzione, int risultato)
{
    const QString esito = QStringLiteral("Risultato di %1: %2").arg(funzione).arg(risultato);
    const QString m = motivo.trimmed();
    return MessaggioErroreFoglio(m.isEmpty() ? esito : m + u'\n' + esito);
}

QString MotivoConversioneFallita(int risultato, const QString& sorgente, const QString& destinazione, int colonne)
{
    switch (risultato) {
    case 0: return QStringLiteral("File non leggibile: ") + sorgente;
    case -1:
        if (colonne > ColonneMassimeFoglioXls)
            return QStringLiteral("Il formato Excel 97-2003 contiene al massimo %1 colonne: l'interrogazione ne ha %2")
                .arg(ColonneMassimeFoglioXls)
                .arg(colonne);
        return QStringLiteral("File non creato: ") + destinazione;
    case -2: return QStringLiteral("Argomenti non validi");
    default: return QString();
    }
}

QString MotivoFileMancante(const QString& file) { return QStringLiteral("File non trovato dopo l'esportazione: ") + file; }

} // namespace lp
