/*
 * Builds the print options dialog from a proposed SceltaStampa and turns the state of its controls
 * back into one. The constructor creates the widgets, applies the proposal and then connects the
 * signals. From there riempiFormati rebuilds the paper list at each change of destination, and
 * aggiorna decides which controls are enabled. The paper combo holds indexes into m_formati, so
 * the two are always rebuilt together. scelta reads the controls without changing them.
 */
#include "engines/cm32l6/DialogoOpzioni.h"

#include "engines/cm32l6/FormatiCarta.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace cm32l6 {

namespace {
// Positions in the destination combo. They must match the order of the addItem calls in the
// constructor, because the code tells a printer from the rest by an index above VocePdf.
constexpr int VoceAnteprima = 0;
constexpr int VocePdf = 1;   // printers follow
} // namespace

// The order matters here: the proposed values go into the controls first, the paper list is filled
// once the destination is set, and the signals of the destination, file and page controls are
// connected last, so that no slot runs on a half-built dialog.
DialogoOpzioni::DialogoOpzioni(const QString& titolo, const SceltaStampa& proposta, QWidget* genitore)
    : QDialog(genitore)
{
    setObjectName(QStringLiteral("DialogoOpzioniStampa"));
    setWindowTitle(titolo);
    auto* colonna = new QVBoxLayout(this);

    auto* dove = new QGroupBox(QStringLiteral("Destinazione"), this);
    auto* forma = new QFormLayout(dove);
    m_destinazione = new QComboBox(dove);
    m_destinazione->setObjectName(QStringLiteral("ComboDestinazione"));
    m_destinazione->addItem(QStringLiteral("Anteprima a video"));
    m_destinazione->addItem(QStringLiteral("File PDF"));
    const QString predefinita = QPrinterInfo::defaultPrinterName();
    // Printers carry their name as item data. The two fixed entries carry none, so their data
    // reads back as an empty string.
    for (const QString& nome : QPrinterInfo::availablePrinterNames())
        m_destinazione->addItem(nome, nome);
    forma->addRow(QStringLiteral("Stampa su:"), m_destinazione);
    auto* riga = new QHBoxLayout;
    m_file = new QLineEdit(proposta.filePdf, dove);
    m_file->setObjectName(QStringLiteral("EditFilePdf"));
    m_sfoglia = new QPushButton(QStringLiteral("..."), dove);
    m_sfoglia->setObjectName(QStringLiteral("ButtonSfoglia"));
    // Inside a dialog a push button is auto-default, and would take over the Enter key from OK
    // while it has the focus.
    m_sfoglia->setAutoDefault(false);
    riga->addWidget(m_file, 1);
    riga->addWidget(m_sfoglia);
    forma->addRow(QStringLiteral("File:"), riga);
    m_copie = new QSpinBox(dove);
    m_copie->setObjectName(QStringLiteral("SpinCopie"));
    m_copie->setRange(1, 999);
    m_copie->setValue(std::max(1, proposta.copie));
    forma->addRow(QStringLiteral("Copie:"), m_copie);
    colonna->addWidget(dove);

    auto* pagine = new QGroupBox(QStringLiteral("Pagine"), this);
    auto* righePagine = new QHBoxLayout(pagine);
    m_tutte = new QRadioButton(QStringLiteral("&Tutte"), pagine);
    m_tutte->setObjectName(QStringLiteral("RadioTutte"));
    m_intervallo = new QRadioButton(QStringLiteral("&Da"), pagine);
    m_intervallo->setObjectName(QStringLiteral("RadioIntervallo"));
    m_da = new QSpinBox(pagine);
    m_da->setObjectName(QStringLiteral("SpinDaPagina"));
    m_a = new QSpinBox(pagine);
    m_a->setObjectName(QStringLiteral("SpinAPagina"));
    m_da->setRange(1, 99999);
    m_a->setRange(1, 99999);
    // A page of 0 means no limit on that side: a proposal of 3 and 0 shows 3 to 99999, and one of
    // 0 and 5 shows 1 to 5. Either one being set is enough to select the range button below.
    m_da->setValue(proposta.daPagina > 0 ? proposta.daPagina : 1);
    m_a->setValue(proposta.aPagina > 0 ? proposta.aPagina : 99999);
    righePagine->addWidget(m_tutte);
    righePagine->addWidget(m_intervallo);
    righePagine->addWidget(m_da);
    righePagine->addWidget(new QLabel(QStringLiteral("a"), pagine));
    righePagine->addWidget(m_a);
    (proposta.daPagina > 0 || proposta.aPagina > 0 ? m_intervallo : m_tutte)->setChecked(true);
    colonna->addWidget(pagine);

    auto* carta = new QGroupBox(QStringLiteral("Carta"), this);
    auto* formaCarta = new QFormLayout(carta);
    m_formato = new QComboBox(carta);
    m_formato->setObjectName(QStringLiteral("ComboFormato"));
    formaCarta->addRow(QStringLiteral("Formato:"), m_formato);
    colonna->addWidget(carta);
    m_paginaReport = proposta.paginaReport;
    if (proposta.formato.isValid())
        m_formati.push_back(proposta.formato);   // selected by riempiFormati below

    auto* verso = new QGroupBox(QStringLiteral("Orientamento"), this);
    auto* righeVerso = new QHBoxLayout(verso);
    m_verticale = new QRadioButton(QStringLiteral("&Verticale"), verso);
    m_verticale->setObjectName(QStringLiteral("RadioVerticale"));
    m_orizzontale = new QRadioButton(QStringLiteral("&Orizzontale"), verso);
    m_orizzontale->setObjectName(QStringLiteral("RadioOrizzontale"));
    (proposta.orizzontale ? m_orizzontale : m_verticale)->setChecked(true);
    righeVerso->addWidget(m_verticale);
    righeVerso->addWidget(m_orizzontale);
    colonna->addWidget(verso);

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("ButtonOK"));
    m_ok->setDefault(true);
    auto* annulla = new QPushButton(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("ButtonAnnulla"));
    bottoni->addWidget(m_ok);
    bottoni->addWidget(annulla);
    colonna->addLayout(bottoni);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_sfoglia, &QPushButton::clicked, this, &DialogoOpzioni::sfoglia);

    int voce = VoceAnteprima;
    if (proposta.destinazione == SceltaStampa::Destinazione::Pdf)
        voce = VocePdf;
    else if (proposta.destinazione == SceltaStampa::Destinazione::Stampante) {
        // An empty printer name stands for the system default. If the name is not in the list, the
        // first printer is taken (index 2), and with no printers at all the dialog falls back to
        // the preview.
        const int i = m_destinazione->findData(proposta.stampante.isEmpty() ? predefinita : proposta.stampante);
        voce = i >= 0 ? i : (m_destinazione->count() > VocePdf + 1 ? VocePdf + 1 : VoceAnteprima);
    }
    m_destinazione->setCurrentIndex(voce);
    // Called by hand because the index was set before the connections exist. This first call also
    // consumes the proposed size placed in m_formati above.
    riempiFormati();
    connect(m_destinazione, &QComboBox::currentIndexChanged, this, &DialogoOpzioni::riempiFormati);
    connect(m_destinazione, &QComboBox::currentIndexChanged, this, &DialogoOpzioni::aggiorna);
    connect(m_file, &QLineEdit::textChanged, this, &DialogoOpzioni::aggiorna);
    // Watching one button is enough: the two radio buttons share a parent and exclude each other,
    // so every switch toggles this one.
    connect(m_tutte, &QRadioButton::toggled, this, &DialogoOpzioni::aggiorna);
    aggiorna();
}

