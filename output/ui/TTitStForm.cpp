/*
 * Builds the print options dialog and carries its choices between the settings section, the
 * caller's variables and the public result fields. The constructor creates the controls, loads the
 * stored settings, applies the stored print kind and only then connects the signals, so loading
 * sets off none of the handlers connected here. RadioGroup1Click decides which controls, font and
 * report name go with a kind. OKBtnClick saves the settings and fills the caller's three
 * references, which must therefore outlive the dialog. InitialDirOpenDialog1 is not set here and
 * must be filled before the user browses for a report.
 */
#include "output/ui/TTitStForm.h"

#include "grid/RadioGroup.h"
#include "output/ui/FontQt.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lp {

QStringList VociTipoReport()
{
    // The position in this list is the index that Tipo() returns, that RadioGroup1Click compares
    // with StampaAvanzata, StampaSemplice and StampaCrystal, and that OKBtnClick stores.
    // Reordering the texts would change the meaning of settings already saved.
    return {QStringLiteral("Avanzato personalizzabile (tecn. Combit (R))"),
            QStringLiteral("Semplice personalizzabile (tecn. Combit (R))"),
            QStringLiteral("Semplice/Veloce (tecn. Cristal Report (TM))")};
}

namespace {

QLabel* etichetta(QWidget* parent, const char* nome, const QString& testo)
{
    auto* l = new QLabel(testo, parent);
    l->setObjectName(QLatin1String(nome));
    return l;
}

QLineEdit* casella(QWidget* parent, const char* nome)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    return e;
}

QPushButton* bottone(QWidget* parent, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QLatin1String(nome));
    // Inside a QDialog a push button is auto-default and would take the Enter key while it has the
    // focus. Switched off here, Enter in the dialog goes to OKBtn, the one made default.
    b->setAutoDefault(false);
    return b;
}

// Sets the name, size and colour only; the other fields keep what FontStampa gives them by
// default.
FontStampa fontDi(const QString& nome, int dimensione)
{
    FontStampa f;
    f.nome = nome;
    f.dimensione = dimensione;
    f.colore = clWindowText;
    return f;
}

// "description|pattern|description|pattern" as the chooser's name filters.
QStringList FiltriQt(const QString& filtro)
{
    const QStringList parti = filtro.split(QLatin1Char('|'));
    QStringList filtri;
    // Takes the descriptions at 0, 2, 4 and skips the patterns, because Qt reads the patterns from
    // the parentheses in the description. "File report Crystal Report (*.rpt)|*.rpt|Tutti i file
    // (*.*)|*.*" has four parts and gives two filters. A last description without its pattern is
    // dropped.
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2)
        filtri << parti[i];
    return filtri;
}

// Brings a folder to one form for comparison, so that the kind of slash, a missing final separator
// or letter case does not make the same folder look different.
QString CartellaConfrontabile(const QString& cartella)
{
    return includeTrailingSeparator(toNativeSeparators(cartella)).toUpper();
}

} // namespace

