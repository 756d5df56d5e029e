// The search of the grid: F5 on the current column with its dialog, the search as the user types
// (the list's SQL rewritten for a query, a record filter for a table or an in-memory table), the
// search in all fields, and F6.

#include "grid/KBXGrid.h"

#include "controls/TEditData.h"
#include "grid/ComandoGriglia.h"
#include "grid/KBXGridTesti.h"
#include "grid/RadioGroup.h"
#include "grid/TRKBXGridForm.h"
#include "platform/CodePage.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/CreaComandiAggiornamento.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <memory>

using kbx::ClasseCampo;

namespace {

// A date typed in a search box as the statements write it: mm/dd/yyyy.
QString dataDellaRicerca(const QString& testo)
{
    const auto data = lp::strToDate(testo);
    if (!data)
        throw kbx::ErroreConversione(kbx::messaggioDataNonValida(testo));
    return lp::dateSqlLiteral(*data).mid(1, 10);
}

} // namespace

void TKBXGrid::InizioRicerca()
{
    if (OnInizioRicerca)
        OnInizioRicerca(*this);
}

void TKBXGrid::FineRicerca()
{
    if (OnFineRicerca)
        OnFineRicerca(*this);
}

// --- F5 ----------------------------------------------------------------------------------------

void TKBXGrid::RicercaSuCampoCorrente()
{
    lp::Field* campo = selectedField();
    if (!campo)   // a closed list has no column to search on
        return;
    InizioRicerca();
    if (TipoTabella == 0 && !TabellaPiccola && !AbilitaRicF5Sempre &&
        !kbx::inLista(CampiIndicizzati, campo->fieldName())) {
        lp::messageBox(lp::MessageKind::Information, kbx::kCampoNonIndicizzato, lp::Buttons::Ok, this);
        FineRicerca();
        return;
    }
    try {
        if (TipoTabella == 0)
            SalvaAspettoGriglia();
        ApriFormRicerca(*campo, column(selectedIndex()).title());
    } catch (...) {
        // The host hears the end of the search also when the dialog memory could not be read or
        // written: otherwise it would go on believing a search is in progress.
        TimerRicerca->stop();
        FineRicerca();
        throw;
    }
    FineRicerca();
    if (TipoTabella == 0) {
        CampoRicerca.clear();
        CaricaAspettoGriglia();
    }
}

void TKBXGrid::ApriFormRicerca(lp::Field& campo, const QString& titolo)
{
    CampoRicerca = campo.fieldName().toUpper();
    EspressioneRicerca = EspressioneDi(CampoRicerca, campo.origin);
    m_classeRicerca = kbx::classeDi(campo.kind());
    m_ricercaDataOra = campo.kind() == lp::FieldKind::DateTime;

    auto form = std::make_unique<TRKBXGridForm>(this);
    FormRicerca = form.get();
    if (TipoTabella == 0)
        form->EditGenerica->setEnabled(true);
    CaricaMemoriaRicerca(*form);
    if (TipoTabella == 0) {
        switch (m_classeRicerca) {
        case ClasseCampo::Numero: form->ImpostaPerNumero(); break;
        case ClasseCampo::Data: form->ImpostaPerData(); break;
        case ClasseCampo::Blob: form->ImpostaPerBlob(); break;
        case ClasseCampo::Testo: break;
        }
    }
    form->setFont(font());
    form->setWindowTitle(QStringLiteral("Ricerca su ") + titolo);
    CollegaFormRicerca(*form);

    lp::execModal(*form);
    TimerRicerca->stop();   // a search still waiting for its second never runs

    SalvaMemoriaRicerca(*form);
    UltimaStringaRicerca = form->EditStringa->text();
    UltimoUpper = form->EditUpper->isChecked();
    UltimoTipoRicerca = form->EditTipoRicerca->ItemIndex();
}

void TKBXGrid::CollegaFormRicerca(TRKBXGridForm& form)
{
    TRKBXGridForm* f = &form;
    auto avvia = [this, f] { kbx::comando(f, [this] { AvviaRicerca(); }); };
    connect(f, &TRKBXGridForm::CambioStringa, f, avvia);
    connect(f->ButtonAggRete, &QPushButton::clicked, f, avvia);
    connect(f, &TRKBXGridForm::Invio, f, [this, f] { TastoInvio(*f); });
    connect(f, &TRKBXGridForm::Esc, f, [this, f] { TastoEsc(*f); });
    connect(f->ButtonEsegui, &QPushButton::clicked, f, [this, f] { kbx::comando(f, [this] { RicercaGenerica(); }); });
    connect(f->EditGenerica, &QCheckBox::toggled, f, &TRKBXGridForm::ImpostaGenerica);
    connect(f, &QDialog::finished, TimerRicerca, &QTimer::stop);
}

// --- the dialog memory, in the window position table --------------------------------------------

