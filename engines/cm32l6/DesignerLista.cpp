/*
 * Lets the user edit a list definition in a modal dialog and write it back to its file.
 * apriDesigner reads the file and hands the parsed definition to the dialog, whose copy, m_d, is
 * the one state that the table, the page controls, the preview and salva work from. An edit goes
 * into m_d first, then stale widgets are refilled from it, and aggiornaAnteprima lays the first
 * page out again. Expressions are parsed on a throwaway copy in primaPagina, so m_d may hold a
 * half-typed one; the reason then appears above the preview, and salva refuses to write.
 */
#include "engines/cm32l6/DesignerLista.h"
#include "platform/SaveFile.h"

#include "engines/cm32l6/ImpaginatoreLista.h"
#include "engines/cm32l6/LavoroLista.h"
#include "engines/cm32l6/cm32l6.h"
#include "engines/pages/TestiChiamata.h"
#include "engines/pages/RendererImmagine.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engines/cm32l6/FormatiCarta.h"
#include "engines/cm32l6/ModificheLista.h"
#include "engines/cm32l6/PannelloTesti.h"

namespace cm32l6 {

namespace {
// Column numbers of m_colonne, in the order of its header labels; NumeroColonne must stay last
// because it serves as the count. A plain Espressione would clash with the type of that name,
// hence the underscore.
enum ColonnaTabella { Intestazione, Espressione_, Larghezza, Allineamento, NumeroColonne };

// Keeps the first page handed over.
class PrimaPagina : public pagine::DestinazionePagine {
public:
    std::optional<pagine::Pagina> pagina;
    bool aggiungi(const pagine::Pagina& p) override
    {
        // Later pages are dropped but still answered with true, so the layout is not told of a
        // failure.
        if (!pagina)
            pagina = p;
        return true;
    }
    bool chiudi() override { return true; }
};

// The combo in riempiColonne lists 0, 1, 2 in this order, so its index is the stored alignment
// value. A number other than 1 or 2 reads as left.
QString allineamento(int a) { return a == 2 ? QStringLiteral("Destra") : a == 1 ? QStringLiteral("Centro") : QStringLiteral("Sinistra"); }

// Thousandths of a millimetre as text with a decimal comma, and one decimal only when the value is
// not whole: 210000 gives "210", 25400 gives "25,4". It rounds, so it suits labels and not values
// to be read back.
QString millimetri(int scm) { return QString::number(scm / 1000.0, 'f', scm % 1000 ? 1 : 0).replace(QLatin1Char('.'), QLatin1Char(',')); }

QPushButton* bottone(const QString& testo, const char* nome, QWidget* genitore)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QLatin1String(nome));
    // Push buttons in a QDialog are auto-default, so Enter pressed in a field could otherwise
    // trigger one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The widgets are built and filled from m_d before their signals are connected, so the initial
// fill does not come back as user edits. The first preview runs last because it writes to
// m_errore, m_anteprima and m_larghezza, which must exist by then.
DesignerLista::DesignerLista(DefinizioneLista definizione, QString file, QStringList nomi, Valori valori,
                             const QString& titolo, QWidget* genitore)
    : QDialog(genitore), m_d(std::move(definizione)), m_file(std::move(file)), m_nomi(std::move(nomi)),
      m_valori(std::move(valori))
{
    setObjectName(QStringLiteral("DesignerLista"));
    setWindowTitle(titolo);
    auto* righe = new QHBoxLayout(this);
    auto* sinistra = new QVBoxLayout;
    righe->addLayout(sinistra, 3);

    // The checked button follows from the page's sides, not from the orientamento field; a square
    // page counts as vertical.
    auto* pagina = new QGroupBox(QStringLiteral("Pagina"), this);
    auto* rigaPagina = new QHBoxLayout(pagina);
    m_verticale = new QRadioButton(QStringLiteral("&Verticale"), pagina);
    m_verticale->setObjectName(QStringLiteral("RadioVerticale"));
    m_orizzontale = new QRadioButton(QStringLiteral("&Orizzontale"), pagina);
    m_orizzontale->setObjectName(QStringLiteral("RadioOrizzontale"));
    (m_d.larghezza > m_d.altezza ? m_orizzontale : m_verticale)->setChecked(true);
    m_formato = new QComboBox(pagina);
    m_formato->setObjectName(QStringLiteral("ComboFormato"));
    rigaPagina->addWidget(m_verticale);
    rigaPagina->addWidget(m_orizzontale);
    rigaPagina->addSpacing(12);
    rigaPagina->addWidget(new QLabel(QStringLiteral("Formato:"), pagina));
    rigaPagina->addWidget(m_formato);
    rigaPagina->addStretch();
    sinistra->addWidget(pagina);
    riempiFormati();

    auto* elenco = new QGroupBox(QStringLiteral("Colonne dell'elenco"), this);
    auto* colonnaElenco = new QVBoxLayout(elenco);
    m_colonne = new QTableWidget(0, NumeroColonne, elenco);
    m_colonne->setObjectName(QStringLiteral("TabellaColonne"));
    m_colonne->setHorizontalHeaderLabels({QStringLiteral("Intestazione"), QStringLiteral("Espressione"),
                                          QStringLiteral("Larghezza (mm)"), QStringLiteral("Allineamento")});
    m_colonne->horizontalHeader()->setSectionResizeMode(Espressione_, QHeaderView::Stretch);
    m_colonne->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_colonne->setSelectionMode(QAbstractItemView::SingleSelection);
    colonnaElenco->addWidget(m_colonne);
    auto* comandi = new QHBoxLayout;
    auto* su = bottone(QStringLiteral("S&u"), "ButtonSu", elenco);
    auto* giu = bottone(QStringLiteral("&Giù"), "ButtonGiu", elenco);
    m_nomiCampi = new QComboBox(elenco);
    m_nomiCampi->setObjectName(QStringLiteral("ComboCampi"));
    m_nomiCampi->addItems(m_nomi);
    auto* usa = bottone(QStringLiteral("&Usa campo"), "ButtonUsaCampo", elenco);
    comandi->addWidget(su);
    comandi->addWidget(giu);
    comandi->addStretch();
    comandi->addWidget(m_nomiCampi);
    comandi->addWidget(usa);
    colonnaElenco->addLayout(comandi);
    auto* altriComandi = new QHBoxLayout;
    auto* aggiungiColonna_ = bottone(QStringLiteral("&Aggiungi colonna"), "ButtonAggiungiColonna", elenco);
    auto* eliminaColonna_ = bottone(QStringLiteral("&Elimina colonna"), "ButtonEliminaColonna", elenco);
    m_larghezza = new QLabel(elenco);
    m_larghezza->setObjectName(QStringLiteral("LabelLarghezza"));
    m_larghezza->setWordWrap(true);
    altriComandi->addWidget(aggiungiColonna_);
    altriComandi->addWidget(eliminaColonna_);
    altriComandi->addWidget(m_larghezza, 1);
    colonnaElenco->addLayout(altriComandi);
    sinistra->addWidget(elenco, 1);

    m_pannelloTesti = new PannelloTesti(m_d, this);
    sinistra->addWidget(m_pannelloTesti);

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    auto* bottoneSalva = bottone(QStringLiteral("&Salva"), "ButtonSalva", this);
    auto* annulla = bottone(QStringLiteral("Annulla"), "ButtonAnnulla", this);
    bottoni->addWidget(bottoneSalva);
    bottoni->addWidget(annulla);
    sinistra->addLayout(bottoni);

    auto* destra = new QVBoxLayout;
    m_errore = new QLabel(this);
    m_errore->setObjectName(QStringLiteral("LabelErrore"));
    m_errore->setWordWrap(true);
    m_anteprima = new QLabel(this);
    m_anteprima->setObjectName(QStringLiteral("AnteprimaPagina"));
    m_anteprima->setAlignment(Qt::AlignCenter);
    auto* area = new QScrollArea(this);
    area->setWidget(m_anteprima);
    area->setWidgetResizable(true);
    area->setMinimumWidth(420);
    destra->addWidget(m_errore);
    destra->addWidget(area, 1);
    righe->addLayout(destra, 2);

    riempiColonne();
    // From here on refilling the table does emit into colonnaCambiata, and m_riempiendo is what
    // holds it off.
    connect(m_colonne, &QTableWidget::cellChanged, this, &DesignerLista::colonnaCambiata);
    connect(su, &QPushButton::clicked, this, [this] { sposta(-1); });
    connect(giu, &QPushButton::clicked, this, [this] { sposta(+1); });
    // Setting the item's text emits cellChanged, so colonnaCambiata stores the expression and
    // redraws the preview just as if it had been typed. With no current row there is no item to
    // set, hence the check.
    connect(usa, &QPushButton::clicked, this, [this] {
        const int r = m_colonne->currentRow();
        if (r >= 0 && !m_nomiCampi->currentText().isEmpty())
            m_colonne->item(r, Espressione_)->setText(m_nomiCampi->currentText());
    });
    connect(aggiungiColonna_, &QPushButton::clicked, this, &DesignerLista::aggiungiColonnaScelta);
    connect(eliminaColonna_, &QPushButton::clicked, this, &DesignerLista::eliminaColonnaCorrente);
    // The two radio buttons exclude each other, so choosing either one toggles this one;
    // connecting both would handle a single choice twice.
    connect(m_verticale, &QRadioButton::toggled, this, &DesignerLista::orientamentoCambiato);
    connect(m_formato, &QComboBox::currentIndexChanged, this, &DesignerLista::formatoCambiato);
    // The slot lays the page out from m_d, so the panel's edit has to be in m_d before it emits
    // cambiato.
    connect(m_pannelloTesti, &PannelloTesti::cambiato, this, &DesignerLista::aggiornaAnteprima);
    // The dialog closes only after a successful write; on failure it stays open with the edits
    // intact.
    connect(bottoneSalva, &QPushButton::clicked, this, [this] {
        if (salva())
            accept();
    });
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    aggiornaAnteprima();
}

// Fills the paper combo and selects the entry matching the page. An item's data is its index in
// m_formati, or -1 for a custom size, and formatoCambiato relies on that data rather than on the
// item's position.
void DesignerLista::riempiFormati()
{
    m_formati = formatiCarta();
    // Clearing, adding and selecting all change the current index; blocked signals keep
    // formatoCambiato from taking that for a choice and altering the page.
    m_formato->blockSignals(true);
    m_formato->clear();
    const std::optional<QPageSize> attuale = formatoDi(m_d.larghezza, m_d.altezza);
    int voce = -1;
    // A size that matches no known paper gets its own entry at position 0, which shifts the
    // others: m_formati[0] then sits at position 1 but still carries data 0. The shorter side is
    // written first, so a landscape page reads the same as a portrait one.
    if (!attuale) {
        m_formato->addItem(QStringLiteral("Personalizzato (%1 x %2 mm)")
                               .arg(millimetri(std::min(m_d.larghezza, m_d.altezza)), millimetri(std::max(m_d.larghezza, m_d.altezza))),
                           -1);
        voce = 0;
    }
    for (size_t i = 0; i < m_formati.size(); ++i) {
        m_formato->addItem(nomeFormato(m_formati[i]), int(i));
        if (attuale && m_formati[i].isEquivalentTo(*attuale))
            voce = m_formato->count() - 1;
    }
    // voce is still -1 when the size was recognised but no listed format is equivalent to it; the
    // first item is then selected.
    m_formato->setCurrentIndex(std::max(0, voce));
    m_formato->blockSignals(false);
}

// Rebuilds the table from the first row block, taking header texts from the first header block.
// Table row i stands for cell i of the blocks, and the editing slots depend on that, so call this
// after columns are added, removed or moved. Without a list or a row block the table stays empty.
void DesignerLista::riempiColonne()
{
    // setItem emits cellChanged; without this flag colonnaCambiata would write back into m_d and
    // redraw the preview for the cells being filled.
    m_riempiendo = true;
    m_colonne->setRowCount(0);
    if (m_d.elenco && !m_d.elenco->righe.empty()) {
        const BloccoRighe& dettagli = m_d.elenco->righe.front();
        const BloccoRighe* testata = m_d.elenco->intestazione.empty() ? nullptr : &m_d.elenco->intestazione.front();
        m_colonne->setRowCount(int(dettagli.celle.size()));
        for (int i = 0; i < int(dettagli.celle.size()); ++i) {
            const Cella& c = dettagli.celle[size_t(i)];
            QString intestazione;
            // The header block may have fewer cells than the row block; the missing ones show as
            // empty text.
            if (testata && i < int(testata->celle.size()))
                intestazione = testata->celle[size_t(i)].testo.testo;
            m_colonne->setItem(i, Intestazione, new QTableWidgetItem(intestazione));
            m_colonne->setItem(i, Espressione_, new QTableWidgetItem(c.testo.testo));
            m_colonne->setItem(i, Larghezza, new QTableWidgetItem(QString::number(c.larghezza / 1000.0)));
            auto* combo = new QComboBox(m_colonne);
            combo->addItems({allineamento(0), allineamento(1), allineamento(2)});
            // Set before the connection below, so showing the stored alignment does not count as a
            // change.
            combo->setCurrentIndex(c.allineamento);
            // The row is found by looking for the combo in the table. The alignment goes to that
            // cell in the row and footer blocks long enough to have it; HeaderColumns blocks keep
            // their own.
            connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int a) {
                for (int r = 0; r < m_colonne->rowCount(); ++r)
                    if (m_colonne->cellWidget(r, Allineamento) == combo)
                        for (BloccoRighe* b : blocchiColonne())
                            if (b->sezione.compare(QLatin1String("HeaderColumns"), Qt::CaseInsensitive) != 0 && r < int(b->celle.size()))
                                b->celle[size_t(r)].allineamento = a;
                aggiornaAnteprima();
            });
            m_colonne->setCellWidget(i, Allineamento, combo);
        }
    }
    m_riempiendo = false;
}

