#include "output/ui/ButtonEsportaClick.h"

#include "output/engine/FileTestoEsportazione.h"
#include "output/engine/SorgenteEsportazione.h"
#include "output/model/IstruzioniEsportazione.h"
#include "output/model/RigheTestoEsportazione.h"
#include "output/model/SceltaEsportazione.h"
#include "output/report/ColonnaStampa.h"
#include "output/ui/CreaCopiaTabellaExport.h"
#include "output/ui/EsportaFogliQuery.h"
#include "output/ui/TAvanzamentoForm.h"
#include "output/ui/TQIBEspForm.h"
#include "grid/RadioGroup.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TIBLQueryForm.h"
#include "platform/ImpostazioniSuite.h"

#include <QCheckBox>
#include <QLineEdit>

namespace lp {

namespace {

const QString MessaggioTesto = QStringLiteral("EXPORT SU FILE TERMINATO !!!");

std::vector<int> Codici(query::TIBLQueryForm& f)
{
    const auto& c = f.Motore()->Motore.CodiciColonna;
    return std::vector<int>(c.begin(), c.end());
}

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

    explicit Dialogo(query::TIBLQueryForm& f) : file(f.NomeTabella.toUpper() + QStringLiteral(".TXT"))
    {
        form = std::make_unique<TQIBEspForm>(&f, file, separatore, f.Ditta, fileImpostazioniSuite());
        execModal(*form);
    }
    bool confermato() const { return form->Scelta == 1 || form->Scelta == 8; }
};

// EsportazioneInCorso while the text writer runs, cleared however it ends.
struct EsportazioneInCorso {
    query::TIBLQueryForm& f;
    explicit EsportazioneInCorso(query::TIBLQueryForm& finestra) : f(finestra) { f.EsportazioneInCorso = true; }
    ~EsportazioneInCorso() { f.EsportazioneInCorso = false; }
};

// The text writer of EsportaNuovo on a statement run afresh: the count, the rows, the progress.
void ScriviTestoNuovo(query::TIBLQueryForm& f, const TQIBEspForm& d, const QString& file, const QString& separatore)
{
    Query& r = f.TabRispTmp;
    if (!r.database)
        throw Error(QStringLiteral("Nessun risultato da esportare"));
    Transaction* tr = r.activeTransaction();
    if (!tr)
        throw Error(QStringLiteral("Nessun risultato da esportare"));
    qint64 totale = 0;
    {
        SqlStatement conteggio(r.database, tr);
        conteggio.sql = IstruzioneConteggioEsportazione(r.sql);
        conteggio.execQuery();
        totale = conteggio.value(QStringLiteral("TOT")).toLongLong();
        conteggio.close();
    }
    SorgenteEsportazione sorgente(*r.database, *tr, r.sql, Codici(f));
    TAvanzamentoForm avanzamento(&f);
    avanzamento.Mostra();
    const ImpostazioniEsportazioneTesto impostazioni = ImpostazioniTesto(d, separatore);
    const bool memo = impostazioni.memoEstesi;
    ScriviTestoEsportazione(
        file, sorgente.colonne(), d.CheckSaltaIntestazioni->isChecked(), impostazioni,
        [&](std::vector<ValoreEsportazione>& v) { return sorgente.prossima(v, memo); },
        [&](qint64 n) { avanzamento.Riga(n, totale); });
}

bool NomeAccettato(query::TIBLQueryForm& f, const TQIBEspForm& d)
{
    const QString nome = d.EditNomeFile->text();
    if (NomeFileNellaCartella(nome))
        return true;
    messageBox(MessageKind::Warning,
               QStringLiteral("Nome del file non valido: \"%1\"\rIndicare solo il nome del file, senza cartelle.").arg(nome),
               Buttons::Ok, &f);
    return false;
}

} // namespace