QStringList TKBXGrid::RigheMemoriaRicerca() const
{
    return QStringList{QStringLiteral("SELECT * FROM ") + kbx::traVirgolette(TabellaPosizioneFinestre)} + RigheChiave();
}

void TKBXGrid::CaricaMemoriaRicerca(TRKBXGridForm& form)
{
    bool trovata = false;
    if (lp::Database* db = DatabaseSettaggi()) {
        lp::Transaction tr(db);
        lp::Query riga;
        riga.database = db;
        riga.transaction = &tr;
        riga.sql = RigheMemoriaRicerca();
        riga.open();
        if (!riga.eof()) {
            trovata = true;
            form.move(riga.fieldByName(QStringLiteral("PosX"))->asInteger(),
                      riga.fieldByName(QStringLiteral("PosY"))->asInteger());
            form.EditTipoRicerca->setItemIndex(riga.fieldByName(QStringLiteral("Info3"))->asInteger());
            form.EditUpper->setChecked(riga.fieldByName(QStringLiteral("Info4"))->asInteger() == 1);
            form.EditOrdinamento->setItemIndex(riga.fieldByName(QStringLiteral("Info1"))->asInteger());
        }
        riga.close();
        if (tr.inTransaction())
            tr.commit();
    }
    if (!trovata) {
        QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen();
        if (schermo) {
            const QRect area = schermo->geometry();
            form.move(area.x() + (area.width() - form.width()) / 2, area.y() + (area.height() - form.height()) / 2);
        }
    }
}

void TKBXGrid::SalvaMemoriaRicerca(TRKBXGridForm& form)
{
    lp::Database* db = DatabaseSettaggi();
    if (!db)
        return;
    const int tipo = form.EditTipoRicerca->ItemIndex();
    const int ordinamento = form.EditOrdinamento->ItemIndex();
    const int upper = form.EditUpper->isChecked() ? 1 : 0;
    lp::Transaction tr(db);
    lp::UpdateSql aggiornamento;
    lp::Query riga;
    riga.database = db;
    riga.transaction = &tr;
    riga.sql = RigheMemoriaRicerca();
    riga.open();
    auto intero = [&riga](const char* nome) { return riga.fieldByName(QString::fromLatin1(nome))->asInteger(); };
    const bool cambiata = riga.eof() || intero("PosX") != form.x() || intero("PosY") != form.y() ||
                          intero("Info3") != tipo || intero("Info1") != ordinamento || intero("Info4") != upper;
    if (cambiata) {
        riga.updateObject = &aggiornamento;
        lp::CreaComandiAggiornamento(riga, TabellaPosizioneFinestre, QStringLiteral("UPDATE"), aggiornamento);
        lp::CreaComandiAggiornamento(riga, TabellaPosizioneFinestre, QStringLiteral("INSERT"), aggiornamento);
        aggiornamento.modifySql << RigheChiave();
        auto imposta = [&riga](const char* nome, const QVariant& valore) {
            riga.fieldByName(QString::fromLatin1(nome))->setValue(valore);
        };
        if (!riga.eof()) {
            riga.edit();
        } else {
            riga.append();
            imposta("CodiceProgetto", CodiceProgetto);
            imposta("CodiceSituazione", m_situazione);
            imposta("CodiceUtente", Utente);
        }
        imposta("PosX", form.x());
        imposta("PosY", form.y());
        imposta("Info3", tipo);
        imposta("Info4", upper);
        imposta("Info1", ordinamento);
        riga.post();
    }
    riga.close();
    riga.updateObject = nullptr;
    if (tr.inTransaction())
        tr.commit();
}

// --- the keys of the search boxes ---------------------------------------------------------------

void TKBXGrid::TastoInvio(TRKBXGridForm& form)
{
    // A search that fails keeps the dialog open, with the error shown over it.
    if (!kbx::comando(&form, [this] { EseguiRicerca(); }))
        return;
    form.accept();
    FineRicerca();
}

void TKBXGrid::TastoEsc(TRKBXGridForm& form)
{
    form.reject();
    kbx::comando(this, [this] {
        if (TipoTabella == 0) {
            if (lp::Query* q = queryDellaGriglia()) {
                q->close();
                q->sql = SQLIniziale;
                UltimaCondizione.clear();
                q->open();
            }
        } else if (TipoTabella == 2) {
            if (lp::MemoryTable* m = memoriaDellaGriglia())
                m->setFiltered(false);
        }
    });
}

// --- running the search -------------------------------------------------------------------------

void TKBXGrid::AvviaRicerca()
{
    if (AbilitaTimerRic) {
        TimerRicerca->stop();
        TimerRicerca->start();
    } else {
        EseguiRicerca();
    }
}

