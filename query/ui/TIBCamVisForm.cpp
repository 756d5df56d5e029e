/*
 * Lets the user choose which fields of the query's tables are visible and rebuilds the
 * interrogation rows from that choice. It works in two stages: tables are marked in the left list,
 * then MostraCampi reads their fields into the right one and freezes the table choice. Both lists
 * hold their state in memory tables, where a Selezione column carries the mark. Only Aggiorna
 * writes to the interrogation table; both closing buttons leave it unchanged.
 */
#include "query/ui/TIBCamVisForm.h"

#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "query/engine/RiscritturaInterrogazione.h"
#include "query/ui/ListaLavoro.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace query {

namespace {
constexpr lp::ColorValue clLime = 0x0000FF00;

QPushButton* bottone(QWidget* parent, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

// Swaps 0 and 1 and leaves any other value alone, so a row whose state is not a plain on or off
// cannot be changed by the user. Both lists use it, each with the index of its own Selezione
// column.
void commutaSelezione(lp::MemoryTable& t, int campo)
{
    const int s = t.field(campo)->value().toInt();
    if (s != 0 && s != 1)
        return;
    t.edit();
    t.field(campo)->setValue(s == 1 ? 0 : 1);
    t.post();
}
} // namespace

TIBCamVisForm::TIBCamVisForm(const QString& ditta, lp::Table& tabellaPrincipale, TabellaInterrogazione& intTmp, QWidget* parent)
    : QDialog(parent), m_tabella(tabellaPrincipale), m_intTmp(intTmp)
{
    setObjectName(QStringLiteral("IBCamVisForm"));
    setWindowTitle(QStringLiteral("Elaborazione Campi Visibili - Ditta: ") + ditta);
    auto* l = new QHBoxLayout(this);
    auto* sinistra = new QVBoxLayout;
    LabelTabelle = new QLabel(QStringLiteral("TABELLE QUERY:"), this);
    ListaTabelle = new ListaLavoro(QStringLiteral("ListaTabelle"), this);
    // As wide as the interrogation table's names and conditions, so that nothing is cut.
    ListaTabelle->Tabella.addFieldDef(QStringLiteral("NomeTabella"), lp::FieldKind::String, 31);
    ListaTabelle->Tabella.addFieldDef(QStringLiteral("PercorsoTabella"), lp::FieldKind::String, 1024);
    // The order of these columns matters: tabelle reads them back by index, from 0 for the name to
    // 3 for the selection.
    ListaTabelle->Tabella.addFieldDef(QStringLiteral("Lettera"), lp::FieldKind::String, 1);
    ListaTabelle->Tabella.addFieldDef(QStringLiteral("Selezione"), lp::FieldKind::SmallInt);
    ListaTabelle->apri();
    lp::MemoryTable& t = ListaTabelle->Tabella;
    t.field(2)->setDisplayLabel(QStringLiteral("L"));
    t.field(2)->setDisplayWidth(1);
    t.field(3)->setDisplayLabel(QStringLiteral("S"));
    t.field(3)->setDisplayWidth(1);
    ListaTabelle->Griglia->restoreDefaultColumns();
    // The path stays hidden: the default columns make every field visible.
    t.field(1)->setVisible(false);
    for (const TabellaQuery& tq : TabelleQuery(m_intTmp.Righe(), m_tabella.tableName)) {
        t.append();
        t.field(0)->setValue(tq.NomeTabella);
        t.field(1)->setValue(tq.PercorsoTabella);
        t.field(2)->setValue(tq.Lettera);
        t.field(3)->setValue(tq.Selezione);
        t.post();
    }
    t.first();
    ListaTabelle->commuta = [this] { commutaSelezione(ListaTabelle->Tabella, 3); };
    ListaTabelle->colore = [this](int riga) -> std::optional<lp::ColorValue> {
        if (ListaTabelle->Tabella.valueAt(riga, 3).toInt() == 1)
            return lp::clBackground;
        return std::nullopt;
    };
    ButtonMostraCampi = bottone(this, "ButtonMostraCampi", QStringLiteral("&Mostra campi"));
    ButtonChiudi = bottone(this, "ButtonChiudi", QStringLiteral("Ch&iudi"));
    sinistra->addWidget(LabelTabelle);
    sinistra->addWidget(ListaTabelle, 1);
    sinistra->addWidget(ButtonMostraCampi);
    sinistra->addWidget(ButtonChiudi);
    l->addLayout(sinistra);

    PanelCampi = new QWidget(this);
    PanelCampi->setObjectName(QStringLiteral("PanelCampi"));
    auto* destra = new QVBoxLayout(PanelCampi);
    LabelCampi = new QLabel(QStringLiteral("CAMPI TABELLE SELEZIONATE:"), PanelCampi);
    ListaCampi = new ListaLavoro(QStringLiteral("ListaCampi"), PanelCampi);
    ListaCampi->Tabella.addFieldDef(QStringLiteral("NomeCampo"), lp::FieldKind::String, 40);
    ListaCampi->Tabella.addFieldDef(QStringLiteral("Selezione"), lp::FieldKind::SmallInt);
    ListaCampi->apri();
    ListaCampi->commuta = [this] { commutaSelezione(ListaCampi->Tabella, 1); };
    // The colour tells the states of a field row apart. A value with no case here, such as that of
    // a field not listed, keeps the normal background.
    ListaCampi->colore = [this](int riga) -> std::optional<lp::ColorValue> {
        switch (ListaCampi->Tabella.valueAt(riga, 1).toInt()) {
        case Elencato: return lp::clBackground;
        case Fisso: return clLime;
        case IntestazioneTabella: return lp::clRed;
        default: return std::nullopt;
        }
    };
    ButtonRendiVisibili = bottone(PanelCampi, "ButtonRendiVisibili", QStringLiteral("Rendi tutto vis."));
    ButtonRendiInvisibili = bottone(PanelCampi, "ButtonRendiInvisibili", QStringLiteral("Rendi tutto invis."));
    ButtonAggiorna = bottone(PanelCampi, "ButtonAggiorna", QStringLiteral("Aggiorna e chiudi"));
    ButtonAnnulla = bottone(PanelCampi, "ButtonAnnulla", QStringLiteral("Annulla e chiudi"));
    destra->addWidget(LabelCampi);
    destra->addWidget(ListaCampi, 1);
    auto* bottoni = new QHBoxLayout;
    for (QPushButton* b : {ButtonRendiVisibili, ButtonRendiInvisibili, ButtonAggiorna, ButtonAnnulla})
        bottoni->addWidget(b);
    destra->addLayout(bottoni);
    l->addWidget(PanelCampi, 2);
    // The field panel stays hidden until MostraCampi has something to put in it, so the dialog
    // opens at the small size set at the end of the constructor.
    PanelCampi->hide();

    connect(ButtonMostraCampi, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { MostraCampi(); }); });
    connect(ButtonChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonRendiVisibili, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { RendiTutti(0, 1); }); });
    connect(ButtonRendiInvisibili, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { RendiTutti(1, 0); }); });
    connect(ButtonAggiorna, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { Aggiorna(); }); });
    connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    centra(250, 300);
}

