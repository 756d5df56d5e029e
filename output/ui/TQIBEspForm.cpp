/*
 * Asks how and where a query result is to be exported: kind of export, file name, folder,
 * separator, memo handling and the Excel programs. The constructor fills the controls from the
 * caller's proposals and the stored settings, and only then connects the handlers. Choosing
 * another kind of export renames the file and shows just the options that apply to it. OK and
 * "Apri Excel" share one step that collects the choices and stores the settings; Scelta then
 * records which button ended the dialog.
 */
#include "output/ui/TQIBEspForm.h"

#include "grid/RadioGroup.h"
#include "output/model/SceltaEsportazione.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>
#include <QVBoxLayout>

namespace lp {

namespace {

QPushButton* bottonePiatto(QWidget* parent, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QLatin1String(nome));
    b->setFlat(true);
    // With auto-default off on the other buttons, Enter stays with OKBtn, which the constructor
    // makes the default.
    b->setAutoDefault(false);
    return b;
}

QPushButton* bottone(QWidget* parent, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* casella(QWidget* parent, const char* nome)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    return e;
}

QCheckBox* spunta(QWidget* parent, const char* nome, const QString& testo)
{
    auto* c = new QCheckBox(testo, parent);
    c->setObjectName(QLatin1String(nome));
    return c;
}

// A length limit on what the user types, as the suite's edit boxes have it: the texts the program
// puts in the box (a proposed name of 13 characters, "LOTTIPEL.xlsx") stay whole.
class LimiteDigitazione : public QValidator {
public:
    LimiteDigitazione(int limite, QObject* parent) : QValidator(parent), m_limite(limite) {}
    // Invalid makes QLineEdit refuse the keystroke, while setText keeps even a text the validator
    // rejects. QLineEdit::setMaxLength would cut the program's own texts as well.
    State validate(QString& testo, int&) const override { return testo.size() <= m_limite ? Acceptable : Invalid; }

private:
    int m_limite;
};

} // namespace