// Collects pointers to the header, row and footer blocks, in that order, so one edit can reach the
// same column in each. They point into m_d's vectors and dangle once blocks are added or removed
// there, so use them at once and do not store them.
std::vector<BloccoRighe*> DesignerLista::blocchiColonne()
{
    std::vector<BloccoRighe*> b;
    if (!m_d.elenco)
        return b;
    for (auto* gruppo : {&m_d.elenco->intestazione, &m_d.elenco->righe, &m_d.elenco->piede})
        for (BloccoRighe& r : *gruppo)
            b.push_back(&r);
    return b;
}

// Stores a typed cell in m_d. Header text goes to the first header block and the expression to the
// first row block, while a width goes to every block that has the column, which keeps header, rows
// and footer lined up.
void DesignerLista::colonnaCambiata(int riga, int colonna)
{
    if (m_riempiendo || !m_d.elenco || m_d.elenco->righe.empty())
        return;
    const QString t = m_colonne->item(riga, colonna)->text();
    if (colonna == Intestazione && !m_d.elenco->intestazione.empty() && riga < int(m_d.elenco->intestazione.front().celle.size()))
        m_d.elenco->intestazione.front().celle[size_t(riga)].testo.testo = t;
    else if (colonna == Espressione_ && riga < int(m_d.elenco->righe.front().celle.size()))
        m_d.elenco->righe.front().celle[size_t(riga)].testo.testo = t;
    else if (colonna == Larghezza) {
        bool ok = false;
        // Both decimal marks are accepted: "25,4" becomes 25.4 and is stored as 25400.
        const double mm = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // Text that is not a number, or a width outside the open range 0 to 1000 mm, leaves the
        // stored widths as they were.
        if (ok && mm > 0 && mm < 1000)
            for (BloccoRighe* b : blocchiColonne())
                if (riga < int(b->celle.size()))
                    b->celle[size_t(riga)].larghezza = int(std::lround(mm * 1000));
    }
    aggiornaAnteprima();
}