// Of the three references only titolo is read here. The page numbering box starts checked whatever
// numeraPagine holds, and the notes come from the settings, not from note.
TTitStForm::TTitStForm(QWidget* owner, QString& titolo, bool& numeraPagine, const QString& ditta, QString& note,
                       const QString& fileImpostazioni)
    : QDialog(owner), m_ditta(ditta), m_fileImpostazioni(fileImpostazioni), m_titolo(titolo),
      m_numeraPagine(numeraPagine), m_note(note)
{
    setObjectName(QStringLiteral("TitStForm"));
    setWindowTitle(QStringLiteral("Dialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (owner)
        setFont(owner->font());

    Label1 = etichetta(this, "Label1", QStringLiteral("Seleziona le opzioni di stampa:"));
    Label2 = etichetta(this, "Label2", QStringLiteral("Titolo:"));
    EditTitolo = casella(this, "EditTitolo");
    Label5 = etichetta(this, "Label5", QStringLiteral("Note def.:"));
    EditNoteDefault = casella(this, "EditNoteDefault");
    Label6 = etichetta(this, "Label6", QStringLiteral("Tipo report:"));
    RadioGroup1 = new TRadioGroup(QString(), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setItems(VociTipoReport());
    CheckNumeraPagine = new QCheckBox(QStringLiteral("Numera pagine"), this);
    CheckNumeraPagine->setObjectName(QStringLiteral("CheckNumeraPagine"));
    CheckNumeraPagine->setChecked(true);
    CheckStampaMemoEstesi = new QCheckBox(QStringLiteral("Stampa campi memo estesi"), this);
    CheckStampaMemoEstesi->setObjectName(QStringLiteral("CheckStampaMemoEstesi"));
    RadioGroup2 = new TRadioGroup(QString(), this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setItems({QStringLiteral("Stampa Verticale"), QStringLiteral("Stampa Orizzontale")});
    Label3 = etichetta(this, "Label3", QStringLiteral("Numero righe per pagina:"));
    EditNumeroRigheStQuery = casella(this, "EditNumeroRigheStQuery");
    Label4 = etichetta(this, "Label4", QStringLiteral("Nome file report:"));
    EditNomeReport = casella(this, "EditNomeReport");
    ButtonSfoglia = bottone(this, "ButtonSfoglia", QStringLiteral("Sfoglia"));
    ButtonFontStampa = bottone(this, "ButtonFontStampa", QStringLiteral("Font"));
    ButtonEditReport = bottone(this, "ButtonEditReport", QStringLiteral("Edita report"));
    ButtonFontStampa->hide();
    ButtonEditReport->hide();
    OKBtn = bottone(this, "OKBtn", QStringLiteral("OK"));
    OKBtn->setDefault(true);
    CancelBtn = bottone(this, "CancelBtn", QStringLiteral("Cancel"));

    auto* griglia = new QGridLayout;
    griglia->addWidget(Label1, 0, 0, 1, 3);
    griglia->addWidget(Label2, 1, 0);
    griglia->addWidget(EditTitolo, 1, 1, 1, 2);
    griglia->addWidget(Label5, 2, 0);
    griglia->addWidget(EditNoteDefault, 2, 1, 1, 2);
    griglia->addWidget(Label6, 3, 0, Qt::AlignTop);
    griglia->addWidget(RadioGroup1, 3, 1, 1, 2);
    griglia->addWidget(CheckNumeraPagine, 4, 1);
    griglia->addWidget(CheckStampaMemoEstesi, 4, 2);
    griglia->addWidget(RadioGroup2, 5, 1, 1, 2);
    griglia->addWidget(Label3, 6, 0);
    griglia->addWidget(EditNumeroRigheStQuery, 6, 1);
    griglia->addWidget(Label4, 7, 0);
    griglia->addWidget(EditNomeReport, 7, 1);
    griglia->addWidget(ButtonSfoglia, 7, 2);
    auto* bottoni = new QHBoxLayout;
    bottoni->addWidget(ButtonFontStampa);
    bottoni->addWidget(ButtonEditReport);
    bottoni->addStretch();
    bottoni->addWidget(OKBtn);
    bottoni->addWidget(CancelBtn);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(griglia);
    principale->addLayout(bottoni);
    // The size is fixed once, so the window keeps it when a change of kind later hides or shows
    // controls.
    setFixedSize(sizeHint());

    // 1. The references and the title.
    EditTitolo->setText(titolo);
    // 2. The six settings.
    const ImpostazioniStampa i = LeggiImpostazioniStampa(m_fileImpostazioni, m_ditta);
    EditNoteDefault->setText(i.NoteStampaDefault);
    RadioGroup1->setItemIndex(i.TipoStampa);
    RadioGroup2->setItemIndex(i.OrientamentoStampa);
    EditNumeroRigheStQuery->setText(i.RigheStampaQuery);
    // Only the exact text "Si" ticks the box; "No", an empty value or anything else leaves it
    // clear. OKBtnClick writes back "Si" or "No".
    CheckStampaMemoEstesi->setChecked(i.StampaMemoEstesi == QLatin1String("Si"));
    // 3. The fonts.
    FontDialog1 = fontDi(QStringLiteral("Arial"), 10);
    FontDialogo = fontDi(QStringLiteral("Arial"), 8);
    // 4. The kind's controls, then the stored name over whatever the kind put there.
    RadioGroup1Click();
    EditNomeReport->setText(i.ReportQuery);

    connect(RadioGroup1, &TRadioGroup::ItemIndexChanged, this, [this] { guarded(this, [this] { RadioGroup1Click(); }); });
    connect(RadioGroup2, &TRadioGroup::ItemIndexChanged, this, [this] {
        if (OnCambiamentoOpzioni)
            OnCambiamentoOpzioni();
    });
    // The clicked signal comes from the user's action and not from setChecked, so ticking a box
    // from code does not call the hook.
    for (QCheckBox* c : {CheckStampaMemoEstesi, CheckNumeraPagine})
        connect(c, &QCheckBox::clicked, this, [this] {
            if (OnEditMemoEstesi)
                OnEditMemoEstesi();
        });
    // A hook replaces the built-in font chooser instead of adding to it. It is looked up at each
    // click, so it can be set or changed after the dialog is created.
    connect(ButtonFontStampa, &QPushButton::clicked, this, [this] {
        if (OnButtonFontStampa)
            OnButtonFontStampa();
        else
            guarded(this, [this] { EseguiFontDialog1(); });
    });
    connect(ButtonEditReport, &QPushButton::clicked, this, [this] {
        if (OnButtonEditReport)
            OnButtonEditReport();
    });
    connect(ButtonSfoglia, &QPushButton::clicked, this, [this] { guarded(this, [this] { ButtonSfogliaClick(); }); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { guarded(this, [this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

int TTitStForm::Tipo() const { return RadioGroup1->ItemIndex(); }
// Index 1 is "Stampa Orizzontale", the second item. The index is read even while RadioGroup2 is
// hidden.
bool TTitStForm::Orizzontale() const { return RadioGroup2->ItemIndex() == 1; }

void TTitStForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* schermo = screen()) {
        // The frame's rectangle is centred, title bar and borders included, because move() places
        // the frame's corner. The available area leaves out the taskbar.
        QRect r = frameGeometry();
        r.moveCenter(schermo->availableGeometry().center());
        move(r.topLeft());
    }
    EditTitolo->setFocus();   // FormActivate
}

void TTitStForm::RadioGroup1Click()
{
    const int tipo = Tipo();
    if (tipo == StampaAvanzata) {
        ButtonFontStampa->show();
        ButtonEditReport->show();
        EditNomeReport->clear();
        // EseguiFontDialog1 changes FontDialog1 but not FontDialogo, so coming back to this kind
        // drops a font chosen earlier and starts again from the dialog's own.
        FontDialog1 = FontDialogo;
        RadioGroup2->show();
    } else {
        ButtonFontStampa->hide();
        ButtonEditReport->hide();
    }
    const bool righe = tipo == StampaSemplice || tipo == StampaCrystal;
    EditNumeroRigheStQuery->setVisible(righe);
    Label3->setVisible(righe);
    // Runs after the branch above, which has just hidden the font button for this kind; moving it
    // earlier would leave the button hidden. StampaCrystal keeps the button hidden and leaves
    // FontDialog1 as it was.
    if (tipo == StampaSemplice) {
        EditNomeReport->clear();
        ButtonFontStampa->show();
        FontDialog1 = fontDi(QStringLiteral("Courier New"), 8);
        RadioGroup2->hide();
    } else if (tipo == StampaCrystal) {
        EditNomeReport->setText(QStringLiteral("TEXT"));
        RadioGroup2->hide();
    }
}

void TTitStForm::ButtonSfogliaClick()
{
    FiltroOpenDialog1 = Tipo() == StampaCrystal
                            ? QStringLiteral("File report Crystal Report (*.rpt)|*.rpt|Tutti i file (*.*)|*.*")
                            : QStringLiteral("File report List & Label (*.lst)|*.lst|Tutti i file (*.*)|*.*");
    QFileDialog scelta(this);
    scelta.setObjectName(QStringLiteral("OpenDialog1"));
    scelta.setOption(QFileDialog::DontUseNativeDialog, true);
    scelta.setFileMode(QFileDialog::ExistingFile);
    scelta.setAcceptMode(QFileDialog::AcceptOpen);
    scelta.setNameFilters(FiltriQt(FiltroOpenDialog1));
    scelta.setDirectory(toNativeSeparators(InitialDirOpenDialog1));
    if (execModal(scelta) != QDialog::Accepted || scelta.selectedFiles().isEmpty())
        return;
    const QString file = scelta.selectedFiles().constFirst();
    // The folder must be the start folder itself, since only the bare name is kept and the path is
    // lost. A file in one of its subfolders is refused too, and EditNomeReport stays unchanged.
    if (CartellaConfrontabile(extractFilePath(file)) != CartellaConfrontabile(InitialDirOpenDialog1)) {
        showMessage(QStringLiteral("Attenzione: Sono ammessi report presenti nella directory ") + InitialDirOpenDialog1,
                    this);
        return;
    }
    QString nome = extractFileName(file);
    // Cuts at the last dot only: "vendite.2.lst" becomes "vendite.2", and a name without a dot is
    // kept whole.
    const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
    if (punto >= 0)
        nome.truncate(punto);
    EditNomeReport->setText(nome);
}

bool TTitStForm::EseguiFontDialog1()
{
    QFontDialog scelta(this);
    scelta.setObjectName(QStringLiteral("FontDialog1"));
    scelta.setOption(QFontDialog::DontUseNativeDialog, true);
    scelta.setCurrentFont(QFontDi(FontDialog1));
    if (execModal(scelta) != QDialog::Accepted)
        return false;
    // A QFont carries no colour, so the current one is put aside and restored after the
    // conversion. On cancel FontDialog1 is not touched.
    const ColorValue colore = FontDialog1.colore;
    FontDialog1 = FontStampaDi(scelta.selectedFont());
    FontDialog1.colore = colore;
    return true;
}

void TTitStForm::OKBtnClick()
{
    RigheStampa = EditNumeroRigheStQuery->text();
    NomeReport = EditNomeReport->text();
    MemoEstesi = CheckStampaMemoEstesi->isChecked() ? QStringLiteral("Si") : QStringLiteral("No");
    ImpostazioniStampa i;
    i.RigheStampaQuery = RigheStampa;
    i.ReportQuery = NomeReport;
    i.NoteStampaDefault = EditNoteDefault->text();
    i.StampaMemoEstesi = MemoEstesi;
    i.TipoStampa = Tipo();
    i.OrientamentoStampa = RadioGroup2->ItemIndex();
    // Saved before the caller's variables are filled: if this throws, Scelta, the three references
    // and accept() are not reached, and the dialog stays open.
    ScriviImpostazioniStampa(m_fileImpostazioni, m_ditta, i);
    m_note = EditNoteDefault->text();
    Scelta = 1;
    m_numeraPagine = CheckNumeraPagine->isChecked();
    m_titolo = EditTitolo->text();
    accept();
}

void TTitStForm::CancelBtnClick()
{
    // Reached from the Cancel button only. Esc or the window's close button goes to
    // QDialog::reject() directly and leaves Scelta at 0. Either way the caller's variables keep
    // their values.
    Scelta = 2;
    reject();
}

} // namespace lp
