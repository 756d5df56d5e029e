/*
 * Runs a SELECT and writes its rows to a spreadsheet file, in one of two formats behind the common
 * xls::TabellaFogli. esportaFoglio checks the arguments and opens the table, esegui connects to
 * the database and fills it, and chiudi completes the file once all rows are in. One int carries
 * the outcome, the number of rows or a failure code, with the reason in motivo. The same progress
 * object serves the reading and the closing, so an interruption is noticed in both.
 */
#include "suite/halvorin/EsportazioneFoglio.h"

#include "platform/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"
#include "platform/ImpostazioniSuite.h"
#include "suite/halvorin/CelleRecord.h"
#include "suite/halvorin/TabellaXlsx.h"
#include "suite/xls/TabellaFogli.h"

#include <QLoggingCategory>
#include <algorithm>
#include <limits>
#include <memory>

Q_LOGGING_CATEGORY(lcHalvorin, "lottipel.halvorin")

namespace halvorin {

namespace {

// The database as the program reaches it: a name with a server goes to that server, any other
// name is a file for the embedded engine, with the platform's separators; the suite's user and
// password. The export never creates a database.
void apriDatabase(lp::Database& db, const QString& nome)
{
    // A colon anywhere in the name leaves it untouched, since changing separators could spoil a
    // server name.
    db.databaseName = nome.contains(u':') ? nome : lp::toNativeSeparators(nome);
    db.params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + lp::passwordDatabase()};
    db.loginPrompt = false;
    db.open();
}

QString nomeFormato(FormatoFoglio formato)
{
    return formato == FormatoFoglio::Xls ? QStringLiteral("Excel 97-2003") : QStringLiteral("Excel");
}

// valore is the number of rows on success or a failure code; the codes must stay negative, because
// esportaFoglio tells the two apart by sign.
struct Esito {
    int valore;
    QString motivo;
};

Esito interrotta() { return {EsportazioneInterrotta, QStringLiteral("Esportazione interrotta: nessun file scritto")}; }

Esito esegui(xls::TabellaFogli& tabella, FormatoFoglio formato, const RichiestaEsportazione& r,
             xls::Avanzamento& avanzamento)
{
    lp::Database db;
    try {
        apriDatabase(db, r.database);
    } catch (const lp::DatabaseError& e) {
        qCWarning(lcHalvorin).noquote() << "database non aperto:" << db.databaseName << '-' << e.message();
        return {DatabaseNonAperto, QStringLiteral("Database non aperto: ") + db.databaseName + u'\n' + e.message()};
    }
    lp::Transaction tr(&db);
    // A read-only snapshot: all rows show the database as it was when the transaction started,
    // whatever others commit during a long export.
    tr.params = {QStringLiteral("read"), QStringLiteral("concurrency"), QStringLiteral("nowait")};
    int righe = 0;
    try {
        tr.start();
        lp::FbStatement st(db, tr);
        // Preparing already tells the kind of statement and its columns, so a text that is not a
        // SELECT, or has too many columns for the format, is refused before it is executed.
        st.prepare(r.sql);
        if (!st.isSelect()) {
            qCWarning(lcHalvorin) << "il testo non è una SELECT";
            return {InterrogazioneFallita, QStringLiteral("Il testo dell'interrogazione non è una SELECT")};
        }
        const auto& colonne = st.columns();
        if (int(colonne.size()) > tabella.colonneFoglio()) {
            const QString motivo = QStringLiteral("Il formato %1 contiene al massimo %2 colonne: l'interrogazione ne ha %3")
                                       .arg(nomeFormato(formato)).arg(tabella.colonneFoglio()).arg(colonne.size());
            qCWarning(lcHalvorin).noquote() << motivo;
            return {FileNonScritto, motivo};
        }
        st.execute();
        const CelleRecord celle(st);
        tabella.intestazione(celle.nomi(), celle.larghezze());
        // One buffer serves all records and each fetch overwrites it, so scrivi must finish with a
        // record before the next fetch.
        std::vector<char> record(size_t(st.recordSize()));
        while (st.fetch(record.data())) {
            // The new row comes first, because scrivi fills the table's current row.
            tabella.riga();
            celle.scrivi(record.data(), tabella);
            // The count stops at the largest int: going past it would overflow, and a negative
            // result would be taken for a failure.
            if (righe < std::numeric_limits<int>::max())
                ++righe;
            if (!avanzamento.riga())
                return interrotta();
        }
        if (!avanzamento.fine())
            return interrotta();
        st.closeCursor();
        tr.commit();
    } catch (const lp::DatabaseError& e) {
        qCWarning(lcHalvorin).noquote() << "interrogazione non riuscita:" << e.message();
        return {InterrogazioneFallita, QStringLiteral("Interrogazione non riuscita:\n") + e.message()};
    }
    return {righe, QString()};
}

} // namespace