// Makes the row current as well as selected, because the buttons act on currentRow(); this lets
// repeated presses keep moving the same column. An index outside the table, such as -1, is
// ignored.
void DesignerLista::selezionaColonna(int riga)
{
    if (riga < 0 || riga >= m_colonne->rowCount())
        return;
    m_colonne->selectRow(riga);
    m_colonne->setCurrentCell(riga, Espressione_);
}

// Moves the current column by verso, -1 up or +1 down. When spostaColonna refuses, the table and
// preview are left alone; otherwise the selection follows the column, so row 2 moved up is
// selected again at row 1.
void DesignerLista::sposta(int verso)
{
    const int r = m_colonne->currentRow();
    if (!spostaColonna(m_d, r, verso))
        return;
    riempiColonne();
    selezionaColonna(r + verso);
    aggiornaAnteprima();
}

void DesignerLista::aggiungiColonnaScelta()
{
    const int dopo = m_colonne->currentRow();
    // The new column goes right after the current one, or at the end when no row is current: with
    // row 1 current it becomes row 2.
    const int dove = dopo >= 0 ? dopo + 1 : m_colonne->rowCount();
    if (!aggiungiColonna(m_d, dove, m_nomiCampi->currentText(), [this](const QString& n) { return m_valori(n, true); }))
        return;
    riempiColonne();
    selezionaColonna(dove);
    aggiornaAnteprima();
}

