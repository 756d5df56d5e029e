/*
 * Turns columns of an open query result into rows of a local table and shows a chart template on
 * that table through the print engine. Choosing x refills the y list; further value columns are
 * picked in a second layout of the same window, where ListBox2 covers the place of the chart
 * controls. Which of RadioGroup1 and RadioGroup2 is enabled records whether there is one series or
 * several, and both the check before drawing and the choice of template read that state. Drawing
 * claims, empties, fills and closes the table, in that order, before the engine gets its path.
 * Closing the dialog releases the table and tries to delete the substitutes it took.
 */
#include "output/ui/TGraficoForm.h"

#include "platform/db/Query.h"

#include "grid/RadioGroup.h"
#include "output/engine/StampaCrystal.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/InOutError.h"
#include "platform/Paths.h"
#include "platform/db/DataSet.h"
#include "platform/db/SuspendedViews.h"
#include "services/CreaCartella.h"
#include "services/TabelleLavoro.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace lp {

namespace {

// A kind not listed here falls to the default and stays out of the x list until it is added.
bool TipoAsseX(FieldKind k)
{
    switch (k) {
    case FieldKind::String: case FieldKind::Date: case FieldKind::Time: case FieldKind::DateTime:
    case FieldKind::Integer: case FieldKind::Float: case FieldKind::SmallInt: case FieldKind::Currency:
        return true;
    default:
        return false;
    }
}

// Narrower than TipoAsseX: texts and dates can label a point but not give its height. A number
// column passes both tests, so it can serve on either axis.
bool TipoValore(FieldKind k)
{
    return k == FieldKind::Integer || k == FieldKind::Float || k == FieldKind::SmallInt || k == FieldKind::Currency;
}

QPushButton* Bottone(QWidget* genitore, const char* nome, const QString& testo, const QRect& dove)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QLatin1String(nome));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
    // would then press one of them.
    b->setAutoDefault(false);
    b->setGeometry(dove);
    return b;
}

QLineEdit* Casella(QWidget* genitore, const char* nome, const QRect& dove)
{
    auto* e = new QLineEdit(genitore);
    e->setObjectName(QLatin1String(nome));
    e->setGeometry(dove);
    return e;
}

TRadioGroup* Gruppo(QWidget* genitore, const char* nome, const QString& titolo, const QStringList& voci, int colonne,
                    const QRect& dove)
{
    auto* g = new TRadioGroup(titolo, genitore);
    g->setObjectName(QLatin1String(nome));
    g->setColumns(colonne);
    g->setItems(voci);
    g->setGeometry(dove);
    return g;
}

// Gives table failures one form, with the file path both in the exception and in its text. The
// two-argument arg() substitutes in a single pass, so a "%2" inside the path is not taken for a
// placeholder.
[[noreturn]] void ErroreTabella(const LocalTable& t, const QString& motivo)
{
    throw InOutError(t.filePath(), QStringLiteral("Errore sulla tabella del grafico \"%1\": %2").arg(t.filePath(), motivo));
}

} // namespace