void TKBXGrid::EseguiRicerca()
{
    TimerRicerca->stop();
    TRKBXGridForm* form = FormRicerca;
    if (!form || !form->isVisible())
        return;
    switch (TipoTabella) {
    case 0: EseguiRicercaQuery(*form); break;
    case 1: EseguiRicercaTabella(*form); break;
    case 2: EseguiRicercaMemoria(*form); break;
    default: break;
    }
}

void TKBXGrid::EseguiRicercaQuery(TRKBXGridForm& form)
{
    lp::Query* q = queryDellaGriglia();
    if (!q)
        return;
    if (m_classeRicerca == ClasseCampo::Data && m_ricercaDataOra) {
        // A date and time field waits for a whole date.
        const QString testo = form.EditData1->text();
        const auto data = lp::strToDate(testo);
        if (!data || lp::dateToSerial(*data) <= 0 || testo.length() != 10)
            return;
    }
    ConnettoreRicerca = QStringLiteral("WHERE");
    for (const QString& riga : SQLIniziale)
        if (riga.toUpper().contains(QLatin1String("WHERE")))
            ConnettoreRicerca = QStringLiteral("AND");
    q->close();
    q->sql = SQLIniziale;
    try {
        const QString condizione = CondizioneRicerca(form);
        if (!condizione.isEmpty())
            q->sql << condizione << OrdinamentoRicerca(form);
        UltimaCondizione = condizione;
        q->open();
    } catch (...) {
        // A search that could not run is not repeated by the next refresh of the list.
        UltimaCondizione.clear();
        throw;
    }
}

QString TKBXGrid::CondizioneRicerca(TRKBXGridForm& form)
{
    const QString testo = form.EditStringa->text();
    const bool data = m_classeRicerca == ClasseCampo::Data;
    if (testo.isEmpty() && !(data && !form.EditData1->text().isEmpty()))
        return QString();
    QString valore = testo;
    QString colonna = EspressioneRicerca;
    if (form.EditUpper->isChecked() && m_classeRicerca == ClasseCampo::Testo) {
        valore = kbx::maiuscoleAZ(valore);
        colonna = QStringLiteral("UPPER(") + colonna + QLatin1Char(')');
    }
    const QString apertura = ConnettoreRicerca + QLatin1Char('(') + colonna;
    if (data) {
        const QString dal = dataDellaRicerca(form.EditData1->text());
        form.EditTipoRicerca->setItemIndex(0);
        QString condizione = apertura + QStringLiteral(" >= '") + dal + QStringLiteral("')");
        if (!form.EditData2->text().isEmpty())
            condizione += QStringLiteral("AND(") + colonna + QStringLiteral(" <= '") +
                          dataDellaRicerca(form.EditData2->text()) + QStringLiteral("')");
        return condizione;
    }
    const QString letterale = kbx::dentroLetterale(valore);
    switch (form.EditTipoRicerca->ItemIndex()) {
    case 0: return apertura + QStringLiteral(" >= '") + letterale + QStringLiteral("')");
    case 1: return apertura + QStringLiteral(" LIKE '%") + letterale + QStringLiteral("%')");
    case 2: return apertura + QStringLiteral(" LIKE '") + letterale + QStringLiteral("%')");
    default: return QString();
    }
}

QStringList TKBXGrid::OrdinamentoRicerca(const TRKBXGridForm& form) const
{
    const bool upper = form.EditUpper->isChecked() && m_classeRicerca == ClasseCampo::Testo;
    auto termine = [upper](const QString& espressione, int verso) {
        return (upper ? QStringLiteral("UPPER(") + espressione + QLatin1Char(')') : espressione) +
               (verso == 2 ? QStringLiteral(" DESC") : QString());
    };
    switch (form.EditOrdinamento->ItemIndex()) {
    case 1: return {QStringLiteral("ORDER BY ") + termine(EspressioneRicerca, 1)};
    case 2: return {QStringLiteral("ORDER BY ") + termine(EspressioneRicerca, 2)};
    case 0: break;
    default: return {};
    }
    // "No": the grid's own ordering, for the columns that the base statement has.
    if (ModoOrdinamento == 1) {
        if (EspressioneOrdinamento.isEmpty() || !OriginiSQLIniziale().contains(EspressioneOrdinamento))
            return {};
        return {QStringLiteral("ORDER BY ") + termine(EspressioneOrdinamento, VersoOrdinamento)};
    }
    QStringList righe;
    if (ModoOrdinamento == 2 && OrderBy && !ListaOrdinamento.empty()) {
        const QStringList origini = OriginiSQLIniziale();
        for (const VoceOrdinamento& v : ListaOrdinamento) {
            if (!origini.contains(v.Espressione))
                continue;
            const QString inizio = righe.isEmpty() ? QStringLiteral("ORDER BY ")
                                                   : (upper ? QStringLiteral(", ") : QStringLiteral(","));
            righe << inizio + termine(v.Espressione, v.Verso);
        }
    }
    return righe;
}