void DesignerLista::eliminaColonnaCorrente()
{
    const int r = m_colonne->currentRow();
    if (!eliminaColonna(m_d, r))
        return;
    riempiColonne();
    // The row that took the deleted one's place is selected, or the new last one: deleting row 3
    // of rows 0 to 3 selects row 2. If no row is left this gives -1, which selezionaColonna
    // ignores.
    selezionaColonna(std::min(r, m_colonne->rowCount() - 1));
    aggiornaAnteprima();
}

void DesignerLista::orientamentoCambiato()
{
    cambiaOrientamento(m_d, m_orizzontale->isChecked());
    // The page change was made in m_d behind the panel's back, so the panel has to show its values
    // afresh.
    m_pannelloTesti->mostra();
    aggiornaAnteprima();
}

void DesignerLista::formatoCambiato()
{
    const int i = m_formato->currentData().toInt();
    // The custom entry carries -1 and has no paper size to apply, so choosing it leaves the page
    // as it is.
    if (i < 0 || size_t(i) >= m_formati.size())
        return;
    cambiaFormato(m_d, dimensioneVerticale(m_formati[size_t(i)]));
    m_pannelloTesti->mostra();
    aggiornaAnteprima();
}

// Lays out a sample list and returns its first page, or nothing with the reason in *errore when an
// expression is wrong. The preview uses the picture, while salva uses the call purely as a check.
std::optional<pagine::Pagina> DesignerLista::primaPagina(QString* errore) const
{
    // analizzaEspressioni modifies the definition it is given, so it works on a copy and m_d stays
    // untouched in this const method.
    DefinizioneLista d = m_d;
    // A name counts as known when m_valori has a value for it.
    if (!analizzaEspressioni(d, [this](const QString& n) { return m_valori(n, true).has_value(); }, errore))
        return std::nullopt;
    PrimaPagina destinazione;
    // The lambda captures this flag by reference. While it is true, TipoRiga reads as "TOTALI"
    // whatever the job holds, so conditions testing it see a totals row; other names still come
    // from m_valori.
    bool totali = false;
    auto valore = [this, &totali](const QString& nome, bool tabella) -> std::optional<Valore> {
        if (totali && nome.compare(QLatin1String("TipoRiga"), Qt::CaseInsensitive) == 0)
            return Valore::daTesto(QStringLiteral("TOTALI"));
        return m_valori(nome, tabella);
    };
    ImpaginatoreLista impaginatore(d, true, d.larghezza > d.altezza, valore, destinazione);
    impaginatore.stampa();
    // Five rows with the same sample values, then one as totals. The flag is cleared before
    // fineCampi so that the closing steps see the job's own TipoRiga again.
    for (int i = 0; i < 5; ++i)
        impaginatore.campi();
    totali = true;
    impaginatore.campi();
    totali = false;
    impaginatore.fineCampi();
    impaginatore.fine();
    return destinazione.pagina;
}

