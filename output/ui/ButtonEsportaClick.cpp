/*
 * Runs the export command in two attempts. EsportaNuovo shows the dialog and sends the confirmed
 * choice to the writer of its kind; for text it runs the result's statement again, or reads the
 * rows of a local work table. If it raises, ButtonEsportaClick reports the reason and starts
 * EsportaVecchio, which shows a dialog of its own and writes the rows already held by the grid.
 * Both text paths meet in ScriviTestoEsportazione, which pulls rows through a callback until it
 * returns false.
 */
#include "output/ui/ButtonEsportaClick.h"

#include "output/engine/DatabaseEsportazione.h"
#include "output/engine/FileTestoEsportazione.h"
#include "output/engine/RigheRisultatoEsportazione.h"
#include "output/engine/SorgenteEsportazione.h"
#include "output/model/RigheTestoEsportazione.h"
#include "output/model/SceltaEsportazione.h"
#include "output/ui/CambiamentiUscita.h"
#include "output/ui/CreaCopiaTabellaExport.h"
#include "output/ui/EsportaFogliQuery.h"
#include "output/ui/RisultatoLocale.h"
#include "output/ui/TAvanzamentoForm.h"
#include "output/ui/TQIBEspForm.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Paths.h"
#include "platform/db/Query.h"
#include "platform/db/SuspendedViews.h"
#include "query/engine/ComandiUscita.h"
#include "query/engine/DatiUscita.h"
#include "platform/ImpostazioniSuite.h"

#include <QCheckBox>
#include <algorithm>
#include <QLineEdit>

namespace lp {

namespace {

const QString MessaggioTesto = QStringLiteral("EXPORT SU FILE TERMINATO !!!");

// Why the export failed, and that the older writer takes over with its dialog.
QString MessaggioEsportazioneNonRiuscita(const QString& motivo)
{
    return QStringLiteral("Esportazione non riuscita:\r") + motivo +
           QStringLiteral("\r\rSi ripropone l'esportazione in formato testo del risultato come appare nella griglia.");
}

// Gathers the dialog's text options in one value, used by both the new and the older writer. Memo
// texts are written in extended form only when the choice is exactly "Si".
ImpostazioniEsportazioneTesto ImpostazioniTesto(const TQIBEspForm& d, const QString& separatore)
{
    ImpostazioniEsportazioneTesto i;
    i.lunghezzaFissa = d.ButtonLunghezzaFissa->isChecked();
    i.separatore = separatore;
    i.memoEstesi = d.StampaMemoEstesi == QLatin1String("Si");
    i.rtfInChiaro = d.CheckRTFInChiaro->isChecked();
    i.tagRitornoCapo = d.EditTagSostRitornoCapo->text();
    return i;
}

// The dialog with the proposals of every export: the main table's name upper-cased with ".TXT",
// the separator ";".
struct Dialogo {
    QString file;
    QString separatore = QStringLiteral(";");
    std::unique_ptr<TQIBEspForm> form;

