/*
 * Streams a Windows-1252 CSV file into a table of the older spreadsheet format. Blocks of bytes
 * are decoded and fed to a LetturaCsv, which calls back with each finished record; the callback
 * writes the cells and counts the progress. A false from the callback comes back through the
 * reader and ends the conversion as interrupted. The table is closed only once the whole source
 * has been read without error.
 */
#include "suite/plivacon/ConversioneCsv.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "suite/plivacon/LetturaCsv.h"
#include "suite/xls/TabellaFogli.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlivacon, "lottipel.plivacon")

namespace plivacon {

int convertiCsv(const QString& sorgente, const QString& destinazione, const QString& separatore,
                const xls::RichiestaAvanzamento& richiestaAvanzamento)
{
    try {
        const QChar sep = separatore.isEmpty() ? QChar(u';') : separatore[0];
        // The reader gives quotes and line breaks a meaning of their own, so none of them can also
        // separate fields.
        if (sorgente.isEmpty() || destinazione.isEmpty() || sep == u'"' || sep == u'\r' || sep == u'\n')
            return ArgomentiNonValidi;
        QFile in(lp::toNativeSeparators(sorgente));
        if (!in.open(QIODevice::ReadOnly)) {
            qCWarning(lcPlivacon).noquote() << "file non letto:" << in.fileName() << '-' << in.errorString();
            return SorgenteNonLetta;
        }
        xls::TabellaXls tabella(lp::toNativeSeparators(destinazione));
        if (!tabella.apri()) {
            qCWarning(lcPlivacon).noquote() << "file non creato:" << destinazione << '-' << tabella.errore();
            return DestinazioneNonScritta;
        }
        xls::Avanzamento avanzamento(richiestaAvanzamento);
        const auto interrotta = [&] {
            qCInfo(lcPlivacon).noquote() << "conversione interrotta:" << destinazione;
            return ConversioneInterrotta;   // the table goes without being written: no file is left
        };
        bool primo = true;
        // The first record returns before the progress is told: a header and three records count
        // as three.
        const auto ricevi = [&](const QStringList& campi) {
            if (primo) {
                primo = false;
                tabella.intestazione(campi);
                return true;
            }
            tabella.riga();
            for (int c = 0; c < campi.size(); ++c) {   // beyond the 256th column the file fails whole
                const QString& campo = campi[c];
                // The order of the tries decides the cell's type: "1.234,50" is taken as a number,
                // "12/03/2024" stops the number reading at the slash and becomes a date, and
                // "00123" fails both and stays text.
                if (const auto n = numeroDaTesto(campo))
                    tabella.numero(c, *n);
                else if (const auto d = dataDaTesto(campo))
                    tabella.data(c, *d);
                else
                    tabella.testo(c, campo);
            }
            return avanzamento.riga();
        };
        LetturaCsv lettura(sep);
        for (;;) {
            // A block may end anywhere, even inside a quoted field: Windows-1252 has one byte per
            // character, and the reader keeps its state between blocks.
            const QByteArray blocco = in.read(1 << 16);
            if (blocco.isEmpty())
                break;
            if (!lettura.aggiungi(lp::fromWin1252(blocco), ricevi))
                return interrotta();
        }
        // An empty block means either the end of the file or a failed read; only the error state
        // tells them apart.
        if (in.error() != QFileDevice::NoError) {
            qCWarning(lcPlivacon).noquote() << "file non letto:" << in.fileName() << '-' << in.errorString();
            return SorgenteNonLetta;
        }
        if (!lettura.fine(ricevi) || !avanzamento.fine())
            return interrotta();
        // Closing can now be stopped by the progress function too, hence the check of interrotto
        // before a failure is reported as a writing error.
        tabella.impostaAvanzamento(&avanzamento);
        if (!tabella.chiudi()) {
            if (avanzamento.interrotto())
                return interrotta();
            qCWarning(lcPlivacon).noquote() << "file non scritto:" << destinazione << '-' << tabella.errore();
            return DestinazioneNonScritta;
        }
        return Convertito;
    } catch (...) {
        qCCritical(lcPlivacon) << "errore imprevisto";
    }
    return DestinazioneNonScritta;
}

} // namespace plivacon