// The result is held by reference, so it must outlive the dialog. The controls have to exist
// before the x list is filled.
TGraficoForm::TGraficoForm(QWidget* owner, DataSet& risultato, const QString& directoryLavoro,
                           const QString& directoryBin, const QString& ditta)
    : QDialog(owner), m_risultato(risultato), m_directoryLavoro(directoryLavoro), m_directoryBin(directoryBin),
      m_ditta(ditta)
{
    setObjectName(QStringLiteral("GraficoForm"));
    setWindowTitle(QStringLiteral("Elaborazione grafici"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Creating the table makes its folder the current directory: the folder is held absolute.
    const QString cartella = toNativeSeparators(directoryLavoro + QStringLiteral("QUERY\\RISPTMP\\GRAFTMP"));
    m_cartellaGrafTmp = QFileInfo(cartella).absoluteFilePath();
    creaControlli();
    // The first item added to an empty combo box becomes current and signals a change; the flag
    // keeps EditDescrizione1Change from running on it. Each item carries its column position,
    // which differs from its place in the list once a column is skipped: if column 1 of 0 to 2 has
    // an unsuitable kind, list rows 0 and 1 carry 0 and 2.
    m_interno = true;
    for (int i = 0; i < m_risultato.fieldCount(); ++i)
        if (TipoAsseX(m_risultato.field(i)->kind()))
            EditDescrizione1->addItem(m_risultato.field(i)->fieldName(), i);
    // With no current item the text is empty, which is what the later checks for a missing choice
    // look at.
    EditDescrizione1->setCurrentIndex(-1);
    m_interno = false;
    ApriMotoreCrystal();
}

// Covers a dialog destroyed without passing through done(). After a completed FormClose the list
// of substitutes is empty, so a second call deletes nothing more.
TGraficoForm::~TGraficoForm()
{
    FormClose();
}

QString TGraficoForm::CartellaGrafTmp() const { return m_cartellaGrafTmp; }

void TGraficoForm::creaControlli()
{
    setFixedSize(513, 538);
    Label1 = new QLabel(QStringLiteral("Campo descrizione asse x:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 6, 225, 16);
    EditDescrizione1 = new QComboBox(this);
    EditDescrizione1->setObjectName(QStringLiteral("EditDescrizione1"));
    EditDescrizione1->setGeometry(8, 23, 225, 22);
    Label2 = new QLabel(QStringLiteral("Campo valori asse y:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 48, 225, 16);
    EditValore = new QComboBox(this);
    EditValore->setObjectName(QStringLiteral("EditValore"));
    EditValore->setGeometry(8, 65, 225, 22);
    Label1->setBuddy(EditDescrizione1);
    Label2->setBuddy(EditValore);

    ButtonCampiValoriAggiuntivi = Bottone(this, "ButtonCampiValoriAggiuntivi", QStringLiteral("&Campi valori aggiunti"),
                                          QRect(280, 20, 225, 25));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(280, 48, 225, 65);
    ListBox1->setEnabled(false);
    // This list spans y 91 to 291, across the caption boxes and the top of the chart groups, so it
    // must not be visible together with them.
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setSelectionMode(QAbstractItemView::MultiSelection);
    ListBox2->setGeometry(8, 91, 225, 200);
    ListBox2->hide();

    ButtonTitolo = Bottone(this, "ButtonTitolo", QStringLiteral("&Titolo grafico"), QRect(8, 122, 130, 25));
    EditTitolo = Casella(this, "EditTitolo", QRect(146, 123, 359, 23));
    ButtonDescrAsseX = Bottone(this, "ButtonDescrAsseX", QStringLiteral("Descrizione asse &x"), QRect(8, 152, 130, 25));
    EditDescrAsseX = Casella(this, "EditDescrAsseX", QRect(146, 153, 359, 23));
    ButtonDescrAsseY = Bottone(this, "ButtonDescrAsseY", QStringLiteral("Descrizione asse &y"), QRect(8, 182, 130, 25));
    EditDescrAsseY = Casella(this, "EditDescrAsseY", QRect(146, 183, 359, 23));
    ButtonDescrAsseZ = Bottone(this, "ButtonDescrAsseZ", QStringLiteral("Descrizione asse &z"), QRect(8, 212, 130, 25));
    EditDescrAsseZ = Casella(this, "EditDescrAsseZ", QRect(146, 213, 359, 23));

    RadioGroup1 = Gruppo(this, "RadioGroup1", QStringLiteral("Tipo grafico (valori x/y)"), VociGraficoXY(), 2,
                         QRect(8, 244, 240, 104));
    RadioGroup3 = Gruppo(this, "RadioGroup3", QStringLiteral("Orientamento"),
                         {QStringLiteral("Orizzontale"), QStringLiteral("Verticale")}, 1, QRect(256, 244, 120, 104));
    RadioGroup4 = Gruppo(this, "RadioGroup4", QStringLiteral("Ordinamento"),
                         {QStringLiteral("Ordina"), QStringLiteral("Originale")}, 1, QRect(384, 244, 121, 104));
    RadioGroup2 = Gruppo(this, "RadioGroup2", QStringLiteral("Tipo grafico (valori x/y/z)"), VociGraficoXYZ(), 2,
                         QRect(8, 354, 497, 144));
    // Index -1 stands for no chart type, which visualizza() refuses. The x/y/z group starts
    // disabled because there are no added series yet.
    RadioGroup1->setItemIndex(-1);
    RadioGroup2->setItemIndex(-1);
    RadioGroup2->setEnabled(false);
    RadioGroup3->setItemIndex(0);
    RadioGroup4->setItemIndex(0);

    ButtonVisualizza = Bottone(this, "ButtonVisualizza", QStringLiteral("&Visualizza"), QRect(300, 505, 100, 25));
    ButtonChiudi = Bottone(this, "ButtonChiudi", QStringLiteral("Ch&iudi"), QRect(405, 505, 100, 25));
    ButtonOK = Bottone(this, "ButtonOK", QStringLiteral("OK"), QRect(8, 298, 100, 25));
    ButtonCancel = Bottone(this, "ButtonCancel", QStringLiteral("Cancel"), QRect(133, 298, 100, 25));
    ButtonOK->hide();
    ButtonCancel->hide();

    // Changes made by the code itself run with m_interno set and are ignored here; only the user's
    // choices reach the handlers.
    connect(EditDescrizione1, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_interno)
            guarded(this, [this] { EditDescrizione1Change(); });
    });
    connect(EditValore, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_interno)
            guarded(this, [this] { EditValoreChange(); });
    });
    connect(ButtonCampiValoriAggiuntivi, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { ButtonCampiValoriAggiuntiviClick(); }); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { guarded(this, [this] { ButtonOKClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { guarded(this, [this] { ButtonCancelClick(); }); });
    connect(ButtonVisualizza, &QPushButton::clicked, this, [this] { ButtonVisualizzaClick(); });
    // QDialog's close handling goes through reject() to done(), so this button also runs
    // FormClose.
    connect(ButtonChiudi, &QPushButton::clicked, this, &QDialog::close);
    connect(ButtonTitolo, &QPushButton::clicked, EditTitolo, [this] { EditTitolo->setFocus(); });
    connect(ButtonDescrAsseX, &QPushButton::clicked, EditDescrAsseX, [this] { EditDescrAsseX->setFocus(); });
    connect(ButtonDescrAsseY, &QPushButton::clicked, EditDescrAsseY, [this] { EditDescrAsseY->setFocus(); });
    connect(ButtonDescrAsseZ, &QPushButton::clicked, EditDescrAsseZ, [this] { EditDescrAsseZ->setFocus(); });
}

// Returns ascending positions. With Cliente (String), Quantita (Integer) and Importo (Currency), x
// on Quantita gives {2}: column 0 is no number and column 1 is x. The match is by name, so a
// second column with the same name as x is left out too.
std::vector<int> TGraficoForm::candidatiValore() const
{
    std::vector<int> colonne;
    const QString x = EditDescrizione1->currentText();
    for (int i = 0; i < m_risultato.fieldCount(); ++i) {
        const Field* f = m_risultato.field(i);
        if (TipoValore(f->kind()) && f->fieldName() != x)
            colonne.push_back(i);
    }
    return colonne;
}

// An item's stored position becomes a field again. A combo box without a current item yields an
// invalid variant, for which toInt reports failure, so the answer is null, as it is for a position
// outside the result.
const Field* TGraficoForm::campo(const QVariant& colonna) const
{
    bool ok = false;
    const int i = colonna.toInt(&ok);
    return ok && i >= 0 && i < m_risultato.fieldCount() ? m_risultato.field(i) : nullptr;
}

// The added series were offered for one particular x and y; once either changes they are dropped,
// and the dialog goes back to the single-series group. With no added series there is nothing to
// undo.
void TGraficoForm::serieAlGruppoXY()
{
    if (ListBox1->count() == 0)
        return;
    ListBox1->clear();
    RadioGroup1->setEnabled(true);
    RadioGroup2->setEnabled(false);
}

void TGraficoForm::EditDescrizione1Change()
{
    m_interno = true;
    EditValore->clear();
    for (int i : candidatiValore())
        EditValore->addItem(m_risultato.field(i)->fieldName(), i);
    // Dropping the selection happens under m_interno, so EditValoreChange does not run; its two
    // effects, the series reset and the y caption, are therefore carried out below. The y caption
    // ends up empty until a new y is chosen.
    EditValore->setCurrentIndex(-1);
    m_interno = false;
    serieAlGruppoXY();
    EditDescrAsseX->setText(EditDescrizione1->currentText());
    EditDescrAsseY->setText(EditValore->currentText());
}

void TGraficoForm::EditValoreChange()
{
    // A caption typed by hand is replaced whenever another y column is chosen.
    EditDescrAsseY->setText(EditValore->currentText());
    serieAlGruppoXY();
}

void TGraficoForm::ButtonCampiValoriAggiuntiviClick()
{
    // Both are needed first, because the list of further columns is built by leaving out x and y.
    if (EditDescrizione1->currentText().isEmpty() || EditValore->currentText().isEmpty()) {
        showMessage(QStringLiteral("Impostare prima i Campi relativi alle coordinate X e Y"), this);
        return;
    }
    SettaFormCampiValoriAggiuntivi();
}

void TGraficoForm::SettaFormCampiValoriAggiuntivi()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonTitolo, EditTitolo, ButtonDescrAsseX, EditDescrAsseX,
                                                       ButtonDescrAsseY, EditDescrAsseY, ButtonDescrAsseZ,
                                                       EditDescrAsseZ, RadioGroup1, RadioGroup2, RadioGroup3,
                                                       RadioGroup4, ButtonVisualizza, ButtonChiudi})
        w->hide();
    ButtonOK->show();
    ButtonCancel->show();
    ListBox2->setGeometry(8, 91, 225, 200);
    ListBox1->setEnabled(true);
    // The list below leaves out the current y, so y is locked until SettaFormOriginaria unlocks
    // it.
    EditValore->setEnabled(false);
    // Rebuilt at each opening with nothing selected: earlier picks are not marked, and confirming
    // without a selection removes them.
    ListBox2->clear();
    const QString y = EditValore->currentText();
    for (int i : candidatiValore()) {
        const QString nome = m_risultato.field(i)->fieldName();
        if (nome == y)
            continue;
        auto* voce = new QListWidgetItem(nome, ListBox2);
        // The position travels with the item: ButtonOKClick clones it into ListBox1, and
        // RiempiTabGrafTmp reads it back from there.
        voce->setData(Qt::UserRole, i);
    }
    ListBox2->show();
    ListBox2->setFocus();
}

void TGraficoForm::ButtonOKClick()
{
    ListBox1->clear();
    // An item belongs to one list only, so ListBox1 gets clones, which it then owns; a clone keeps
    // the stored position.
    for (int i = 0; i < ListBox2->count(); ++i)
        if (ListBox2->item(i)->isSelected())
            ListBox1->addItem(ListBox2->item(i)->clone());
    SettaFormOriginaria();
    // Exactly one group is left enabled, and the other loses its choice, so a type from the wrong
    // group cannot remain marked. The newly enabled group may still have no type, and visualizza()
    // then asks for one.
    if (ListBox1->count() > 0) {
        RadioGroup1->setEnabled(false);
        RadioGroup1->setItemIndex(-1);
        RadioGroup2->setEnabled(true);
    } else {
        RadioGroup1->setEnabled(true);
        RadioGroup2->setEnabled(false);
        RadioGroup2->setItemIndex(-1);
    }
}

// ListBox1 is not touched, so the series confirmed earlier stay in force.
void TGraficoForm::ButtonCancelClick() { SettaFormOriginaria(); }

// Undoes the layout of SettaFormCampiValoriAggiuntivi. The enabled state of the chart groups is
// left alone, since that depends on the series and is set by the callers that change them.
void TGraficoForm::SettaFormOriginaria()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonTitolo, EditTitolo, ButtonDescrAsseX, EditDescrAsseX,
                                                       ButtonDescrAsseY, EditDescrAsseY, ButtonDescrAsseZ,
                                                       EditDescrAsseZ, RadioGroup1, RadioGroup2, RadioGroup3,
                                                       RadioGroup4, ButtonVisualizza, ButtonChiudi})
        w->show();
    ButtonOK->hide();
    ButtonCancel->hide();
    ListBox2->hide();
    ListBox1->setGeometry(280, 48, 225, 65);
    ListBox1->setEnabled(false);
    EditValore->setEnabled(true);
}