TQIBEspForm::TQIBEspForm(QWidget* owner, QString& nomeFile, QString& separatore, const QString& ditta,
                         const QString& fileImpostazioni)
    : QDialog(owner), m_nomeFile(nomeFile), m_separatore(separatore), m_ditta(ditta),
      m_fileImpostazioni(fileImpostazioni)
{
    setObjectName(QStringLiteral("QIBEspForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (owner)
        setFont(owner->font());

    ButtonNomeFile = bottonePiatto(this, "ButtonNomeFile", QStringLiteral("Nome del File"));
    EditNomeFile = casella(this, "EditNomeFile");
    ButtonPercorso = bottonePiatto(this, "ButtonPercorso", QStringLiteral("&Selez.Percorso"));
    EditPercorso = casella(this, "EditPercorso");
    ButtonEsegExcel = bottonePiatto(this, "ButtonEsegExcel", QStringLiteral("&Eseguibile Excel"));
    EditEseguibileExcel = casella(this, "EditEseguibileExcel");
    ButtonExcelPreimpostato = bottonePiatto(this, "ButtonExcelPreimpostato", QStringLiteral("Excel preimpostato"));
    EditExcelPreimpostato = casella(this, "EditExcelPreimpostato");
    ButtonSeparatore = bottonePiatto(this, "ButtonSeparatore", QStringLiteral("Simbolo di separazione campi"));
    EditSeparatore = casella(this, "EditSeparatore");
    ButtonLunghezzaFissa = spunta(this, "ButtonLunghezzaFissa", QStringLiteral("Imposta i campi a lunghezza fissa"));
    CheckStampaMemoEstesi = spunta(this, "CheckStampaMemoEstesi", QStringLiteral("Esporta campi memo estesi"));
    Label1 = new QLabel(QStringLiteral("Tag (opzionale) per sostituzione ritorno a capo nei memo:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    EditTagSostRitornoCapo = casella(this, "EditTagSostRitornoCapo");
    CheckRTFInChiaro = spunta(this, "CheckRTFInChiaro", QStringLiteral("Esporta memo RTF in chiaro"));
    CheckRTFInChiaro->hide();
    CheckSaltaIntestazioni =
        spunta(this, "CheckSaltaIntestazioni", QStringLiteral("Non riportare le intestazioni colonne"));
    EditTipoExport = new TRadioGroup(QString(), this);
    EditTipoExport->setObjectName(QStringLiteral("EditTipoExport"));
    EditTipoExport->setItems(VociTipoExport());
    // Set before the signal is connected, so EditTipoExportClick does not run for the start value.
    EditTipoExport->setItemIndex(EsportaTesto);
    OKBtn = bottone(this, "OKBtn", QStringLiteral("OK"));
    OKBtn->setDefault(true);
    CancelBtn = bottone(this, "CancelBtn", QStringLiteral("Cancel"));
    BitBtnApriExcel = bottone(this, "BitBtnApriExcel", QStringLiteral("Apri Excel"));

    auto* g = new QGridLayout;
    // The row counter advances with the last widget placed in each row; a widget inserted after
    // that r++ lands in the next row.
    int r = 0;
    g->addWidget(ButtonNomeFile, r, 0);
    g->addWidget(EditNomeFile, r++, 1);
    g->addWidget(ButtonPercorso, r, 0);
    g->addWidget(EditPercorso, r++, 1);
    g->addWidget(ButtonEsegExcel, r, 0);
    g->addWidget(EditEseguibileExcel, r++, 1);
    g->addWidget(ButtonExcelPreimpostato, r, 0);
    g->addWidget(EditExcelPreimpostato, r++, 1);
    g->addWidget(ButtonSeparatore, r, 0);
    g->addWidget(EditSeparatore, r++, 1, Qt::AlignLeft);
    g->addWidget(ButtonLunghezzaFissa, r++, 0, 1, 2);
    g->addWidget(CheckStampaMemoEstesi, r, 0);
    g->addWidget(CheckRTFInChiaro, r++, 1);
    g->addWidget(Label1, r++, 0, 1, 2);
    g->addWidget(EditTagSostRitornoCapo, r++, 0, 1, 2);
    g->addWidget(CheckSaltaIntestazioni, r++, 0, 1, 2);
    auto* destra = new QVBoxLayout;
    destra->addWidget(EditTipoExport);
    destra->addStretch();
    destra->addWidget(OKBtn);
    destra->addWidget(CancelBtn);
    destra->addWidget(BitBtnApriExcel);
    auto* principale = new QHBoxLayout(this);
    principale->addLayout(g, 1);
    principale->addLayout(destra);
    // Room for three wide letters plus 12 pixels for frame and margins, measured in the font taken
    // over from the owner above.
    EditSeparatore->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("MMM")) + 12);

    // 1. Caption, proposals and limits.
    setWindowTitle(QStringLiteral("Esporta - Ditta: ") + ditta);
    EditNomeFile->setText(nomeFile);
    EditSeparatore->setText(separatore);
    EditNomeFile->setValidator(new LimiteDigitazione(LunghezzaNomeFile, EditNomeFile));
    EditSeparatore->setValidator(new LimiteDigitazione(LunghezzaSeparatore, EditSeparatore));
    // 2., 3. The settings.
    CaricaImpostazioni();

    // Connected after the settings are loaded, so filling the controls runs none of these
    // handlers. The fixed-length box uses clicked and so reacts to the user alone; the memo box
    // uses toggled and also follows changes made by code.
    connect(EditTipoExport, &TRadioGroup::ItemIndexChanged, this, [this] { guarded(this, [this] { EditTipoExportClick(); }); });
    connect(ButtonLunghezzaFissa, &QCheckBox::clicked, this, [this] { ButtonLunghezzaFissaClick(); });
    connect(CheckStampaMemoEstesi, &QCheckBox::toggled, this, [this] { CheckStampaMemoEstesiClick(); });
    connect(ButtonNomeFile, &QPushButton::clicked, this, [this] { EditNomeFile->setFocus(); });
    connect(ButtonSeparatore, &QPushButton::clicked, this, [this] { EditSeparatore->setFocus(); });
    connect(ButtonPercorso, &QPushButton::clicked, this, [this] { guarded(this, [this] { ButtonPercorsoClick(); }); });
    connect(ButtonEsegExcel, &QPushButton::clicked, this, [this] { guarded(this, [this] { ButtonEsegExcelClick(); }); });
    connect(ButtonExcelPreimpostato, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { ButtonExcelPreimpostatoClick(); }); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { guarded(this, [this] { OKBtnClick(); }); });
    connect(BitBtnApriExcel, &QPushButton::clicked, this, [this] { guarded(this, [this] { BitBtnApriExcelClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

void TQIBEspForm::CaricaImpostazioni()
{
    const ImpostazioniEsportazione i = LeggiImpostazioniEsportazione(m_fileImpostazioni, m_ditta);
    StampaMemoEstesi = i.StampaMemoEstesi;
    StampaMemoEstesiTag = i.StampaMemoEstesiTag;
    EditEseguibileExcel->setText(i.ProgrammaRiferimentoExcel);
    EditExcelPreimpostato->setText(i.ExcelPreimpostato);
    EditPercorso->setText(i.Cartella);
    // Only the exact text "Si" ticks the box; anything else, an empty value included, leaves it
    // clear. The toggled signal is not connected yet during construction, hence the direct call
    // that follows.
    CheckStampaMemoEstesi->setChecked(StampaMemoEstesi == QLatin1String("Si"));
    CheckStampaMemoEstesiClick();
    EditTagSostRitornoCapo->setText(StampaMemoEstesiTag);
}

void TQIBEspForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* schermo = screen()) {
        // The frame geometry includes the title bar and borders, so the whole window is centred in
        // the area the desktop leaves free, not just its contents.
        QRect r = frameGeometry();
        r.moveCenter(schermo->availableGeometry().center());
        move(r.topLeft());
    }
    // Taken at each showing, after the caller's last change to the proposal; EditTipoExportClick
    // derives its names from it.
    NomeFileIniziale = EditNomeFile->text();   // FormActivate
}

// Adapts the dialog to the kind of export. The name is derived from NomeFileIniziale and not from
// the box, so switching back and forth always starts from the same name, and a name typed in the
// meantime is replaced.
void TQIBEspForm::EditTipoExportClick()
{
    const int tipo = EditTipoExport->ItemIndex();
    CheckSaltaIntestazioni->setVisible(tipo == EsportaTesto);
    const bool testo = tipo == EsportaTesto;
    const bool tabella = tipo == EsportaTabella;
    EditNomeFile->setText(NomeFilePerTipo(NomeFileIniziale, tipo));
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonSeparatore, EditSeparatore, ButtonLunghezzaFissa,
                                                      CheckStampaMemoEstesi})
        w->setVisible(testo);
    // The RTF box depends on whether the memo box is hidden, so this must come after the loop that
    // shows or hides the memo box.
    if (!testo)
        CheckRTFInChiaro->hide();
    else
        CheckStampaMemoEstesiClick();
    // A table has no folder, so the path controls are disabled as well as hidden for that kind.
    for (QWidget* w : std::initializer_list<QWidget*>{EditPercorso, ButtonPercorso}) {
        w->setVisible(!tabella);
        w->setEnabled(!tabella);
    }
    ButtonNomeFile->setText(tabella ? QStringLiteral("Nome Tabella") : QStringLiteral("Nome del File"));
}

void TQIBEspForm::ButtonLunghezzaFissaClick()
{
    EditSeparatore->setText(SeparatoreDopoLunghezzaFissa(ButtonLunghezzaFissa->isChecked(), EditSeparatore->text()));
}

void TQIBEspForm::CheckStampaMemoEstesiClick()
{
    // isHidden tells whether the box itself was hidden. isVisible would be false for every control
    // until the window is shown, and the call from CaricaImpostazioni in the constructor would
    // then always hide the RTF box.
    CheckRTFInChiaro->setVisible(CheckStampaMemoEstesi->isChecked() && !CheckStampaMemoEstesi->isHidden());
}

// The chosen folder is stored at once, so leaving the dialog with Cancel afterwards does not take
// it back. A cancelled selection changes neither the box nor the settings.
void TQIBEspForm::ButtonPercorsoClick()
{
    QFileDialog scelta(this);
    scelta.setObjectName(QStringLiteral("SelezionaPercorso"));
    scelta.setOption(QFileDialog::DontUseNativeDialog, true);
    scelta.setFileMode(QFileDialog::Directory);
    scelta.setOption(QFileDialog::ShowDirsOnly, true);
    scelta.setAcceptMode(QFileDialog::AcceptOpen);
    if (directoryExists(EditPercorso->text()))
        scelta.setDirectory(toNativeSeparators(EditPercorso->text()));
    if (execModal(scelta) != QDialog::Accepted || scelta.selectedFiles().isEmpty())
        return;
    // OKButton joins folder and name without adding a separator, so the folder must end in one:
    // "C:\Dati\" and "LOTTI.txt" give "C:\Dati\LOTTI.txt".
    const QString cartella = includeTrailingSeparator(scelta.selectedFiles().constFirst());
    EditPercorso->setText(cartella);
    ScriviDirectoryExportQuery(m_fileImpostazioni, m_ditta, cartella);
}

// Returns an empty string when the user cancels; both callers then keep the text already in their
// box. An empty filter list leaves the dialog's own default filter.
QString TQIBEspForm::scegliFile(const char* nome, const QString& titolo, const QStringList& filtri)
{
    QFileDialog scelta(this, titolo);
    scelta.setObjectName(QLatin1String(nome));
    scelta.setOption(QFileDialog::DontUseNativeDialog, true);
    scelta.setFileMode(QFileDialog::ExistingFile);
    scelta.setAcceptMode(QFileDialog::AcceptOpen);
    if (!filtri.isEmpty())
        scelta.setNameFilters(filtri);
    if (execModal(scelta) != QDialog::Accepted || scelta.selectedFiles().isEmpty())
        return QString();
    return scelta.selectedFiles().constFirst();
}

void TQIBEspForm::ButtonEsegExcelClick()
{
    // "File exe" first, as the suite offers it; every file too, since programs here carry no
    // extension.
    const QString file = scegliFile("OpenDialogExcel", QStringLiteral("Eseguibile Excel"),
                                    {QStringLiteral("File exe (*.exe)"), QStringLiteral("Tutti i file (*)")});
    if (!file.isEmpty())
        EditEseguibileExcel->setText(file);
}

void TQIBEspForm::ButtonExcelPreimpostatoClick()
{
    const QString file = scegliFile("OpenDialogPreimpostato", QStringLiteral("Excel preimpostato"), {});
    if (!file.isEmpty())
        EditExcelPreimpostato->setText(file);
}

// Common to OKBtnClick and BitBtnApriExcelClick. It moves the controls' contents into the result
// members and then stores the settings, so both ways out leave the same state behind.
void TQIBEspForm::OKButton()
{
    m_nomeFile = EditPercorso->text() + EditNomeFile->text();
    m_separatore = EditSeparatore->text();
    TipoExport = CodiceTipoExport(EditTipoExport->ItemIndex());
    StampaMemoEstesi = CheckStampaMemoEstesi->isChecked() ? QStringLiteral("Si") : QStringLiteral("No");
    StampaMemoEstesiTag = EditTagSostRitornoCapo->text();
    // Cartella is not filled here: ButtonPercorsoClick writes the folder when it is picked. A
    // folder typed by hand still goes into m_nomeFile above.
    ImpostazioniEsportazione i;
    i.StampaMemoEstesi = StampaMemoEstesi;
    i.StampaMemoEstesiTag = StampaMemoEstesiTag;
    i.ProgrammaRiferimentoExcel = EditEseguibileExcel->text();
    i.ExcelPreimpostato = EditExcelPreimpostato->text();
    ScriviImpostazioniEsportazione(m_fileImpostazioni, m_ditta, i);
}

void TQIBEspForm::OKBtnClick()
{
    // Comes before Scelta and accept: if storing the settings throws, the guard around the handler
    // takes over and the dialog stays open with Scelta unchanged.
    OKButton();
    Scelta = 1;
    accept();
}

void TQIBEspForm::BitBtnApriExcelClick()
{
    if (!EditEseguibileExcel->text().isEmpty()) {
        OKButton();
        // Both this button and OK close through accept, so the dialog code alone cannot tell them
        // apart; 8 against 1 in Scelta does.
        Scelta = 8;
    } else {
        showMessage(QStringLiteral("Impostare prima l'eseguibile Excel"), this);
    }
    accept();
}

// Skips OKButton, so neither the result members nor the Excel and memo settings receive what was
// entered.
void TQIBEspForm::CancelBtnClick()
{
    Scelta = 2;
    reject();
}

} // namespace lp
