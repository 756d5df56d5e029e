/*
 * Lets the user pick a further table, pair its fields with the query's, mark the fields to bring
 * over and append the resulting join rows to the interrogation table. The text of EditNomeTabella
 * drives the dialog: a change runs NuovaTabella, which reads the table's fields and opens the join
 * panel. Links and marks live in two in-memory lists until Riporta checks them and writes the
 * rows. Annulla goes back to choosing a table, and Chiudi leaves without writing anything.
 */
#include "query/ui/TIBAggForm.h"

#include "platform/ColorValue.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "query/engine/TabellaInterrogazione.h"
#include "query/ui/ListaLavoro.h"
#include "query/ui/TListTabForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace query {

namespace {
constexpr int kLarghezza = 640;

QPushButton* bottone(QWidget* parent, const char* nome, const QString& testo, const QRect& dove)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    b->setGeometry(dove);
    return b;
}

QLabel* etichetta(QWidget* parent, const QString& testo, const QRect& dove)
{
    auto* l = new QLabel(testo, parent);
    l->setGeometry(dove);
    return l;
}

// Read-only stops typing but not setText, so a name set by the code still emits textChanged.
void sfondoDesktop(QLineEdit* e)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, lp::toQColor(lp::clBackground));
    e->setPalette(p);
    e->setReadOnly(true);
}
} // namespace

