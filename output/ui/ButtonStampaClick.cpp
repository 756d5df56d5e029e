#include "output/ui/ButtonStampaClick.h"

#include "output/engine/StampaCrystal.h"
#include "output/engine/StampaListLabel.h"
#include "output/report/GenTabSt.h"
#include "output/report/PianoStampa.h"
#include "output/report/ScritturaDefinizione.h"
#include "output/report/StampaDaDataSet.h"
#include "output/ui/FontQt.h"
#include "output/ui/StatoStampaQuery.h"
#include "output/ui/TTitStForm.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Paths.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TIBLQueryForm.h"
#include "platform/ImpostazioniSuite.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QLineEdit>

namespace lp {

namespace {

// The printed dataset D: the one-record view while it is shown, else the result.
DataSet& DataSetStampato(query::TIBLQueryForm& f)
{
    if (f.VistaRecord)
        return f.TabRecTmp;
    return f.TabRispTmp;
}

std::vector<ColonnaStampa> ColonneStampate(query::TIBLQueryForm& f)
{
    const auto& codici = f.Motore()->Motore.CodiciColonna;
    return ColonneStampaDi(DataSetStampato(f), std::vector<int>(codici.begin(), codici.end()));
}

// The advanced definition of the current result and options written to the path.
void ScriviDefinizioneAvanzata(query::TIBLQueryForm& f, const TTitStForm& dialogo, const QString& percorso)
{
    StatoStampaQuery& s = StatoStampaQuery::di(f);
    DatiReportLST dati;
    dati.colonne = ColonneStampate(f);
    OpzioniReportLST opzioni;
    opzioni.orizzontale = dialogo.Orizzontale();
    opzioni.numeraPagine = dialogo.CheckNumeraPagine->isChecked();
    opzioni.memoEstesi = dialogo.CheckStampaMemoEstesi->isChecked();
    opzioni.vistaRecord = f.VistaRecord;
    opzioni.font = FontConColoreRisolto(s.FontStampa);
    StatoReportQuery stato{f.ReportAggiornato, s.TipoStampaCorrente, s.CiSonoTotali};
    CreaFileLSTAvanzato(percorso, dati, opzioni, stato);
    f.ReportAggiornato = stato.ReportAggiornato;
    s.TipoStampaCorrente = stato.TipoStampaCorrente;
    s.CiSonoTotali = stato.CiSonoTotali;
}

void ScriviDefinizioneSemplice(query::TIBLQueryForm& f, const QString& percorso)
{
    StatoStampaQuery& s = StatoStampaQuery::di(f);
    StatoReportQuery stato{f.ReportAggiornato, s.TipoStampaCorrente, s.CiSonoTotali};
    CreaFileLSTStandard(percorso, FontConColoreRisolto(s.FontStampa), stato);
    f.ReportAggiornato = stato.ReportAggiornato;
    s.TipoStampaCorrente = stato.TipoStampaCorrente;
}

// What the report library reads of the window for the advanced print and the designer.
DatiStampaLST DatiListLabel(query::TIBLQueryForm& f, bool numeraPagine, const QString& titolo, const QString& note)
{
    StatoStampaQuery& s = StatoStampaQuery::di(f);
    DatiStampaLST dati;
    dati.dataSet = &DataSetStampato(f);
    dati.colonne = ColonneStampate(f);
    dati.vistaRecord = f.VistaRecord;
    dati.tipoStampaCorrente = s.TipoStampaCorrente;
    dati.ciSonoTotali = s.CiSonoTotali;
    dati.numeraPagine = numeraPagine;
    dati.titolo = titolo;
    dati.note = note;
    dati.directoryLavoro = f.DirectoryLavoro;
    return dati;
}

// The advanced print; the generated definition no longer matches afterwards.
void StampaConReportAvanzato(query::TIBLQueryForm& f, const QString& file)
{
    struct ReportDaRifare {
        query::TIBLQueryForm& f;
        ~ReportDaRifare() { f.ReportAggiornato = false; }
    } dopo{f};
    StatoStampaQuery& s = StatoStampaQuery::di(f);
    DatiStampaLST dati = DatiListLabel(f, s.NumeraPagine, s.Titolo, s.Note);
    ApriListLabel(&f)->StampaReportLstAvanzato(OpzioniAnteprima, file, dati);
    s.CiSonoTotali = dati.ciSonoTotali;
}

// The simple print over the listing's page and line tables.
void StampaConReportSemplice(query::TIBLQueryForm& f, const QString& file, TGenTabStForm& listino)
{
    ApriListLabel(&f)->StampaReportLSTStandard(OpzioniAnteprima, file, listino.TabTestatT(), listino.TabRigheT());
}

std::unique_ptr<TGenTabStForm> ListinoTesto(query::TIBLQueryForm& f, const TTitStForm& dialogo)
{
    StatoStampaQuery& s = StatoStampaQuery::di(f);
    DataSet& d = DataSetStampato(f);
    OpzioniListino opzioni;
    opzioni.titolo = s.Titolo;
    opzioni.note = s.Note;
    opzioni.memoEstesi = dialogo.MemoEstesi == QLatin1String("Si");
    opzioni.vistaRecord = f.VistaRecord;
    opzioni.lunghezzaMassimaDato = f.LunghezzaMassimaDato;
    ParametriListino parametri;
    parametri.directoryLavoro = f.DirectoryLavoro;
    parametri.ditta = f.Ditta;
    parametri.numeraPagine = s.NumeraPagine;
    parametri.fileImpostazioni = fileImpostazioniSuite();
    const std::vector<ColonnaStampa> colonne = ColonneStampate(f);
    ScorrimentoStampa scorrimento(d);
    return CreaListinoTesto(colonne, opzioni, scorrimento.sorgente(), parametri);
}

void Stampa(query::TIBLQueryForm& f)
{
    StatoStampaQuery& s = StatoStampaQuery::di(f);
    // 1. The program directory.
    f.DirectoryBin = DirectoryProgrammaStampa(f.DirectoryBin, currentDirectory());
    const QString p = f.DirectoryBin;
    // 2., 3.
    f.LunghezzaMassimaDato = LimitaLunghezzaMassimaDato(f.LunghezzaMassimaDato);
    s.Titolo = TitoloStampa(f.Ditta, f.NomeTabella, QDate::currentDate());
    s.Note.clear();
    s.NumeraPagine = true;
    // 4. The dialog with the window's handlers.
    TTitStForm dialogo(&f, s.Titolo, s.NumeraPagine, f.Ditta, s.Note, fileImpostazioniSuite());
    dialogo.OnButtonEditReport = [&f, &dialogo] { guarded(&dialogo, [&] { ButtonEditReportClick(f, dialogo); }); };
    dialogo.OnEditMemoEstesi = [&f] { EditMemoEstesiClick(f); };
    dialogo.OnButtonFontStampa = [&f, &dialogo] { guarded(&dialogo, [&] { ButtonFontStampaClick(f, dialogo); }); };
    dialogo.OnCambiamentoOpzioni = [&f] { CambiamentoOpzioni(f); };
    dialogo.InitialDirOpenDialog1 = CartellaReport(p);
    // 5. The result grid's font, when the user chose one, is the print font's default.
    if (f.FontDialog1.family() != query::TIBLQueryForm::FontSentinella()) {
        dialogo.FontDialogo = FontStampaDi(f.FontDialog1);
        if (dialogo.Tipo() == StampaAvanzata)
            dialogo.FontDialog1 = dialogo.FontDialogo;
    }
    s.FontStampa = dialogo.FontDialog1;
    // 6.
    execModal(dialogo);
    s.FontStampa = dialogo.FontDialog1;
    // 7.
    const int tipo = dialogo.Tipo();
    if (tipo != s.TipoStampaCorrente) {
        s.TipoStampaCorrente = tipo;
        f.ReportAggiornato = false;
    }
    s.NumeraPagine = dialogo.CheckNumeraPagine->isChecked();
    s.MemoEstesi = dialogo.CheckStampaMemoEstesi->isChecked();
    if (dialogo.Scelta != 1)
        return;
    const QString nome = dialogo.NomeReport;
    // 8. The simple kinds over the text listing.
    if (tipo == StampaSemplice || tipo == StampaCrystal) {
        std::unique_ptr<TGenTabStForm> listino = ListinoTesto(f, dialogo);
        if (tipo == StampaSemplice) {
            if (nome.isEmpty()) {
                ScriviDefinizioneSemplice(f, KBXTempDaStampare(p));
                StampaConReportSemplice(f, KBXTempDaStampare(p), *listino);
            } else {
                StampaConReportSemplice(f, ReportLSTNominato(p, nome), *listino);
            }
        } else {
            // The engine reads the tables itself: the builder lets them go, and still deletes
            // its substitutes when it is freed.
            const QString pagine = listino->TabTestatT().filePath();
            const QString righe = listino->TabRigheT().filePath();
            listino->TabTestatT().close();
            listino->TabRigheT().close();
            StampaListinoCrystal(ModelloCrystal(p, nome), pagine, righe, &f);
        }
        return;
    }
    // 9. The advanced kind.
    if (tipo != StampaAvanzata)
        return;
    if (!nome.isEmpty()) {
        const QString file = ReportLSTNominato(p, nome);
        if (fileExists(PercorsoSenzaMaiuscole(file))) {
            StampaConReportAvanzato(f, file);
            return;
        }
        if (messageBox(MessageKind::Information, QStringLiteral("Report di tipo LST non trovato. Stampo con tracciati standard?"),
                       Buttons::YesNo, &f)
            != Answer::Yes)
            return;
        ScriviDefinizioneAvanzata(f, dialogo, KBXTempDaGenerare(p));
        StampaConReportAvanzato(f, KBXTempDaStampare(p));
        return;
    }
    if (!f.ReportAggiornato)
        ScriviDefinizioneAvanzata(f, dialogo, KBXTempDaGenerare(p));
    StampaConReportAvanzato(f, KBXTempDaStampare(p));
}

} // namespace

void ButtonStampaClick(query::TIBLQueryForm& finestra)
{
    guarded(&finestra, [&] { Stampa(finestra); });
}

void ButtonEditReportClick(query::TIBLQueryForm& f, TTitStForm& dialogo)
{
    StatoStampaQuery& s = StatoStampaQuery::di(f);
    const QString p = f.DirectoryBin;
    const QString nome = dialogo.EditNomeReport->text();
    QString file;
    if (!nome.isEmpty()) {
        // The name as typed; without an extension it is the named report that printing opens
        // (name + ".lst"), so that the designer edits the file that is printed.
        file = p + QStringLiteral("Report\\") + nome;
        if (QFileInfo(nome).suffix().isEmpty())
            file = ReportLSTNominato(p, nome);
    } else {
        if (s.TipoStampaCorrente != 0)
            f.ReportAggiornato = false;
        file = KBXTempDaStampare(p);
        if (!f.ReportAggiornato)
            ScriviDefinizioneAvanzata(f, dialogo, file);
    }
    DatiStampaLST dati = DatiListLabel(f, dialogo.CheckNumeraPagine->isChecked(), dialogo.EditTitolo->text(),
                                       dialogo.EditNoteDefault->text());
    ApriListLabel(&dialogo)->ApriDesigner(file, dati);
}

void EditMemoEstesiClick(query::TIBLQueryForm& f) { f.ReportAggiornato = false; }

void ButtonFontStampaClick(query::TIBLQueryForm& f, TTitStForm& dialogo)
{
    if (dialogo.EseguiFontDialog1())
        f.ReportAggiornato = false;
}

void CambiamentoOpzioni(query::TIBLQueryForm& f) { f.ReportAggiornato = false; }

void RegistraStampaQuery()
{
    query::TIBLQueryForm::registraComandoStampa([](query::TIBLQueryForm& f) { ButtonStampaClick(f); });
    query::TIBLQueryForm::registraApriMotoreStampa([] { ApriMotoreCrystal(); });
}

} // namespace lp