// Recomputes every enabled state from the current controls, so it can be called at any time and in
// any order. Copies apply to printers only, the file name to PDF only.
void DialogoOpzioni::aggiorna()
{
    const int voce = m_destinazione->currentIndex();
    const bool pdf = voce == VocePdf;
    m_file->setEnabled(pdf);
    m_sfoglia->setEnabled(pdf);
    m_copie->setEnabled(voce > VocePdf);
    m_da->setEnabled(m_intervallo->isChecked());
    m_a->setEnabled(m_intervallo->isChecked());
    // A PDF needs a file name, and one made only of blanks counts as missing. The other
    // destinations leave OK available.
    m_ok->setEnabled(!pdf || !m_file->text().trimmed().isEmpty());
}

// Rebuilds m_formati and the combo for the current destination. The selection is looked for in
// this order: the size chosen before, then the standard size that matches the report's page, then
// the first entry.
void DialogoOpzioni::riempiFormati()
{
    // The size chosen so far stays chosen when the new list has it.
    const int prima = m_formato->currentIndex() >= 0 ? m_formato->currentData().toInt() : 0;
    // Copied out before m_formati is replaced below. On the first call the combo is empty, so
    // prima is 0 and picks the proposed size if there is one. The report's own entry has data -1
    // and gives an invalid size, which makes the loop look for the report's size instead.
    const QPageSize scelto = prima >= 0 && size_t(prima) < m_formati.size() ? m_formati[size_t(prima)] : QPageSize();
    const std::optional<QPageSize> delReport = formatoDi(m_paginaReport.width(), m_paginaReport.height());
    // An empty name asks for the standard sizes only, as the preview and the PDF have no printer
    // to question.
    m_formati = formatiCarta(m_destinazione->currentIndex() > VocePdf ? m_destinazione->currentData().toString() : QString());
    // Clearing and refilling moves the current index several times; blocked signals keep those
    // passing values from being announced.
    m_formato->blockSignals(true);
    m_formato->clear();
    int voce = -1;
    // The report's page gets an entry of its own only when it matches no standard size. Its sides
    // are in thousandths of a millimetre, so 210500 x 99000 is shown as 210,5 x 99.
    if (!delReport && m_paginaReport.isValid()) {
        m_formato->addItem(QStringLiteral("Personalizzato (%1 x %2 mm)")
                               .arg(QString::number(m_paginaReport.width() / 1000.0).replace(QLatin1Char('.'), QLatin1Char(',')),
                                    QString::number(m_paginaReport.height() / 1000.0).replace(QLatin1Char('.'), QLatin1Char(','))),
                           -1);
        // The report's own entry is the selection unless the loop finds the size chosen earlier.
        voce = 0;
    }
    for (size_t i = 0; i < m_formati.size(); ++i) {
        // The item data is the index in m_formati and not the row: with the report's own entry on
        // top, size 0 sits in row 1. This is why voce is taken from the count.
        m_formato->addItem(nomeFormato(m_formati[i]), int(i));
        if (scelto.isValid() ? m_formati[i].isEquivalentTo(scelto) : delReport && m_formati[i].isEquivalentTo(*delReport))
            voce = m_formato->count() - 1;
    }
    m_formato->setCurrentIndex(std::max(0, voce));
    m_formato->blockSignals(false);
}