// Called once per stage, first with 250 by 300 and then with 640 by 480, so the window is centred
// again after it grows. With no screen available only the size is set.
void TIBCamVisForm::centra(int larghezza, int altezza)
{
    setFixedSize(larghezza, altezza);
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(larghezza / 2, altezza / 2));
}

// Returns every table, selected or not, in list order. MostraCampi filters on Selezione itself,
// while Aggiorna passes the full list on.
std::vector<TabellaQuery> TIBCamVisForm::tabelle() const
{
    std::vector<TabellaQuery> elenco;
    auto& t = const_cast<lp::MemoryTable&>(ListaTabelle->Tabella);
    for (int i = 0; i < t.recordCount(); ++i)
        elenco.push_back({t.valueAt(i, 0).toString(), t.valueAt(i, 1).toString(), t.valueAt(i, 2).toString(),
                          t.valueAt(i, 3).toInt()});
    return elenco;
}

// No row is dropped, whatever its Selezione, so the rebuild gets the same sequence of rows that
// the list shows.
std::vector<CampoVisibile> TIBCamVisForm::campi() const
{
    std::vector<CampoVisibile> elenco;
    auto& t = const_cast<lp::MemoryTable&>(ListaCampi->Tabella);
    for (int i = 0; i < t.recordCount(); ++i)
        elenco.push_back({t.valueAt(i, 0).toString(), t.valueAt(i, 1).toInt()});
    return elenco;
}