TIBAggForm::TIBAggForm(const QString& ditta, lp::Table& tabellaPrincipale, TabellaInterrogazione& intTmp, QWidget* parent)
    : QDialog(parent), m_tabella(tabellaPrincipale), m_intTmp(intTmp)
{
    setObjectName(QStringLiteral("IBAggForm"));
    setWindowTitle(QStringLiteral("Aggiungi tabella - Ditta: ") + ditta);
    ButtonTabellaDaAggiungere = bottone(this, "ButtonTabellaDaAggiungere", QStringLiteral("Tabella da aggiungere"), {8, 12, 150, 26});
    EditNomeTabella = new QLineEdit(this);
    EditNomeTabella->setObjectName(QStringLiteral("EditNomeTabella"));
    EditNomeTabella->setGeometry(166, 14, 200, 24);
    sfondoDesktop(EditNomeTabella);
    EditPercorsoTabella = new QLineEdit(this);
    EditPercorsoTabella->setObjectName(QStringLiteral("EditPercorsoTabella"));
    EditPercorsoTabella->setGeometry(374, 14, 258, 24);
    sfondoDesktop(EditPercorsoTabella);
    ButtonChiudi = bottone(this, "ButtonChiudi", QStringLiteral("Ch&iudi"), {kLarghezza - 108, 50, 100, 26});

    PanelJoin = new QWidget(this);
    PanelJoin->setObjectName(QStringLiteral("PanelJoin"));
    PanelJoin->setGeometry(0, 44, kLarghezza, 416);
    etichetta(PanelJoin, QStringLiteral("Impostazione Join"), {8, 4, 200, 20});
    etichetta(PanelJoin, QStringLiteral("Campi tabella principale"), {8, 28, 200, 20});
    etichetta(PanelJoin, QStringLiteral("Campi tabella collegata"), {216, 28, 200, 20});
    ComboCampiPrincipale = new QComboBox(PanelJoin);
    ComboCampiPrincipale->setObjectName(QStringLiteral("ComboCampiPrincipale"));
    ComboCampiPrincipale->setGeometry(8, 50, 200, 24);
    ComboCampiCollegata = new QComboBox(PanelJoin);
    ComboCampiCollegata->setObjectName(QStringLiteral("ComboCampiCollegata"));
    ComboCampiCollegata->setGeometry(216, 50, 200, 24);
    ButtonAggiungiAllaTabella = bottone(PanelJoin, "ButtonAggiungiAllaTabella", QStringLiteral("Aggiungi alla tabella"), {424, 49, 150, 26});
    ListaCollegamenti = new ListaLavoro(QStringLiteral("ListaCollegamenti"), PanelJoin);
    ListaCollegamenti->setGeometry(8, 82, 408, 130);
    // The names are as wide as the interrogation table's, so that no field name is cut.
    ListaCollegamenti->Tabella.addFieldDef(QStringLiteral("NomeCampo1"), lp::FieldKind::String, LunghezzaNome);
    ListaCollegamenti->Tabella.addFieldDef(QStringLiteral("NomeCampo2"), lp::FieldKind::String, LunghezzaNome);
    ListaCollegamenti->apri();
    etichetta(PanelJoin, QStringLiteral("Campi da riportare:"), {8, 218, 200, 20});
    ListaCampi = new ListaLavoro(QStringLiteral("ListaCampi"), PanelJoin);
    ListaCampi->setGeometry(8, 240, 300, 170);
    // The column order matters: the other methods reach NomeCampo as index 0 and Mostra as index
    // 1.
    ListaCampi->Tabella.addFieldDef(QStringLiteral("NomeCampo"), lp::FieldKind::String, 40);
    ListaCampi->Tabella.addFieldDef(QStringLiteral("Mostra"), lp::FieldKind::SmallInt);
    ListaCampi->apri();
    // A mark of 1 becomes 0, and any other value becomes 1. The change goes through edit and post
    // on the current record.
    ListaCampi->commuta = [this] {
        lp::MemoryTable& t = ListaCampi->Tabella;
        t.edit();
        t.findField(QStringLiteral("Mostra"))->setValue(t.findField(QStringLiteral("Mostra"))->value().toInt() == 1 ? 0 : 1);
        t.post();
    };
    // The colour is worked out from the row being asked about, not from the current record, so
    // marked fields stand out wherever the cursor is.
    ListaCampi->colore = [this](int riga) -> std::optional<lp::ColorValue> {
        if (ListaCampi->Tabella.valueAt(riga, 1).toInt() == 1)
            return lp::clBackground;
        return std::nullopt;
    };
    ButtonSelezionaTutto = bottone(PanelJoin, "ButtonSelezionaTutto", QStringLiteral("&Seleziona Tutto"), {316, 240, 130, 26});
    ButtonDeselezionaTutto = bottone(PanelJoin, "ButtonDeselezionaTutto", QStringLiteral("&Deseleziona Tutto"), {316, 272, 130, 26});
    ButtonRiporta = bottone(PanelJoin, "ButtonRiporta", QStringLiteral("&Riporta"), {316, 320, 130, 26});
    ButtonAnnulla = bottone(PanelJoin, "ButtonAnnulla", QStringLiteral("&Annulla"), {316, 352, 130, 26});
    ModalitaJoin = new QGroupBox(QStringLiteral("Modalità Join"), PanelJoin);
    ModalitaJoin->setObjectName(QStringLiteral("ModalitaJoin"));
    ModalitaJoin->setGeometry(424, 82, 208, 110);
    auto* radio = new QVBoxLayout(ModalitaJoin);
    RadioLeft = new QRadioButton(QStringLiteral("Left"), ModalitaJoin);
    RadioLeft->setObjectName(QStringLiteral("RadioLeft"));
    RadioRight = new QRadioButton(QStringLiteral("Right (con buchi)"), ModalitaJoin);
    RadioRight->setObjectName(QStringLiteral("RadioRight"));
    RadioLeftCondizioniPrima = new QRadioButton(QStringLiteral("Left (con condizioni prima)"), ModalitaJoin);
    RadioLeftCondizioniPrima->setObjectName(QStringLiteral("RadioLeftCondizioniPrima"));
    // The three buttons share one parent, so Qt keeps them mutually exclusive without a button
    // group.
    for (QRadioButton* r : {RadioLeft, RadioRight, RadioLeftCondizioniPrima})
        radio->addWidget(r);
    LabelNota = new QLabel(QStringLiteral("Nota: nel terzo caso le condizioni prima possono filtrare vari record in tabella2, "
                                          "aumentando il numero buchi finale sui campi provenienti da tabella2"),
                           PanelJoin);
    LabelNota->setObjectName(QStringLiteral("LabelNota"));
    LabelNota->setWordWrap(true);
    LabelNota->setGeometry(456, 196, 176, 120);

    // Filled once, from the rows present at opening. Changing or cancelling the table to add does
    // not touch this combo, because the query's own rows stay the same until Riporta.
    ComboCampiPrincipale->addItems(CampiTabellaPrincipale(m_intTmp.Righe()));

    connect(ButtonTabellaDaAggiungere, &QPushButton::clicked, this, [this] {
        lp::guarded(this, [this] {
            const QString nome = TListTabForm::Scegli(*m_tabella.database, this);
            if (!nome.isEmpty())
                EditNomeTabella->setText(nome);
        });
    });
    // QLineEdit emits textChanged only when the text really differs, so picking the same table
    // again keeps the links and marks already set. NuovaTabella guards the opening of the table
    // itself, because it has to react when that fails.
    connect(EditNomeTabella, &QLineEdit::textChanged, this, [this](const QString& nome) { NuovaTabella(nome); });
    connect(ButtonAggiungiAllaTabella, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { AggiungiAllaTabella(); }); });
    connect(ButtonRiporta, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { Riporta(); }); });
    connect(ButtonAnnulla, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { Annulla(); }); });
    connect(ButtonSelezionaTutto, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { SegnaTutti(1); }); });
    connect(ButtonDeselezionaTutto, &QPushButton::clicked, this, [this] { lp::guarded(this, [this] { SegnaTutti(0); }); });
    connect(ButtonChiudi, &QPushButton::clicked, this, &QDialog::reject);
    statoIniziale();
}

