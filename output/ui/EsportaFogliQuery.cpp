#include "output/ui/EsportaFogliQuery.h"

#include "output/engine/DatabaseEsportazione.h"
#include "output/model/SceltaEsportazione.h"
#include "output/ui/TQIBEspForm.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Library.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "query/engine/DatiUscita.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <cstdint>

namespace lp {

namespace {

using FunzioneExportXls = std::int32_t (*)(const char*, const char*, const char*, const char*, const char*);
using FunzioneCSVToXLS = std::int32_t (*)(const char*, const char*, const char*);

QString ConMessaggio(const QString& testo, const char* messaggio)
{
    const QString m = QString::fromLocal8Bit(messaggio);
    return m.isEmpty() ? testo : testo + QStringLiteral("\r\r") + m;
}

} // namespace

bool EsportaFoglioHalvorin(const query::DatiUscita& dati, const TQIBEspForm& d, bool formatoX)
{
    Query& risultato = *dati.risultato;
    QWidget* f = dati.finestra;
    const char* funzione = formatoX ? "ExportXlsXAnsi" : "ExportXlsAnsi";
    const QString estensione = formatoX ? QStringLiteral("xlsx") : QStringLiteral("xls");
    bool fatto = false;
    Library libreria(QStringLiteral("Halvorin.dll"));
    if (!libreria.isLoaded()) {
        messageBox(MessageKind::Error, QStringLiteral("Non trovato il file Halvorin.dll"), Buttons::Ok, f);
    } else if (auto esporta = libreria.resolveAs<FunzioneExportXls>(funzione); !esporta) {
        messageBox(MessageKind::Error,
                   QStringLiteral("Non trovata funzione %1 nel file Halvorin.dll").arg(QLatin1String(funzione)),
                   Buttons::Ok, f);
    } else {
        try {
            const QByteArray sql = toWin1252(risultato.sql.join(QStringLiteral("\r\n")));
            QString database = risultato.database->databaseName;
            const QString cartella = d.EditPercorso->text();
            const QString nome = d.EditNomeFile->text();
            const QByteArray preimpostato = toWin1252(d.EditExcelPreimpostato->text());
            bool chiama = true;
            if (!formatoX) {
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
                const QByteArray db = toWin1252(database);
                const QByteArray c = toWin1252(cartella);
                const QByteArray n = toWin1252(nome);
                const std::int32_t esito =
                    esporta(sql.constData(), db.constData(), c.constData(), n.constData(), preimpostato.constData());
                // The library promises the file folder + name; one that is not there is no success.
                fatto = esito >= 0 && fileExists(toNativeSeparators(cartella + nome));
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
    libreria.unload();
    if (fatto && d.Scelta == 1)
        showMessage(QStringLiteral("EXPORT SU FILE EXCEL TERMINATO !!!"), f);
    else if (!fatto)
        showMessage(QStringLiteral("ERRORE NELL' EXPORT SU FILE EXCEL!!!"), f);
    return fatto;
}

bool ConvertiCsvPlivacon(const TQIBEspForm& d, QString& file)
{
    QWidget* padre = d.parentWidget();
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
    if (converti(s.constData(), t.constData(), ";") == 1) {
        if (d.Scelta != 8)
            messageBox(MessageKind::Information, QStringLiteral("EXPORT SU FILE EXCEL TERMINATO !!!"), Buttons::Ok,
                       padre);
    } else {
        messageBox(MessageKind::Error, QStringLiteral("ERRORE NELL' EXPORT SU FILE EXCEL!!!"), Buttons::Ok, padre);
    }
    libreria.unload();
    QFile::remove(sorgente);
    file = destinazione;
    return true;
}

void ApriProgrammaFoglio(const query::DatiUscita& dati, const QString& file)
{
    QWidget* f = dati.finestra;
    const QString programma = dati.CaricaParametro(QStringLiteral("Programma riferimento Excel"));
    if (programma.isEmpty()) {
        showMessage(QStringLiteral("Errore: specificare parametro \"Programma riferimento Excel\" nel plemora.ini"),
                    f);
        return;
    }
    const QString percorso = QFileInfo(toNativeSeparators(file)).absoluteFilePath();
    if (!shellOpen(programma, percorso))
        messageBox(MessageKind::Error, QStringLiteral("Impossibile avviare il programma ") + programma, Buttons::Ok, f);
}

} // namespace lp