void TIBCamVisForm::MostraCampi()
{
    const std::vector<TabellaQuery> elenco = tabelle();
    if (std::none_of(elenco.begin(), elenco.end(), [](const TabellaQuery& t) { return t.Selezione == 1; })) {
        lp::showMessage(QStringLiteral("Selezionare almeno una tabella per proseguire"), this);
        return;
    }
    // Every chosen table is read before anything is shown: a table that cannot be opened stops here.
    const RigheInterrogazione righe = m_intTmp.Righe();
    std::vector<CampoVisibile> lista;
    for (const TabellaQuery& tq : elenco) {
        if (tq.Selezione != 1)
            continue;
        QStringList nomi;
        // An empty Lettera stands for the main table, whose field names come straight from
        // m_tabella. For a joined table a temporary lp::Table is opened on the same database and
        // transaction, and closed once its names are copied.
        if (tq.Lettera.isEmpty()) {
            nomi = m_tabella.fieldNames();
        } else {
            lp::Table unita;
            unita.database = m_tabella.database;
            unita.transaction = m_tabella.transaction;
            unita.tableName = tq.NomeTabella;
            unita.open();
            nomi = unita.fieldNames();
            unita.close();
        }
        const auto campiTabella = CampiDellaTabella(righe, tq, nomi);
        // The fields are appended table by table, so they follow the order of the table list.
        lista.insert(lista.end(), campiTabella.begin(), campiTabella.end());
    }
    // From here the dialog cannot go back to choosing tables. The table list is disabled because
    // Aggiorna reads it again, and its selection has to match the fields loaded here.
    ButtonMostraCampi->hide();
    ButtonChiudi->hide();
    ListaTabelle->setEnabled(false);
    lp::MemoryTable& c = ListaCampi->Tabella;
    c.emptyTable();
    for (const CampoVisibile& campo : lista) {
        c.append();
        c.field(0)->setValue(campo.NomeCampo);
        c.field(1)->setValue(campo.Selezione);
        c.post();
    }
    c.first();
    PanelCampi->show();
    centra(640, 480);
}

// Changes only the rows whose state is exactly da. With da 0 and a 1, the states 0, 1, 0 become 1,
// 1, 1; rows with any other value are skipped, so the bulk buttons respect the same limit as a
// single toggle.
void TIBCamVisForm::RendiTutti(int da, int a)
{
    lp::MemoryTable& c = ListaCampi->Tabella;
    const int dove = c.recNo();
    for (c.first(); !c.eof(); c.next())
        if (c.field(1)->value().toInt() == da) {
            c.edit();
            c.field(1)->setValue(a);
            c.post();
        }
    // Walking the list moved the current record to the end, so the earlier position is restored.
    // An empty list has none.
    if (dove > 0)
        c.setRecNo(dove);
}

// The new rows are worked out in full from the current ones and both lists before any are
// replaced. The dialog is accepted only after the replacement, so an error on the way reaches
// lp::guarded with the window still open.
void TIBCamVisForm::Aggiorna()
{
    const RigheInterrogazione nuove = RicostruisciInterrogazione(m_intTmp.Righe(), tabelle(), campi());
    SostituisciRighe(m_intTmp, nuove, 1);
    accept();
}

} // namespace query