// Fixes the size and centres the window in the screen area left free by the desktop. At 640 by 120
// the top left corner lies 320 to the left of the centre and 60 above it. With no screen at all
// only the size is set.
void TIBAggForm::centra(int altezza)
{
    setFixedSize(kLarghezza, altezza);
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(kLarghezza / 2, altezza / 2));
}

// Returns to the first state: a low window with Chiudi just under the name box. The two lists are
// not emptied here, since NuovaTabella does that before the panel is shown again.
void TIBAggForm::statoIniziale()
{
    centra(120);
    ButtonChiudi->move(ButtonChiudi->x(), 50);
    PanelJoin->hide();
    ComboCampiCollegata->clear();
}

void TIBAggForm::NuovaTabella(const QString& nome)
{
    ComboCampiCollegata->setCurrentIndex(-1);
    if (nome.isEmpty())
        return;
    // The duplicate check applies only while the path box is empty.
    if (EditPercorsoTabella->text().isEmpty() && TabellaGiaPresente(m_intTmp.Righe(), nome)) {
        lp::showMessage(QStringLiteral("Tabella gia presente nella Query!"), this);
        // The blocker keeps the clearing from emitting textChanged and so from entering this
        // method a second time.
        const QSignalBlocker blocco(EditNomeTabella);
        EditNomeTabella->clear();
        EditPercorsoTabella->clear();
        return;
    }
    QStringList campi;
    // The table is opened only to learn its field names, on the main table's database and
    // transaction. The names are copied out before it closes. The result of lp::guarded tells
    // whether the whole block succeeded.
    const bool aperta = lp::guarded(this, [&] {
        lp::Table t;
        t.database = m_tabella.database;
        t.transaction = m_tabella.transaction;
        t.tableName = nome;
        t.open();
        campi = t.fieldNames();
        t.close();
    });
    // The name is removed after a failed opening, so choosing the same table again counts as a
    // change and retries it.
    if (!aperta) {
        const QSignalBlocker blocco(EditNomeTabella);
        EditNomeTabella->clear();
        return;
    }
    ComboCampiCollegata->clear();
    ComboCampiCollegata->addItems(campi);
    // Adding items to an empty combo makes Qt select the first one. Going back to -1 forces a
    // deliberate choice, which AggiungiAllaTabella checks for.
    ComboCampiCollegata->setCurrentIndex(-1);
    setFixedSize(kLarghezza, 535);
    move(x(), 157);
    // The panel covers 44 to 460 vertically (44 + 416), so Chiudi moves to 464, just below it.
    ButtonChiudi->move(ButtonChiudi->x(), 464);
    PanelJoin->show();
    RadioLeft->setChecked(true);
    // Old links name fields of the table chosen before, so they must go when the table changes.
    ListaCollegamenti->Tabella.emptyTable();
    lp::MemoryTable& c = ListaCampi->Tabella;
    c.emptyTable();
    for (const QString& campo : campi) {
        c.append();
        c.field(0)->setValue(campo);
        // Every field starts unmarked; nothing is brought over until the user marks it.
        c.field(1)->setValue(0);
        c.post();
    }
    c.first();
}