void EsportaNuovo(query::TIBLQueryForm& f)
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
    if (tipo != QLatin1String("IB") && !NomeAccettato(f, d))
        return;
    bool apri = true;
    // 3. The text writer.
    if (tipo == QLatin1String("Testo") || tipo == QLatin1String("ExcelL")) {
        if (tipo == QLatin1String("ExcelL"))
            file = CambiaEstensione(file, QStringLiteral(".csv"));
        {
            EsportazioneInCorso inCorso(f);
            ScriviTestoNuovo(f, d, file, s);
            if (tipo == QLatin1String("Testo") && d.Scelta == 1)
                showMessage(MessaggioTesto, &f);
        }
        // 7.
        if (tipo == QLatin1String("ExcelL"))
            apri = ConvertiCsvPlivacon(d, file);
    } else if (tipo == QLatin1String("IB")) {
        // 4.
        apri = CreaCopiaTabellaExport(f, QStringLiteral("IB"), d.EditNomeFile->text());
        if (apri && d.Scelta == 1)
            showMessage(QStringLiteral("EXPORT SU TABELLA IN FORMATO INTERBASE TERMINATO !!!"), &f);
    } else if (tipo == QLatin1String("Excel") || tipo == QLatin1String("ExcelX")) {
        // 5., 6.
        apri = EsportaFoglioHalvorin(f, d, tipo == QLatin1String("ExcelX"));
    }
    // 8.
    if (apri && d.Scelta == 8)
        ApriProgrammaFoglio(f, file);
}

void EsportaVecchio(query::TIBLQueryForm& f)
{
    Dialogo dialogo(f);
    if (!dialogo.confermato())
        return;
    const TQIBEspForm& d = *dialogo.form;
    if (d.TipoExport != QLatin1String("Testo"))
        return;
    if (!NomeAccettato(f, d))
        return;
    Query& r = f.TabRispTmp;
    // 2. The result as the grid shows it.
    const std::vector<int> codici = Codici(f);
    std::vector<ColonnaEsportazione> colonne;
    std::vector<Field*> campi;
    for (int i = 0; i < r.fieldCount(); ++i) {
        Field* c = r.field(i);
        ColonnaEsportazione col;
        col.nome = c->fieldName();
        col.tipo = c->kind();
        col.larghezza = larghezzaEsportazione(c->displayWidth(), c->displayLabel());
        col.visibile = c->visible();
        col.raggruppamento = size_t(c->fieldNo()) < codici.size() ? TipoRaggruppamento(codici[size_t(c->fieldNo())]) : 0;
        colonne.push_back(col);
        campi.push_back(c);
    }
    const ImpostazioniEsportazioneTesto impostazioni = ImpostazioniTesto(d, dialogo.separatore);
    // 3., 4.
    r.disableControls();
    struct Ripristino {
        Query& r;
        ~Ripristino()
        {
            try {
                if (r.active())
                    r.first();
            } catch (...) {
            }
            r.enableControls();
        }
    } ripristino{r};
    if (r.active())
        r.first();
    bool primo = true;
    ScriviTestoEsportazione(toNativeSeparators(dialogo.file), colonne, d.CheckSaltaIntestazioni->isChecked(),
                            impostazioni, [&](std::vector<ValoreEsportazione>& v) {
                                if (!r.active())
                                    return false;
                                if (!primo)
                                    r.next();
                                primo = false;
                                if (r.eof())
                                    return false;
                                v.resize(campi.size());
                                for (size_t i = 0; i < campi.size(); ++i)
                                    v[i] = ValoreCella(*campi[i], campi[i]->value(), impostazioni.memoEstesi);
                                return true;
                            });
    if (d.Scelta == 1)
        showMessage(MessaggioTesto, &f);
}

void ButtonEsportaClick(query::TIBLQueryForm& f)
{
    try {
        EsportaNuovo(f);
        return;
    } catch (...) {
    }
    guarded(&f, [&] { EsportaVecchio(f); });
}

void RegistraEsportaQuery()
{
    query::TIBLQueryForm::registraComandoEsporta([](query::TIBLQueryForm& f) { ButtonEsportaClick(f); });
}

} // namespace lp