// The folder and the name are joined as they are, so cartella must already end with a separator:
// "dati/" and "righe.xls" give "dati/righe.xls". An empty result means that the name is refused.
QString fileDestinazione(const QString& cartella, const QString& nomeFile)
{
    if (nomeFile.isEmpty() || nomeFile == QLatin1String(".") || nomeFile == QLatin1String(".."))
        return QString();
    // A separator in the name would lead to another folder, and a null character would cut the
    // path short in system calls.
    for (QChar c : nomeFile)
        if (lp::isPathSeparator(c) || c == QChar(0))
            return QString();
    return lp::toNativeSeparators(cartella + nomeFile);
}

int esportaFoglio(FormatoFoglio formato, const RichiestaEsportazione& r, QString* motivo)
{
    const auto fallita = [&](int esito, const QString& perche) {
        if (motivo)
            *motivo = perche;
        return esito;
    };
    // Cleared first, so that after a success the caller does not find the reason of an earlier
    // call.
    if (motivo)
        motivo->clear();
    try {
        if (r.sql.trimmed().isEmpty())
            return fallita(ArgomentiNonValidi, QStringLiteral("Testo dell'interrogazione mancante"));
        const QString file = fileDestinazione(r.cartella, r.nomeFile);
        if (file.isEmpty())
            return fallita(ArgomentiNonValidi, QStringLiteral("Nome del file non valido: \"%1\"").arg(r.nomeFile));
        std::unique_ptr<xls::TabellaFogli> tabella;
        if (formato == FormatoFoglio::Xls)
            tabella = std::make_unique<xls::TabellaXls>(file);
        else
            tabella = std::make_unique<TabellaXlsx>(file);
        if (!tabella->apri()) {
            qCWarning(lcHalvorin).noquote() << "file non creato:" << file << '-' << tabella->errore();
            return fallita(FileNonScritto, QStringLiteral("File non creato: ") + file + u'\n' + tabella->errore());
        }
        xls::Avanzamento avanzamento(r.avanzamento);
        const Esito esito = esegui(*tabella, formato, r, avanzamento);
        if (esito.valore < 0)
            return fallita(esito.valore, esito.motivo);   // the table goes without being written: no file is left
        // Attached after the rows are read, as esegui reports those itself; from here the table
        // can report its own progress while it closes.
        tabella->impostaAvanzamento(&avanzamento);
        if (!tabella->chiudi()) {
            // chiudi also fails when the user interrupts it, and that must be reported as an
            // interruption, not as a file error.
            if (avanzamento.interrotto())
                return fallita(interrotta().valore, interrotta().motivo);
            qCWarning(lcHalvorin).noquote() << "file non scritto:" << file << '-' << tabella->errore();
            return fallita(FileNonScritto, QStringLiteral("File non scritto: ") + file + u'\n' + tabella->errore());
        }
        // A query without rows is a success too, and returns 0.
        return esito.valore;
    } catch (const std::exception& e) {
        qCCritical(lcHalvorin) << "errore imprevisto:" << e.what();
        return fallita(FileNonScritto, QStringLiteral("Errore imprevisto: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        qCCritical(lcHalvorin) << "errore imprevisto";
    }
    return fallita(FileNonScritto, QStringLiteral("Errore imprevisto"));
}

} // namespace halvorin