// Reads the pairs in list order by row index, so the current record stays out of it. The
// const_cast is needed because recordCount is called from a const method.
std::vector<CoppiaCollegamento> TIBAggForm::collegamenti() const
{
    std::vector<CoppiaCollegamento> elenco;
    const lp::MemoryTable& t = ListaCollegamenti->Tabella;
    for (int i = 0; i < const_cast<lp::MemoryTable&>(t).recordCount(); ++i)
        elenco.push_back({t.valueAt(i, 0).toString(), t.valueAt(i, 1).toString()});
    return elenco;
}

// Keeps the order of the list: marks 1, 0, 1 on three fields give the first and the third.
QStringList TIBAggForm::campiScelti() const
{
    QStringList scelti;
    const lp::MemoryTable& t = ListaCampi->Tabella;
    for (int i = 0; i < const_cast<lp::MemoryTable&>(t).recordCount(); ++i)
        if (t.valueAt(i, 1).toInt() == 1)
            scelti << t.valueAt(i, 0).toString();
    return scelti;
}

// Does nothing unless both combos have a choice. CambiaCollegamento works on a copy of the pairs,
// and the list is then rewritten from it as a whole, so additions and removals are both shown.
void TIBAggForm::AggiungiAllaTabella()
{
    if (ComboCampiPrincipale->currentIndex() < 0 || ComboCampiCollegata->currentIndex() < 0)
        return;
    std::vector<CoppiaCollegamento> elenco = collegamenti();
    CambiaCollegamento(elenco, {ComboCampiPrincipale->currentText(), ComboCampiCollegata->currentText()});
    lp::MemoryTable& t = ListaCollegamenti->Tabella;
    t.emptyTable();
    for (const CoppiaCollegamento& c : elenco) {
        t.append();
        t.field(0)->setValue(c.campoQuery);
        t.field(1)->setValue(c.campoTabella);
        t.post();
    }
}

void TIBAggForm::SegnaTutti(int mostra)
{
    lp::MemoryTable& t = ListaCampi->Tabella;
    const int dove = t.recNo();
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.field(1)->setValue(mostra);
        t.post();
    }
    // The loop ends past the last record, so the user's position is put back. On an empty list
    // there is none to restore.
    if (dove > 0)
        t.setRecNo(dove);
}

// Clearing under the blocker leaves the box empty, so the same table can be picked again and still
// counts as a change. The interrogation table is untouched.
void TIBAggForm::Annulla()
{
    const QSignalBlocker blocco(EditNomeTabella);
    EditNomeTabella->clear();
    statoIniziale();
}

// Collects and checks everything before the first write, so a refusal leaves the interrogation
// table as it was and the dialog open. While the panel is hidden the name passed to the check is
// empty, whatever the box contains.
void TIBAggForm::Riporta()
{
    const QString nome = PanelJoin->isHidden() ? QString() : EditNomeTabella->text();
    const auto elenco = collegamenti();
    const QStringList scelti = campiScelti();
    const QString rifiuto = RifiutoRiporta(nome, elenco, scelti);
    if (!rifiuto.isEmpty()) {
        lp::showMessage(rifiuto, this);
        return;
    }
    // Left is the fallback when neither of the other two buttons is checked.
    const ModoJoin modo = RadioRight->isChecked() ? ModoJoin::Right
                        : RadioLeftCondizioniPrima->isChecked() ? ModoJoin::LeftCondizioniPrima : ModoJoin::Left;
    const RigheInterrogazione nuove = RigheJoin(m_intTmp.Righe(), nome, modo, elenco, scelti);
    // The flag marks the appends as internal changes. Its earlier value is restored instead of
    // plain false, so a caller that had already set it keeps it set.
    const bool prima = m_intTmp.ModificaInterna;
    m_intTmp.setModificaInterna(true);
    for (const RigaInterrogazione& r : nuove)
        m_intTmp.AggiungiRiga(r.Nome, r.Mostra, r.Condizione);
    m_intTmp.setModificaInterna(prima);
    accept();
}

} // namespace query