QString TGraficoForm::ModelloScelto() const
{
    const bool xy = RadioGroup1->isEnabled();
    const TRadioGroup* g = xy ? RadioGroup1 : RadioGroup2;
    // Index 1 of RadioGroup3 is "Verticale"; index 0, or no choice, passes false.
    return ModelloGrafico(xy ? GruppoGrafico::XY : GruppoGrafico::XYZ, g->ItemIndex(), RadioGroup3->ItemIndex() == 1);
}

TestiGrafico TGraficoForm::Testi() const
{
    return {EditTitolo->text(), EditDescrAsseX->text(), EditDescrAsseY->text(), EditDescrAsseZ->text()};
}

void TGraficoForm::ButtonVisualizzaClick()
{
    guarded(this, [this] { visualizza(); });
}

void TGraficoForm::visualizza()
{
    // 1. The choices.
    if (EditDescrizione1->currentText().isEmpty() || EditValore->currentText().isEmpty()) {
        showMessage(QStringLiteral("Dati non sufficienti per la creazione del grafico!\rVerificare e correggere"), this);
        return;
    }
    const TRadioGroup* tipo = RadioGroup1->isEnabled() ? RadioGroup1 : RadioGroup2;
    if (tipo->ItemIndex() < 0) {
        showMessage(QStringLiteral("Selezionare il tipo grafico da visualizzare!"), this);
        return;
    }
    // 2. The chart table, claimed and emptied (a substitute while another holds it).
    TabGrafTmp.close();
    TabGrafTmp.setFolder(m_cartellaGrafTmp);
    // The name is put back each time because an earlier chart may have left a substitute's name
    // here; the standard table thus gets a new chance at every drawing.
    TabGrafTmp.setFileName(NomeGrafTmp());
    if (StatoTabellaLocale(TabGrafTmp) != EsisteLibera)
        CreaTabGrafTmp();
    // Opening is needed only if the step above has not left the table open already. Exclusive use
    // comes before the emptying, so that rows another user is working with are not wiped.
    if (!TabGrafTmp.isOpen() && !TabGrafTmp.openExclusive())
        ErroreTabella(TabGrafTmp, QStringLiteral("la tabella è in uso o non è una tabella del grafico"));
    try {
        TabGrafTmp.empty();
    } catch (const LocalTableError& e) {
        ErroreTabella(TabGrafTmp, e.message());
    }
    // Set only once the table is claimed and emptied; until then FormClose returns before its
    // deletions.
    TabGrafTmpUsata = true;
    // Only names other than the standard one are recorded, each once, since FormClose tries to
    // delete everything in this list. Ignoring case keeps "graftmp.db" from counting as a
    // substitute.
    if (TabGrafTmp.fileName().compare(NomeGrafTmp(), Qt::CaseInsensitive) != 0
        && !m_sostitutiUsati.contains(TabGrafTmp.fileName()))
        m_sostitutiUsati << TabGrafTmp.fileName();
    // 3.
    RiempiTabGrafTmp();
    // 4. - 8. The template on the table, with its formulas, in the engine's window. The engine
    // claims the table itself.
    const QString modello = ModelloScelto();
    const QString percorso = TabGrafTmp.filePath();
    TabGrafTmp.close();
    StampaGraficoCrystal(m_directoryBin + QStringLiteral("report\\") + modello, percorso, FormuleGrafico(Testi()),
                         this);
}