void TKBXGrid::EseguiRicercaTabella(TRKBXGridForm&)
{
    lp::Table* t = tabellaDellaGriglia();
    if (!t)
        return;
    t->onFilterRecord = [this](lp::DataSet& d) { return FiltroRicerca(d); };
    t->setFiltered(false);
    t->setFiltered(true);
    ImpostaCampiIndice(*t, CampoRicerca);
    t->first();
    CaricaAspettoGriglia();
}

void TKBXGrid::EseguiRicercaMemoria(TRKBXGridForm& form)
{
    lp::MemoryTable* m = memoriaDellaGriglia();
    if (!m)
        return;
    if (form.EditStringa->text().isEmpty()) {
        m->setFiltered(false);
        return;
    }
    m->onFilterRecord = [this](lp::DataSet& d) { return FiltroRicerca(d); };
    m->setFiltered(false);
    m->setFiltered(true);
    const int ordinamento = form.EditOrdinamento->ItemIndex();
    if (ordinamento == 1 || ordinamento == 2)
        m->sortOnFields(CampoRicerca, true, ordinamento == 2);
    m->first();
}

bool TKBXGrid::FiltroRicerca(lp::DataSet& dataSet)
{
    if (TRKBXGridForm* form = FormRicerca) {
        UltimaStringaRicerca = form->EditStringa->text();
        UltimoUpper = form->EditUpper->isChecked();
        UltimoTipoRicerca = form->EditTipoRicerca->ItemIndex();
    }
    if (CampoRicerca.isEmpty())
        return false;
    const lp::Field* campo = dataSet.findField(CampoRicerca);
    if (!campo)
        return false;
    QString valore = campo->asString();
    QString modello = UltimaStringaRicerca;
    if (UltimoUpper) {
        valore = kbx::maiuscoleAZ(valore);
        modello = kbx::maiuscoleAZ(modello);
    }
    const QByteArray byteValore = lp::toWin1252(valore);
    const QByteArray byteModello = lp::toWin1252(modello);
    switch (UltimoTipoRicerca) {
    case 0: return byteValore >= byteModello;
    case 1: return byteValore.contains(byteModello);
    case 2: return byteValore.startsWith(byteModello);
    default: return false;
    }
}

// --- "Esegui": the text in every field ----------------------------------------------------------

void TKBXGrid::RicercaGenerica()
{
    TRKBXGridForm* form = FormRicerca;
    lp::Query* q = queryDellaGriglia();
    if (!form || !q || TipoTabella != 0)
        return;
    InizioRicerca();
    SalvaAspettoGriglia();
    const QString valore = kbx::dentroLetterale(kbx::maiuscoleAZ(form->EditStringa->text()));
    QStringList righe{SQLIniziale.join(QString()).contains(QLatin1String("WHERE")) ? QStringLiteral("AND(")
                                                                                    : QStringLiteral("WHERE(")};
    const QStringList campi = q->active() ? q->fieldNames() : CampiSQLIniziale();
    for (int i = 0; i < campi.size(); ++i)
        righe << (i == 0 ? QStringLiteral("(") : QStringLiteral("OR(")) + campi[i] + QStringLiteral(" CONTAINING '") +
                     valore + QStringLiteral("')");
    righe << QStringLiteral(")");
    q->close();
    q->sql = SQLIniziale + righe;
    UltimaCondizione.clear();
    q->open();
}

// The fields of the base statement, for a list that a refused search left closed.
QStringList TKBXGrid::CampiSQLIniziale() const
{
    lp::Query* lista = queryDellaGriglia();
    if (!lista || !lista->database)
        return {};
    lp::Transaction tr(lista->database);
    lp::Query base;
    base.database = lista->database;
    base.transaction = &tr;
    base.sql = SQLIniziale;
    base.open();
    const QStringList campi = base.fieldNames();
    base.close();
    if (tr.inTransaction())
        tr.commit();
    return campi;
}

// --- F6 ----------------------------------------------------------------------------------------

void TKBXGrid::AnnullaRicerca()
{
    InizioRicerca();
    try {
        SalvaAspettoGriglia();
        switch (TipoTabella) {
        case 0:
            if (lp::Query* q = queryDellaGriglia()) {
                q->close();
                q->sql = SQLIniziale;
                UltimaCondizione.clear();
                q->open();
            }
            break;
        case 1:
            if (lp::Table* t = tabellaDellaGriglia()) {
                t->setFiltered(false);
                CaricaAspettoGriglia();
            }
            break;
        case 2:
            if (lp::MemoryTable* m = memoriaDellaGriglia())
                m->setFiltered(false);
            break;
        default:
            break;
        }
    } catch (...) {
        FineRicerca();
        throw;
    }
    FineRicerca();
}