void DesignerLista::aggiornaAnteprima()
{
    QString errore;
    const auto pagina = primaPagina(&errore);
    m_errore->setText(errore);
    // When an expression is wrong the last good picture stays, with the reason above it; once it
    // is right the empty errore clears that label.
    if (pagina)
        m_anteprima->setPixmap(QPixmap::fromImage(pagine::RendererImmagine::immagine(*pagina, 48)));
    const int usata = larghezzaColonne(m_d), disponibile = larghezzaElenco(m_d);
    QString larghezza = m_d.elenco ? QStringLiteral("Colonne larghe %1 mm su %2 mm dell'elenco").arg(millimetri(usata), millimetri(disponibile))
                                   : QString();
    if (usata > disponibile && m_d.elenco)
        larghezza += QStringLiteral(": le colonne oltre il bordo non vengono stampate");
    m_larghezza->setText(larghezza);
}

// Runs its checks in order and touches the disk only after they have passed: expressions, quotes
// and line breaks in texts, conversion to Windows-1252, and reading the result back. A failure at
// any point tells the user and returns false.
bool DesignerLista::salva()
{
    QString errore;
    if (!primaPagina(&errore)) {
        lp::messageBoxInProcess(lp::MessageKind::Warning, QStringLiteral("Il report contiene un errore: ") + errore,
                                lp::Buttons::Ok, this);
        return false;
    }
    if (!testiScrivibili(m_d, &errore)) {
        lp::messageBoxInProcess(lp::MessageKind::Warning, QStringLiteral("Impossibile salvare il report: ") + errore,
                                lp::Buttons::Ok, this);
        return false;
    }
    const QStringList righe = righeDefinizione(m_d);
    QByteArray byte;
    try {
        // join puts line ends only between the lines, so the last one is added by hand. A failed
        // conversion arrives as an exception, which is turned into a message here.
        byte = lp::toWin1252Exact(righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    } catch (const lp::Error& e) {
        lp::messageBoxInProcess(lp::MessageKind::Warning, e.message(), lp::Buttons::Ok, this);
        return false;
    }
    // What is saved is read again as printing will read it: a file it could not read is not written.
    if (!leggiDefinizione(byte, &errore)) {
        lp::messageBoxInProcess(lp::MessageKind::Warning, QStringLiteral("Impossibile salvare il report: ") + errore,
                                lp::Buttons::Ok, this);
        return false;
    }
    QSaveFile file(m_file);
    // A file not written whole leaves the definition as it was (the temporary file goes with file).
    QString perche;
    // The steps stop at the first failure, so commitWhole is not reached after an incomplete
    // write, and perche holds the reason of the step that failed.
    if (!lp::openForWriting(file, &perche) || !lp::writeWhole(file, byte, &perche) || !lp::commitWhole(file, &perche)) {
        lp::messageBoxInProcess(lp::MessageKind::Error,
                                QStringLiteral("Impossibile scrivere il file %1: %2").arg(m_file, perche),
                                lp::Buttons::Ok, this);
        return false;
    }
    return true;
}

int apriDesigner(LavoroLista& lavoro, WId finestra, const QString& titolo, const QString& nomeFile)
{
    // A report named without extension is the ".lst" file that printing uses.
    QString file = nomeFile;
    // The extension is tried only when the name as given does not exist and has no suffix:
    // "report" becomes "report.lst" if that file exists. Otherwise the name is kept, and the check
    // below reports it as not found.
    if (!file.isEmpty() && !QFileInfo::exists(file) && QFileInfo(file).suffix().isEmpty()) {
        const QString conEstensione = pagine::percorsoFile(file + QStringLiteral(".lst"));
        if (QFileInfo::exists(conEstensione))
            file = conEstensione;
    }
    QFile f(file);
    if (file.isEmpty() || !f.exists())
        return LL_ERR_FILE_NOT_FOUND;
    if (!f.open(QIODevice::ReadOnly))
        return LL_ERR_BAD_DEFINITION;
    QString errore;
    auto d = leggiDefinizione(f.readAll(), &errore);
    // Closed before the dialog opens, since salva replaces this same file, and Windows can refuse
    // to replace one that is still open.
    f.close();
    if (!d) {
        lp::messageBoxInProcess(lp::MessageKind::Warning,
                                QStringLiteral("Il file %1 non è un report valido: %2").arg(file, errore), lp::Buttons::Ok,
                                LavoroLista::genitore(finestra));
        return LL_ERR_BAD_DEFINITION;
    }
    QStringList nomi = lavoro.nomiDefiniti();
    nomi.sort(Qt::CaseInsensitive);
    // The lambda holds lavoro by reference; that is sound because the dialog is modal and is
    // destroyed before this function returns.
    DesignerLista designer(std::move(*d), file, nomi,
                           [&lavoro](const QString& n, bool tabella) { return lavoro.valore(n, tabella); }, titolo,
                           LavoroLista::genitore(finestra));
    designer.resize(1100, 700);
    // The save button accepts the dialog only once salva has succeeded, so LL_OK means the file
    // was written.
    return lp::execModalInProcess(designer) == QDialog::Accepted ? LL_OK : LL_ERR_USER_ABORTED;
}

} // namespace cm32l6