// Lets the user pick the PDF file. Cancelling leaves the field as it was, while a new name fires
// textChanged and through it aggiorna, which may enable OK.
void DialogoOpzioni::sfoglia()
{
    QFileDialog scelta(this, QStringLiteral("Salva come PDF"), m_file->text(), QStringLiteral("Documenti PDF (*.pdf)"));
    scelta.setObjectName(QStringLiteral("DialogoSalvaFile"));
    scelta.setAcceptMode(QFileDialog::AcceptSave);
    scelta.setOption(QFileDialog::DontUseNativeDialog, true);
    // A name typed without a suffix gets this one: "lista" becomes "lista.pdf".
    scelta.setDefaultSuffix(QStringLiteral("pdf"));
    if (lp::execModalInProcess(scelta) == QDialog::Accepted && !scelta.selectedFiles().isEmpty())
        m_file->setText(scelta.selectedFiles().front());
}

// Reads the choice as it stands. Fields that do not apply keep a neutral value, such as an empty
// printer name for the preview and the PDF.
SceltaStampa DialogoOpzioni::scelta() const
{
    SceltaStampa s;
    const int voce = m_destinazione->currentIndex();
    s.destinazione = voce == VoceAnteprima ? SceltaStampa::Destinazione::Anteprima
                   : voce == VocePdf       ? SceltaStampa::Destinazione::Pdf
                                           : SceltaStampa::Destinazione::Stampante;
    s.stampante = m_destinazione->currentData().toString();
    s.filePdf = m_file->text().trimmed();
    s.copie = m_copie->value();
    // With every page selected both limits stay 0. A range typed backwards is put in order, so 9
    // to 4 becomes 4 to 9.
    if (m_intervallo->isChecked()) {
        s.daPagina = std::min(m_da->value(), m_a->value());
        s.aPagina = std::max(m_da->value(), m_a->value());
    }
    s.orizzontale = m_orizzontale->isChecked();
    s.paginaReport = m_paginaReport;
    // The report's own size stays its own (a definition's A4 is not always exactly A4).
    const int formato = m_formato->currentData().toInt();
    const std::optional<QPageSize> delReport = formatoDi(m_paginaReport.width(), m_paginaReport.height());
    // The size stays invalid, meaning the report's own page, both for the entry with data -1 and
    // for a standard size equivalent to that page. Only a real change of paper is passed on.
    if (formato >= 0 && size_t(formato) < m_formati.size() && !(delReport && m_formati[size_t(formato)].isEquivalentTo(*delReport)))
        s.formato = m_formati[size_t(formato)];
    return s;
}

} // namespace cm32l6