void TGraficoForm::CreaTabGrafTmp()
{
    TabGrafTmp.close();
    try {
        CreaCartella(TabGrafTmp.folder());
    } catch (const InOutError&) {
        // A folder that cannot be made shows up as a table that cannot be created.
    }
    try {
        // The order of these three columns must match the order of the values appended in
        // RiempiTabGrafTmp.
        TabGrafTmp.create({{QStringLiteral("Descrizione1"), FieldKind::String, LunghezzaTestiGrafTmp, false},
                           {QStringLiteral("Descrizione2"), FieldKind::String, LunghezzaTestiGrafTmp, false},
                           {QStringLiteral("Valore"), FieldKind::Float, 0, false}});
    } catch (const LocalTableError& e) {
        ErroreTabella(TabGrafTmp, e.message());
    }
}

// Writes one row per result row and series, one whole series after another: 3 result rows with y
// and two added columns give 9 rows, the first 3 for y.
void TGraficoForm::RiempiTabGrafTmp()
{
    // The result's place remembered and its views not told of the walk.
    SuspendedViews viste(m_risultato, SuspendedViews::Place::Kept);
    const Field* x = campo(EditDescrizione1->currentData());
    const Field* y = campo(EditValore->currentData());
    if (!x || !y)
        throw Error(QStringLiteral("Dati non sufficienti per la creazione del grafico!\rVerificare e correggere"));
    std::vector<const Field*> serie{y};
    for (int i = 0; i < ListBox1->count(); ++i)
        if (const Field* s = campo(ListBox1->item(i)->data(Qt::UserRole)))
            serie.push_back(s);
    const int righe = m_risultato.recordCount();
    // A result whose reading broke is not charted as if whole.
    raiseIfReadBroken(m_risultato);
    // Only "Originale", index 1, passes a width worked out from the number of rows; "Ordina"
    // passes 0.
    const int cifre = RadioGroup4->ItemIndex() == 1 ? CifreNumerazione(righe) : 0;
    const int colonnaX = m_risultato.indexOf(x);
    for (const Field* s : serie) {
        const int colonna = m_risultato.indexOf(s);
        for (int i = 0; i < righe; ++i) {
            // The number restarts at 1 for each series, so a given result row has the same number
            // in all of them. x goes in as the text its field makes of it, the series value as it
            // stands in the result.
            const RigaGrafTmp r = RigaGrafico(i + 1, cifre, x->textOf(m_risultato.valueAt(i, colonnaX)),
                                              s->fieldName(), m_risultato.valueAt(i, colonna));
            try {
                TabGrafTmp.append({r.Descrizione1, r.Descrizione2, r.Valore});
            } catch (const LocalTableError& e) {
                ErroreTabella(TabGrafTmp, e.message());
            }
        }
    }
}

// Nothing may escape from here: the destructor calls it, and an exception leaving a destructor
// ends the program.
void TGraficoForm::FormClose()
{
    try {
        TabGrafTmp.close();
        if (!TabGrafTmpUsata)
            return;
        // Every substitute this dialog took, not only the last one.
        for (const QString& nome : std::as_const(m_sostitutiUsati)) {
            // A separate table object is used for each name, because TabGrafTmp knows only the
            // last one taken.
            LocalTable t(m_cartellaGrafTmp, nome);
            EliminaTabellaSostitutiva(t, NomeGrafTmp());
        }
        // Reached only when the whole loop has run; after a failure the full list stays, and the
        // next call starts over from its first name.
        m_sostitutiUsati.clear();
    } catch (...) {
        // A substitute that cannot be deleted now is claimed again, emptied, by a later chart.
    }
}

// accept() and reject() both end here, so the table is released before the base class hides the
// window and reports the result.
void TGraficoForm::done(int risultato)
{
    FormClose();
    QDialog::done(risultato);
}

} // namespace lp
