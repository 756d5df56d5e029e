/*
 * Exports the query result to a spreadsheet through two libraries loaded at run time, and opens
 * the finished file in a configured program. EsportaFoglioHalvorin hands the library a statement
 * and a database to read; rows held only by the program are first put into a temporary database.
 * ConvertiCsvPlivacon instead converts a CSV file that has already been written. In both, the
 * progress object and the resolved function depend on the loaded library, so they must be finished
 * with before it is unloaded. Text crosses to the libraries as Windows-1252 bytes.
 */
#include "output/ui/EsportaFogliQuery.h"

#include "output/engine/DatabaseEsportazione.h"
#include "output/engine/DatabaseTemporaneoEsportazione.h"
#include "output/engine/RigheRisultatoEsportazione.h"
#include "output/model/RisultatoFoglio.h"
#include "output/model/SceltaEsportazione.h"
#include "output/ui/AvanzamentoLibreria.h"
#include "output/ui/RisultatoLocale.h"
#include "output/ui/TQIBEspForm.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Library.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "query/engine/DatiUscita.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <memory>

namespace lp {

namespace {

using FunzioneExportXls = std::int32_t (*)(const char*, const char*, const char*, const char*, const char*);
using FunzioneUltimoErrore = std::int32_t (*)(char*, std::int32_t);
using FunzioneCSVToXLS = std::int32_t (*)(const char*, const char*, const char*);

// The library's reason of the failure of this thread's last export; empty when it gives none.
QString UltimoErroreExport(Library& libreria)
{
    // The function is optional: a library without it gives an empty reason, and the export's
    // result code is still reported.
    const auto leggi = libreria.resolveAs<FunzioneUltimoErrore>("UltimoErroreExportAnsi");
    if (!leggi)
        return QString();
    const std::int32_t lunghezza = leggi(nullptr, 0);
    if (lunghezza <= 0)
        return QString();
    // The first call, with no buffer, asks for the length; the second fills the buffer. A length
    // of 12 gives 13 bytes, the last one for the terminator.
    QByteArray testo(lunghezza + 1, '\0');
    // The second answer is not relied on beyond the first: with a length of 12, an answer of 40 is
    // cut to 12, and a negative one becomes 0 below.
    const std::int32_t scritti = std::min(leggi(testo.data(), std::int32_t(testo.size())), lunghezza);
    return fromWin1252(testo.constData(), std::max<qsizetype>(0, scritti));
}

QString ConMessaggio(const QString& testo, const char* messaggio)
{
    // An empty exception text adds nothing, so the message does not end in blank lines.
    const QString m = QString::fromLocal8Bit(messaggio);
    return m.isEmpty() ? testo : testo + QStringLiteral("\r\r") + m;
}

// The work table of the procedural columns, whose rows only the program holds: its rows in a
// database of their own for the library to read; null, with the reason, when it cannot be made.
std::unique_ptr<DatabaseTemporaneoEsportazione> DatabaseDelleRighe(const query::DatiUscita& dati, QString& motivo)
{
    // The reason goes back through motivo and not in a box here, so that EsportaFoglioHalvorin can
    // show it in its single closing message. The row reader is a local, so the database has to
    // take its rows during construction.
    try {
        RigheRisultatoEsportazione righe(*dati.risultato, dati.codiciColonna);
        return std::make_unique<DatabaseTemporaneoEsportazione>(*dati.risultato, righe);
    } catch (const Error& e) {
        motivo = e.message();
    } catch (const std::exception& e) {
        motivo = QString::fromLocal8Bit(e.what());
    }
    return nullptr;
}

// The records the library will write of the result: the rows the program holds, or the result's
// statement counted as the text export counts it; 0 when the count fails (the bar then shows no
// total, and the library's own run reports what is wrong with the statement).
qint64 RecordDaEsportare(Query& risultato, bool locale)
{
    // A closed local result has no rows to count and gives 0.
    if (locale)
        return risultato.active() ? risultato.recordCount() : 0;
    Transaction* transazione = risultato.activeTransaction();
    if (!risultato.database || !transazione)
        return 0;
    try {
        return ContaRecordEsportazione(*risultato.database, transazione, risultato.sql);
    } catch (const Error&) {
        return 0;
    }
}

} // namespace

// fatto starts false and turns true only after the written file has been found, so every early way
// out reaches the closing failure message without further bookkeeping. chiamata separates failures
// of the library, which have a result code to show, from those that happened before it was called.
bool EsportaFoglioHalvorin(const query::DatiUscita& dati, const TQIBEspForm& d, bool formatoX)
{
    Query& risultato = *dati.risultato;
    QWidget* f = dati.finestra;
    const char* funzione = formatoX ? "ExportXlsXAnsi" : "ExportXlsAnsi";
    const QString estensione = formatoX ? QStringLiteral("xlsx") : QStringLiteral("xls");
    bool fatto = false;
    // After a call of the library: its result and, for a failure, its reason.
    bool chiamata = false;
    std::int32_t esito = 0;
    QString motivo;
    Library libreria(QStringLiteral("Halvorin.dll"));
    if (!libreria.isLoaded()) {
        messageBox(MessageKind::Error, QStringLiteral("Non trovato il file Halvorin.dll"), Buttons::Ok, f);
    } else if (auto esporta = libreria.resolveAs<FunzioneExportXls>(funzione); !esporta) {
        messageBox(MessageKind::Error,
                   QStringLiteral("Non trovata funzione %1 nel file Halvorin.dll").arg(QLatin1String(funzione)),
                   Buttons::Ok, f);
    } else {
        const bool locale = RisultatoLocale(risultato);
        // The temporary database must stay alive until the library has finished reading it, so its
        // owner is declared outside the try block. A null one for a local result skips the call,
        // with motivo already filled.
        const std::unique_ptr<DatabaseTemporaneoEsportazione> temporaneo = locale ? DatabaseDelleRighe(dati, motivo) : nullptr;
        if (!locale || temporaneo) {
            try {
                const QByteArray sql = toWin1252((temporaneo ? temporaneo->sql() : risultato.sql).join(QStringLiteral("\r\n")));
                QString database = temporaneo ? temporaneo->nomeDatabase() : risultato.database->databaseName;
                const QString cartella = d.EditPercorso->text();
                const QString nome = d.EditNomeFile->text();
                const QByteArray preimpostato = toWin1252(d.EditExcelPreimpostato->text());
                bool chiama = true;
                // A database reached through a server is read through that server: the file the
                // server holds is never opened by another engine beside it.
                if (!formatoX && !temporaneo && !DatabaseSuServer(database)) {
                    // Only the xls form with a database not reached through a server needs its
                    // file located. An empty answer cancels the call after the warning, and the
                    // closing message then carries no result code.
                    const QString file = FileDatabaseEsportazione(*risultato.database, risultato.activeTransaction());
                    if (file.isEmpty()) {
                        messageBox(MessageKind::Warning,
                                   QStringLiteral("Impossibile stabilire correttamente il percorso del database.\r"
                                                  "Percorso di riferimento:\r") +
                                       database + QStringLiteral("\r\rNOTA: verificare la configurazione di dati.ini"),
                                   Buttons::Ok, f);
                        chiama = false;
                    } else {
                        database = file;
                    }
                }
                if (chiama) {
                    // These named arrays own the bytes whose pointers the library receives, so
                    // they must last until the call returns; the same holds for sql and
                    // preimpostato.
                    const QByteArray db = toWin1252(database);
                    const QByteArray c = toWin1252(cartella);
                    const QByteArray n = toWin1252(nome);
                    // The record count is taken before the library starts, and the progress object
                    // lives on past the call to the end of this block.
                    AvanzamentoLibreria avanzamento(libreria, f, RecordDaEsportare(risultato, locale));
                    esito = esporta(sql.constData(), db.constData(), c.constData(), n.constData(), preimpostato.constData());
                    chiamata = true;
                    // The library promises the file folder + name; one that is not there is no success.
                    const QString scritto = toNativeSeparators(cartella + nome);
                    // Folder and name are joined with no separator added, so the folder must
                    // already end in one: "C:\Dati\" and "vendite.xls" give "C:\Dati\vendite.xls".
                    // A non-negative result without that file still counts as a failure.
                    fatto = esito >= 0 && fileExists(scritto);
                    if (esito < 0)
                        motivo = UltimoErroreExport(libreria);
                    else if (!fatto)
                        motivo = MotivoFileMancante(scritto);
                }
            } catch (const std::exception& e) {
                messageBox(MessageKind::Error,
                           ConMessaggio(QStringLiteral("Errore nell'accesso alla DLL esterna per la creazione del file ") +
                                            estensione,
                                        e.what()),
                           Buttons::Ok, f);
                fatto = false;
            }
        }
    }
    // By this point the progress object, the temporary database and the function pointer are out
    // of scope, so nothing still uses the library.
    libreria.unload();
    // Success is announced only for Scelta 1, while a failure is reported for every choice.
    if (fatto && d.Scelta == 1)
        showMessage(QStringLiteral("EXPORT SU FILE EXCEL TERMINATO !!!"), f);
    else if (!fatto)
        showMessage(chiamata ? MessaggioErroreFoglio(motivo, QLatin1String(funzione), esito) : MessaggioErroreFoglio(motivo), f);
    return fatto;
}

bool ConvertiCsvPlivacon(const TQIBEspForm& d, QString& file, int colonne, qint64 righe)
{
    QWidget* padre = d.parentWidget();
    // The source name is copied because file is an in-out parameter and is overwritten at the end.
    // Until the converter has been called, a return of false leaves both it and the CSV untouched.
    const QString sorgente = file;
    const QString destinazione = CambiaEstensione(file, QStringLiteral(".xls"));
    Library libreria(QStringLiteral("Plivacon.dll"));
    if (!libreria.isLoaded()) {
        messageBox(MessageKind::Warning, QStringLiteral("Attenzione: file \"Plivacon.dll\" mancante"), Buttons::Ok,
                   padre);
        return false;
    }
    auto converti = libreria.resolveAs<FunzioneCSVToXLS>("CSVToXLS");
    if (!converti) {
        messageBox(MessageKind::Warning,
                   QStringLiteral("Attenzione: funzione \"CSVToXLS\" non trovata nel file \"Plivacon.dll\""),
                   Buttons::Ok, padre);
        return false;
    }
    const QByteArray s = toWin1252(sorgente);
    const QByteArray t = toWin1252(destinazione);
    std::int32_t esito = 0;
    {
        // The inner block ends the progress display as soon as the conversion returns, before a
        // result box appears and before the library is unloaded.
        AvanzamentoLibreria avanzamento(libreria, padre, righe);
        esito = converti(s.constData(), t.constData(), ";");
    }
    // Only 1 means success here, unlike the Halvorin export, where any result from 0 upwards may
    // be one. Scelta 8 silences the success box but not the failure one.
    if (esito == 1) {
        if (d.Scelta != 8)
            messageBox(MessageKind::Information, QStringLiteral("EXPORT SU FILE EXCEL TERMINATO !!!"), Buttons::Ok,
                       padre);
    } else {
        // The message is built while the CSV still exists, because MotivoConversioneFallita is
        // given its path.
        messageBox(MessageKind::Error,
                   MessaggioErroreFoglio(MotivoConversioneFallita(esito, sorgente, destinazione, colonne),
                                         QStringLiteral("CSVToXLS"), esito),
                   Buttons::Ok, padre);
    }
    libreria.unload();
    QFile::remove(sorgente);
    // This is also reached after a failed conversion, so a caller must not take true as proof that
    // the xls file exists.
    file = destinazione;
    return true;
}

void ApriProgrammaFoglio(const query::DatiUscita& dati, const QString& file)
{
    QWidget* f = dati.finestra;
    const QString programma = dati.CaricaParametro(QStringLiteral("Programma riferimento Excel"));
    // Without a configured program nothing is started; the exported file stays where it is.
    if (programma.isEmpty()) {
        showMessage(QStringLiteral("Errore: specificare parametro \"Programma riferimento Excel\" nel plemora.ini"),
                    f);
        return;
    }
    // The path is made absolute because the started program may resolve a relative one against a
    // different folder.
    const QString percorso = QFileInfo(toNativeSeparators(file)).absoluteFilePath();
    if (!shellOpen(programma, percorso))
        messageBox(MessageKind::Error, QStringLiteral("Impossibile avviare il programma ") + programma, Buttons::Ok, f);
}

} // namespace lp
