/*
 * Runs one print of the query window's result, from the dialog to the print engine. Stampa resets
 * the title and notes, shows the dialog modally, stores what the user chose and then branches on
 * the kind: a text listing for the simple and Crystal kinds, a definition file for the advanced
 * one. The dialog's handlers and the print steps share one CambiamentiUscita, so each sees what
 * the others changed. Its ReportAggiornato flag decides whether the temporary advanced definition
 * is reused or written again, so a change of font, memo, options or kind has to clear it.
 */
#include "output/ui/ButtonStampaClick.h"

#include "output/engine/StampaCrystal.h"
#include "output/engine/StampaListLabel.h"
#include "output/report/GenTabSt.h"
#include "output/report/PianoStampa.h"
#include "output/report/ScritturaDefinizione.h"
#include "output/report/StampaDaDataSet.h"
#include "output/ui/CambiamentiUscita.h"
#include "output/ui/FontQt.h"
#include "output/ui/TTitStForm.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Paths.h"
#include "query/engine/ComandiUscita.h"
#include "query/engine/DatiUscita.h"
#include "platform/ImpostazioniSuite.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QLineEdit>
#include <QWidget>

namespace lp {

namespace {

void ReportNonAggiornato(query::StatoUscita& s) { s.Stampa.Report.ReportAggiornato = false; }

std::vector<ColonnaStampa> ColonneStampate(const query::DatiUscita& d)
{
    return ColonneStampaDi(d.DataSetStampato(), d.codiciColonna);
}

// The advanced definition of the current result and options written to the path.
void ScriviDefinizioneAvanzata(const query::DatiUscita& d, CambiamentiUscita& c, const TTitStForm& dialogo,
                               const QString& percorso)
{
    DatiReportLST dati;
    dati.colonne = ColonneStampate(d);
    OpzioniReportLST opzioni;
    // Orientation, numbering and memos come from the dialog's controls, not from the state: the
    // designer button can call this while the dialog is open, before Stampa has copied them.
    opzioni.orizzontale = dialogo.Orizzontale();
    opzioni.numeraPagine = dialogo.CheckNumeraPagine->isChecked();
    opzioni.memoEstesi = dialogo.CheckStampaMemoEstesi->isChecked();
    opzioni.vistaRecord = d.vistaRecord;
    opzioni.font = FontConColoreRisolto(c.valori().Stampa.FontStampa);
    // The writer is given the Report state, so it runs inside cambia and what it changes there
    // reaches the window at once.
    c.cambia([&](query::StatoUscita& s) { CreaFileLSTAvanzato(percorso, dati, opzioni, s.Stampa.Report); });
}

void ScriviDefinizioneSemplice(CambiamentiUscita& c, const QString& percorso)
{
    const FontStampa font = FontConColoreRisolto(c.valori().Stampa.FontStampa);
    c.cambia([&](query::StatoUscita& s) { CreaFileLSTStandard(percorso, font, s.Stampa.Report); });
}

// What the report library reads of the window for the advanced print and the designer.
DatiStampaLST DatiListLabel(const query::DatiUscita& d, const CambiamentiUscita& c, bool numeraPagine,
                            const QString& titolo, const QString& note)
{
    DatiStampaLST dati;
    // Only the address is kept, so the data set of d must outlive the returned value.
    dati.dataSet = &d.DataSetStampato();
    dati.colonne = ColonneStampate(d);
    dati.vistaRecord = d.vistaRecord;
    dati.tipoStampaCorrente = c.valori().Stampa.Report.TipoStampaCorrente;
    dati.ciSonoTotali = c.valori().Stampa.Report.CiSonoTotali;
    dati.numeraPagine = numeraPagine;
    dati.titolo = titolo;
    dati.note = note;
    dati.directoryLavoro = d.directoryLavoro;
    return dati;
}

// The advanced print; the generated definition no longer matches afterwards.
void StampaConReportAvanzato(const query::DatiUscita& d, CambiamentiUscita& c, const QString& file)
{
    // A destructor clears the flag so that it happens on both ways out, after a finished print and
    // while an exception is unwinding. Letting a second exception leave it during unwinding would
    // end the program, hence the catch.
    struct ReportDaRifare {
        CambiamentiUscita& c;
        ~ReportDaRifare()
        {
            try {
                c.cambia(ReportNonAggiornato);
            } catch (...) {
                // The window keeps what it had; the print's own error is the one to report.
            }
        }
    } dopo{c};
    const query::StatoStampa& s = c.valori().Stampa;
    DatiStampaLST dati = DatiListLabel(d, c, s.NumeraPagine, s.Titolo, s.Note);
    ApriListLabel(d.finestra)->StampaReportLstAvanzato(OpzioniAnteprima, file, dati);
    // The print may change ciSonoTotali in dati, so it is copied back afterwards. When the print
    // raises, this line is skipped and the earlier value stays.
    c.cambia([&](query::StatoUscita& stato) { stato.Stampa.Report.CiSonoTotali = dati.ciSonoTotali; });
}

// The simple print over the listing's page and line tables.
void StampaConReportSemplice(const query::DatiUscita& d, const QString& file, TGenTabStForm& listino)
{
    ApriListLabel(d.finestra)->StampaReportLSTStandard(OpzioniAnteprima, file, listino.TabTestatT(), listino.TabRigheT());
}

// Builds the listing from the state as Stampa left it after the dialog, so it must be called after
// that update. The row source lives in a local that ends with this function; the returned listing
// must not read from it later.
std::unique_ptr<TGenTabStForm> ListinoTesto(const query::DatiUscita& d, const CambiamentiUscita& c,
                                            const TTitStForm& dialogo)
{
    const query::StatoUscita& s = c.valori();
    OpzioniListino opzioni;
    opzioni.titolo = s.Stampa.Titolo;
    opzioni.note = s.Stampa.Note;
    // The comparison is exact: a text other than "Si" leaves the extended memos off.
    opzioni.memoEstesi = dialogo.MemoEstesi == QLatin1String("Si");
    opzioni.vistaRecord = d.vistaRecord;
    opzioni.lunghezzaMassimaDato = s.LunghezzaMassimaDato;
    ParametriListino parametri;
    parametri.directoryLavoro = d.directoryLavoro;
    parametri.ditta = d.ditta;
    parametri.numeraPagine = s.Stampa.NumeraPagine;
    parametri.fileImpostazioni = fileImpostazioniSuite();
    const std::vector<ColonnaStampa> colonne = ColonneStampate(d);
    ScorrimentoStampa scorrimento(d.DataSetStampato());
    return CreaListinoTesto(colonne, opzioni, scorrimento.sorgente(), parametri);
}

void Stampa(const query::DatiUscita& d, CambiamentiUscita& c)
{
    // 1. The program directory. 2., 3.
    c.cambia([&](query::StatoUscita& s) {
        // The directory is settled first because p, read from the state just below, is the base of
        // the report paths in this command. Title, notes and numbering start afresh at each print,
        // so those of the previous one do not carry over.
        s.DirectoryBin = DirectoryProgrammaStampa(s.DirectoryBin, currentDirectory());
        s.LunghezzaMassimaDato = LimitaLunghezzaMassimaDato(s.LunghezzaMassimaDato);
        s.Stampa.Titolo = TitoloStampa(d.ditta, d.nomeTabella, QDate::currentDate());
        s.Stampa.Note.clear();
        s.Stampa.NumeraPagine = true;
    });
    const QString p = c.valori().DirectoryBin;
    // 4. The dialog with the window's handlers; it fills the title, notes and numbering on OK.
    QString titolo = c.valori().Stampa.Titolo;
    QString note = c.valori().Stampa.Note;
    bool numeraPagine = c.valori().Stampa.NumeraPagine;
    TTitStForm dialogo(d.finestra, titolo, numeraPagine, d.ditta, note, fileImpostazioniSuite());
    // The handlers hold references to c and to the dialog itself; this works because the dialog is
    // a local shown modally and cannot outlive them. The two that write files or open other
    // windows have their own guard, which keeps an error inside the handler and the dialog open.
    dialogo.OnButtonEditReport = [&] { guarded(&dialogo, [&] { ButtonEditReportClick(d, c, dialogo); }); };
    dialogo.OnEditMemoEstesi = [&c] { EditMemoEstesiClick(c); };
    dialogo.OnButtonFontStampa = [&] { guarded(&dialogo, [&] { ButtonFontStampaClick(c, dialogo); }); };
    dialogo.OnCambiamentoOpzioni = [&c] { CambiamentoOpzioni(c); };
    dialogo.InitialDirOpenDialog1 = CartellaReport(p);
    // 5. The result grid's font, when the user chose one, is the print font's default.
    if (d.fontGriglia) {
        dialogo.FontDialogo = FontStampaDi(*d.fontGriglia);
        if (dialogo.Tipo() == StampaAvanzata)
            dialogo.FontDialog1 = dialogo.FontDialogo;
    }
    // The state needs the dialog's starting font before the dialog opens, because the designer
    // button may generate a definition, and that reads the font from the state.
    c.cambia([&](query::StatoUscita& s) { s.Stampa.FontStampa = dialogo.FontDialog1; });
    // 6.
    execModal(dialogo);
    // 7.
    const int tipo = dialogo.Tipo();
    c.cambia([&](query::StatoUscita& s) {
        s.Stampa.FontStampa = dialogo.FontDialog1;
        s.Stampa.Titolo = titolo;
        s.Stampa.Note = note;
        // A definition made for another kind cannot serve this one. Going from kind 1 to kind 0,
        // for example, clears the flag, and the advanced branch below then generates a new file.
        if (tipo != s.Stampa.Report.TipoStampaCorrente) {
            s.Stampa.Report.TipoStampaCorrente = tipo;
            s.Stampa.Report.ReportAggiornato = false;
        }
        s.Stampa.NumeraPagine = dialogo.CheckNumeraPagine->isChecked();
        s.Stampa.MemoEstesi = dialogo.CheckStampaMemoEstesi->isChecked();
    });
    // The choices above are stored before this test, so font, kind and checkboxes are kept even
    // when the user leaves without printing.
    if (dialogo.Scelta != 1)
        return;
    const QString nome = dialogo.NomeReport;
    // 8. The simple kinds over the text listing.
    if (tipo == StampaSemplice || tipo == StampaCrystal) {
        std::unique_ptr<TGenTabStForm> listino = ListinoTesto(d, c, dialogo);
        if (tipo == StampaSemplice) {
            if (nome.isEmpty()) {
                ScriviDefinizioneSemplice(c, KBXTempDaStampare(p));
                StampaConReportSemplice(d, KBXTempDaStampare(p), *listino);
            } else {
                StampaConReportSemplice(d, ReportLSTNominato(p, nome), *listino);
            }
        } else {
            // The engine reads the tables itself: the builder lets them go, and still deletes
            // its substitutes when it is freed.
            const QString pagine = listino->TabTestatT().filePath();
            const QString righe = listino->TabRigheT().filePath();
            // Both paths were copied while the tables were open. The listing itself stays in scope
            // until the Crystal call returns, because freeing it deletes the substitutes.
            listino->TabTestatT().close();
            listino->TabRigheT().close();
            StampaListinoCrystal(ModelloCrystal(p, nome), pagine, righe, d.finestra);
        }
        return;
    }
    // 9. The advanced kind.
    if (tipo != StampaAvanzata)
        return;
    if (!nome.isEmpty()) {
        const QString file = ReportLSTNominato(p, nome);
        if (fileExists(PercorsoSenzaMaiuscole(file))) {
            StampaConReportAvanzato(d, c, file);
            return;
        }
        if (messageBox(MessageKind::Information, QStringLiteral("Report di tipo LST non trovato. Stampo con tracciati standard?"),
                       Buttons::YesNo, d.finestra)
            != Answer::Yes)
            return;
        // The user accepted the standard layout in place of the missing report, so the definition
        // is generated here whatever the flag says.
        ScriviDefinizioneAvanzata(d, c, dialogo, KBXTempDaGenerare(p));
        StampaConReportAvanzato(d, c, KBXTempDaStampare(p));
        return;
    }
    // With the flag still set, the temporary definition is printed as it stands, which preserves a
    // layout edited through ButtonEditReportClick.
    if (!c.valori().Stampa.Report.ReportAggiornato)
        ScriviDefinizioneAvanzata(d, c, dialogo, KBXTempDaGenerare(p));
    StampaConReportAvanzato(d, c, KBXTempDaStampare(p));
}

} // namespace

void ButtonStampaClick(const query::DatiUscita& dati)
{
    // The copy of the state lives for this one command. If an error stops it halfway, the changes
    // already handed to the window remain there.
    guarded(dati.finestra, [&] {
        CambiamentiUscita cambiamenti(dati);
        Stampa(dati, cambiamenti);
    });
}

void ButtonEditReportClick(const query::DatiUscita& d, CambiamentiUscita& c, TTitStForm& dialogo)
{
    const QString p = c.valori().DirectoryBin;
    const QString nome = dialogo.EditNomeReport->text();
    QString file;
    if (!nome.isEmpty()) {
        // The name as typed; without an extension it is the named report that printing opens
        // (name + ".lst"), so that the designer edits the file that is printed.
        file = p + QStringLiteral("Report\\") + nome;
        // For example "offerte" has no suffix and goes through ReportLSTNominato, while
        // "offerte.lst" is taken as typed under the Report folder.
        if (QFileInfo(nome).suffix().isEmpty())
            file = ReportLSTNominato(p, nome);
    } else {
        // The simple print writes its definition to this same temporary file. A last kind other
        // than 0 may therefore have left a simple definition there, which must be replaced before
        // the designer opens it.
        if (c.valori().Stampa.Report.TipoStampaCorrente != 0)
            c.cambia(ReportNonAggiornato);
        file = KBXTempDaStampare(p);
        if (!c.valori().Stampa.Report.ReportAggiornato)
            ScriviDefinizioneAvanzata(d, c, dialogo, file);
    }
    // Title, notes and numbering are read from the controls, since the dialog has not been
    // confirmed yet and the state still holds the earlier values.
    DatiStampaLST dati = DatiListLabel(d, c, dialogo.CheckNumeraPagine->isChecked(), dialogo.EditTitolo->text(),
                                       dialogo.EditNoteDefault->text());
    ApriListLabel(&dialogo)->ApriDesigner(file, dati);
}

void EditMemoEstesiClick(CambiamentiUscita& c) { c.cambia(ReportNonAggiornato); }

void ButtonFontStampaClick(CambiamentiUscita& c, TTitStForm& dialogo)
{
    // A font dialog that returns false leaves the definition valid. The chosen font stays in the
    // dialog until Stampa copies it into the state.
    if (dialogo.EseguiFontDialog1())
        c.cambia(ReportNonAggiornato);
}

void CambiamentoOpzioni(CambiamentiUscita& c) { c.cambia(ReportNonAggiornato); }

void RegistraStampaQuery()
{
    // Both lambdas capture nothing, so they stay valid however long the registry keeps them.
    query::ComandiUscita::registraStampa([](const query::DatiUscita& dati) { ButtonStampaClick(dati); });
    query::ComandiUscita::registraApriMotoreStampa([] { ApriMotoreCrystal(); });
}

} // namespace lp