    // The dialog runs modally inside the constructor, so once a Dialogo exists the user has
    // already answered, and confermato must be checked before anything is written.
    explicit Dialogo(const query::DatiUscita& d) : file(d.nomeTabella.toUpper() + QStringLiteral(".TXT"))
    {
        form = std::make_unique<TQIBEspForm>(d.finestra, file, separatore, d.ditta, fileImpostazioniSuite());
        execModal(*form);
    }
    // Both 1 and 8 confirm the export. They differ afterwards: 1 leads to the completion message
    // of the text and table kinds, 8 to opening the file in the spreadsheet program.
    bool confermato() const { return form->Scelta == 1 || form->Scelta == 8; }
};

// EsportazioneInCorso on the window while a long export runs (the text writer, a spreadsheet
// library), cleared however it ends.
class EsportazioneInCorso {
public:
    explicit EsportazioneInCorso(const query::DatiUscita& d) : m_cambiamenti(d)
    {
        m_cambiamenti.cambia([](query::StatoUscita& s) { s.EsportazioneInCorso = true; });
    }
    // An exception leaving a destructor would end the program, hence the catch around the change.
    ~EsportazioneInCorso()
    {
        try {
            m_cambiamenti.cambia([](query::StatoUscita& s) { s.EsportazioneInCorso = false; });
        } catch (...) {
            // The window keeps the flag; the export's own error is the one to report.
        }
    }
    // A copy would clear the flag at its own destruction while the export was still running.
    EsportazioneInCorso(const EsportazioneInCorso&) = delete;
    EsportazioneInCorso& operator=(const EsportazioneInCorso&) = delete;

private:
    CambiamentiUscita m_cambiamenti;
};

// The text writer of EsportaNuovo on a statement run afresh: the count, the rows, the progress.
// For the converter ("Excel L") the file is its source: the header always, the cells as it reads
// them. Returns the number of columns written; righe takes the number of rows.
int ScriviTestoNuovo(const query::DatiUscita& f, const TQIBEspForm& d, const QString& file, const QString& separatore,
                      bool perConvertitore, qint64& righeScritte)
{
    Query& r = *f.risultato;
    const ImpostazioniEsportazioneTesto dialogo = ImpostazioniTesto(d, separatore);
    // The converter's settings are derived from the dialog's, so the user's other choices still
    // enter them.
    const ImpostazioniEsportazioneTesto impostazioni = perConvertitore ? ImpostazioniPerConvertitore(dialogo) : dialogo;
    const bool memo = impostazioni.memoEstesi;
    const bool senzaIntestazioni = !perConvertitore && d.CheckSaltaIntestazioni->isChecked();
    // Shared by both row sources: they differ only in columns, total and the prossima callback
    // that fills the next row. The progress window lives as long as this call, so it also goes
    // away when the writing raises.
    const auto scrivi = [&](const std::vector<ColonnaEsportazione>& colonne, qint64 totale, auto&& prossima) {
        // The caller gets the total counted beforehand, not a tally of the rows as they are
        // written.
        righeScritte = totale;
        TAvanzamentoForm avanzamento(f.finestra);
        avanzamento.Mostra();
        ScriviTestoEsportazione(file, colonne, senzaIntestazioni, impostazioni, prossima,
                                [&](qint64 n) { avanzamento.Riga(n, totale); });
        // Hidden columns are left out of the count: five columns with one hidden give 4.
        return int(std::count_if(colonne.begin(), colonne.end(), [](const ColonnaEsportazione& c) { return c.visibile; }));
    };
    // The work table of the procedural columns: its own rows, which the server cannot give.
    if (RisultatoLocale(r)) {
        RigheRisultatoEsportazione righe(r, f.codiciColonna);
        return scrivi(righe.colonne(), righe.righe(), [&](std::vector<ValoreEsportazione>& v) { return righe.prossima(v, memo); });
    }
    if (!r.database)
        throw Error(QStringLiteral("Nessun risultato da esportare"));
    // The count and the export both run in the transaction the result already has open; without
    // one there is nothing to run them in, and the export stops with an error.
    Transaction* tr = r.activeTransaction();
    if (!tr)
        throw Error(QStringLiteral("Nessun risultato da esportare"));
    // Counting comes first because the progress window needs the total before the first row is
    // written.
    const qint64 totale = ContaRecordEsportazione(*r.database, tr, r.sql);
    SorgenteEsportazione sorgente(*r.database, *tr, r.sql, f.codiciColonna);
    return scrivi(sorgente.colonne(), totale, [&](std::vector<ValoreEsportazione>& v) { return sorgente.prossima(v, memo); });
}

// Accepts a bare file name only. A refusal is told in a warning box and returned as false, not
// raised, so the command ends there without falling back to the older writer.
bool NomeAccettato(const query::DatiUscita& f, const TQIBEspForm& d)
{
    const QString nome = d.EditNomeFile->text();
    if (NomeFileNellaCartella(nome))
        return true;
    messageBox(MessageKind::Warning,
               QStringLiteral("Nome del file non valido: \"%1\"\rIndicare solo il nome del file, senza cartelle.").arg(nome),
               Buttons::Ok, f.finestra);
    return false;
}

} // namespace

void EsportaNuovo(const query::DatiUscita& f)
{
    // 1.
    Dialogo dialogo(f);
    if (!dialogo.confermato())
        return;
    const TQIBEspForm& d = *dialogo.form;
    // 2.
    QString file = toNativeSeparators(dialogo.file);
    const QString& s = dialogo.separatore;
    const QString tipo = d.TipoExport;
    // For "IB" the edit box holds the name handed to the table copy, so the file name check does
    // not apply.
    if (tipo != QLatin1String("IB") && !NomeAccettato(f, d))
        return;
    // Stays true for plain text; the other kinds replace it with their own outcome, so a false
    // result prevents the opening in step 8.
    bool apri = true;
    // 3. The text writer.
    if (tipo == QLatin1String("Testo") || tipo == QLatin1String("ExcelL")) {
        // The text written for this kind is an intermediate source, which ConvertiCsvPlivacon
        // receives below with its column and row counts.
        if (tipo == QLatin1String("ExcelL"))
            file = CambiaEstensione(file, QStringLiteral(".csv"));
        // Lives to the end of this branch, so the flag also covers the conversion, not just the
        // writing of the text.
        EsportazioneInCorso inCorso(f);
        qint64 righe = 0;
        const int colonne = ScriviTestoNuovo(f, d, file, s, tipo == QLatin1String("ExcelL"), righe);
        if (tipo == QLatin1String("Testo") && d.Scelta == 1)
            showMessage(MessaggioTesto, f.finestra);
        // 7.
        if (tipo == QLatin1String("ExcelL"))
            apri = ConvertiCsvPlivacon(d, file, colonne, righe);
    } else if (tipo == QLatin1String("IB")) {
        // 4.
        apri = CreaCopiaTabellaExport(*f.risultato, f.finestra, QStringLiteral("IB"), d.EditNomeFile->text());
        if (apri && d.Scelta == 1)
            showMessage(QStringLiteral("EXPORT SU TABELLA IN FORMATO INTERBASE TERMINATO !!!"), f.finestra);
    } else if (tipo == QLatin1String("Excel") || tipo == QLatin1String("ExcelX")) {
        // 5., 6.
        EsportazioneInCorso inCorso(f);
        apri = EsportaFoglioHalvorin(f, d, tipo == QLatin1String("ExcelX"));
    }
    // 8.
    if (apri && d.Scelta == 8)
        ApriProgrammaFoglio(f, file);
}

void EsportaVecchio(const query::DatiUscita& f)
{
    Dialogo dialogo(f);
    if (!dialogo.confermato())
        return;
    const TQIBEspForm& d = *dialogo.form;
    // Only the text kind exists here; a confirmed dialog with another kind ends without writing.
    if (d.TipoExport != QLatin1String("Testo"))
        return;
    if (!NomeAccettato(f, d))
        return;
    Query& r = *f.risultato;
    // 2. The result as the grid shows it.
    std::vector<ColonnaEsportazione> colonne;
    // Kept parallel to colonne: campi[i] supplies the value of colonne[i], so both must be filled
    // in the same loop.
    std::vector<Field*> campi;
    for (int i = 0; i < r.fieldCount(); ++i) {
        colonne.push_back(ColonnaEsportazioneDi(*r.field(i), f.codiciColonna));
        campi.push_back(r.field(i));
    }
    const ImpostazioniEsportazioneTesto impostazioni = ImpostazioniTesto(d, dialogo.separatore);
    // 3., 4. From the first row, back to it when the writing ends.
    SuspendedViews viste(r, SuspendedViews::Place::First);
    if (r.active())
        r.first();
    // The dataset already stands on the first row, so the first call must not advance. With two
    // rows, call one gives the first, call two moves to the second, and call three reaches the end
    // and returns false.
    bool primo = true;
    ScriviTestoEsportazione(toNativeSeparators(dialogo.file), colonne, d.CheckSaltaIntestazioni->isChecked(),
                            impostazioni, [&](std::vector<ValoreEsportazione>& v) {
                                // A closed result gives no rows, so the writer is still called but
                                // receives only the columns.
                                if (!r.active())
                                    return false;
                                if (!primo)
                                    r.next();
                                primo = false;
                                if (r.eof()) {
                                    // A result whose reading broke is not written as if whole.
                                    raiseIfReadBroken(r);
                                    return false;
                                }
                                v.resize(campi.size());
                                for (size_t i = 0; i < campi.size(); ++i)
                                    v[i] = ValoreCella(*campi[i], campi[i]->value(), impostazioni.memoEstesi);
                                return true;
                            });
    if (d.Scelta == 1)
        showMessage(MessaggioTesto, f.finestra);
}

void ButtonEsportaClick(const query::DatiUscita& f)
{
    // The writer's failure is told before the older writer's dialog opens.
    if (guarded(f.finestra, [&] {
            // Errors are rethrown with the reason wrapped in the fallback notice, so the box shown
            // by guarded explains why a second dialog follows. A cancelled dialog raises nothing
            // and therefore ends the command.
            try {
                EsportaNuovo(f);
            } catch (const Error& e) {
                throw Error(MessaggioEsportazioneNonRiuscita(e.message()));
            } catch (const std::exception& e) {
                throw Error(MessaggioEsportazioneNonRiuscita(QString::fromLocal8Bit(e.what())));
            }
        }))
        return;
    // A failure of the older writer is reported by its own guard, and no further attempt follows.
    guarded(f.finestra, [&] { EsportaVecchio(f); });
}

void RegistraEsportaQuery()
{
    query::ComandiUscita::registraEsporta([](const query::DatiUscita& dati) { ButtonEsportaClick(dati); });
}

} // namespace lp
