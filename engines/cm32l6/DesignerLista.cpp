#include "engines/cm32l6/DesignerLista.h"
#include "platform/SaveFile.h"

#include "engines/cm32l6/ImpaginatoreLista.h"
#include "engines/cm32l6/LavoroLista.h"
#include "engines/cm32l6/cm32l6.h"
#include "engines/pages/TestiChiamata.h"
#include "engines/pages/RendererImmagine.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cm32l6 {

namespace {
enum ColonnaTabella { Intestazione, Espressione_, Larghezza, Allineamento, NumeroColonne };

// Keeps the first page handed over.
class PrimaPagina : public pagine::DestinazionePagine {
public:
    std::optional<pagine::Pagina> pagina;
    bool aggiungi(const pagine::Pagina& p) override
    {
        if (!pagina)
            pagina = p;
        return true;
    }
    bool chiudi() override { return true; }
};

QString allineamento(int a) { return a == 2 ? QStringLiteral("Destra") : a == 1 ? QStringLiteral("Centro") : QStringLiteral("Sinistra"); }
} // namespace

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

    auto* pagina = new QGroupBox(QStringLiteral("Pagina"), this);
    auto* rigaPagina = new QHBoxLayout(pagina);
    m_verticale = new QRadioButton(QStringLiteral("&Verticale"), pagina);
    m_verticale->setObjectName(QStringLiteral("RadioVerticale"));
    m_orizzontale = new QRadioButton(QStringLiteral("&Orizzontale"), pagina);
    m_orizzontale->setObjectName(QStringLiteral("RadioOrizzontale"));
    (m_d.larghezza > m_d.altezza ? m_orizzontale : m_verticale)->setChecked(true);
    rigaPagina->addWidget(m_verticale);
    rigaPagina->addWidget(m_orizzontale);
    rigaPagina->addStretch();
    sinistra->addWidget(pagina);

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
    auto* su = new QPushButton(QStringLiteral("S&u"), elenco);
    su->setObjectName(QStringLiteral("ButtonSu"));
    auto* giu = new QPushButton(QStringLiteral("&Giù"), elenco);
    giu->setObjectName(QStringLiteral("ButtonGiu"));
    m_nomiCampi = new QComboBox(elenco);
    m_nomiCampi->setObjectName(QStringLiteral("ComboCampi"));
    m_nomiCampi->addItems(m_nomi);
    auto* usa = new QPushButton(QStringLiteral("&Usa campo"), elenco);
    usa->setObjectName(QStringLiteral("ButtonUsaCampo"));
    for (QPushButton* b : {su, giu, usa})
        b->setAutoDefault(false);
    comandi->addWidget(su);
    comandi->addWidget(giu);
    comandi->addStretch();
    comandi->addWidget(m_nomiCampi);
    comandi->addWidget(usa);
    colonnaElenco->addLayout(comandi);
    sinistra->addWidget(elenco, 1);

    auto* testi = new QGroupBox(QStringLiteral("Testi"), this);
    auto* formaTesti = new QFormLayout(testi);
    m_testi = new QListWidget(testi);
    m_testi->setObjectName(QStringLiteral("ListaTesti"));
    m_testi->setMaximumHeight(80);
    for (const OggettoTesto& o : m_d.testi)
        m_testi->addItem(o.righe.empty() ? o.nome : o.righe.front().testo);
    formaTesti->addRow(m_testi);
    m_testo = new QLineEdit(testi);
    m_testo->setObjectName(QStringLiteral("EditTesto"));
    formaTesti->addRow(QStringLiteral("Testo:"), m_testo);
    auto* rigaFont = new QHBoxLayout;
    m_font = new QFontComboBox(testi);
    m_font->setObjectName(QStringLiteral("ComboFont"));
    m_punti = new QSpinBox(testi);
    m_punti->setObjectName(QStringLiteral("SpinPunti"));
    m_punti->setRange(4, 96);
    m_grassetto = new QCheckBox(QStringLiteral("&Grassetto"), testi);
    m_grassetto->setObjectName(QStringLiteral("CheckGrassetto"));
    m_corsivo = new QCheckBox(QStringLiteral("&Corsivo"), testi);
    m_corsivo->setObjectName(QStringLiteral("CheckCorsivo"));
    rigaFont->addWidget(m_font, 1);
    rigaFont->addWidget(m_punti);
    rigaFont->addWidget(m_grassetto);
    rigaFont->addWidget(m_corsivo);
    formaTesti->addRow(QStringLiteral("Font:"), rigaFont);
    sinistra->addWidget(testi);

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    auto* bottoneSalva = new QPushButton(QStringLiteral("&Salva"), this);
    bottoneSalva->setObjectName(QStringLiteral("ButtonSalva"));
    auto* annulla = new QPushButton(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("ButtonAnnulla"));
    bottoneSalva->setAutoDefault(false);
    annulla->setAutoDefault(false);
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
    connect(m_colonne, &QTableWidget::cellChanged, this, &DesignerLista::colonnaCambiata);
    connect(su, &QPushButton::clicked, this, [this] { sposta(-1); });
    connect(giu, &QPushButton::clicked, this, [this] { sposta(+1); });
    connect(usa, &QPushButton::clicked, this, [this] {
        const int r = m_colonne->currentRow();
        if (r >= 0 && !m_nomiCampi->currentText().isEmpty())
            m_colonne->item(r, Espressione_)->setText(m_nomiCampi->currentText());
    });
    connect(m_verticale, &QRadioButton::toggled, this, &DesignerLista::orientamentoCambiato);
    connect(m_testi, &QListWidget::currentRowChanged, this, &DesignerLista::testoScelto);
    connect(m_testo, &QLineEdit::textEdited, this, &DesignerLista::testoCambiato);
    connect(m_font, &QFontComboBox::currentFontChanged, this, &DesignerLista::testoCambiato);
    connect(m_punti, &QSpinBox::valueChanged, this, &DesignerLista::testoCambiato);
    connect(m_grassetto, &QCheckBox::toggled, this, &DesignerLista::testoCambiato);
    connect(m_corsivo, &QCheckBox::toggled, this, &DesignerLista::testoCambiato);
    connect(bottoneSalva, &QPushButton::clicked, this, [this] {
        if (salva())
            accept();
    });
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    if (m_testi->count())
        m_testi->setCurrentRow(0);
    aggiornaAnteprima();
}

std::vector<BloccoRighe*> DesignerLista::blocchiColonne()
{
    std::vector<BloccoRighe*> b;
    if (!m_d.elenco)
        return b;
    for (BloccoRighe& r : m_d.elenco->intestazione)
        b.push_back(&r);
    for (BloccoRighe& r : m_d.elenco->righe)
        b.push_back(&r);
    for (BloccoRighe& r : m_d.elenco->piede)
        b.push_back(&r);
    return b;
}

void DesignerLista::riempiColonne()
{
    m_riempiendo = true;
    m_colonne->setRowCount(0);
    if (m_d.elenco && !m_d.elenco->righe.empty()) {
        const BloccoRighe& dettagli = m_d.elenco->righe.front();
        const BloccoRighe* testata = m_d.elenco->intestazione.empty() ? nullptr : &m_d.elenco->intestazione.front();
        m_colonne->setRowCount(int(dettagli.celle.size()));
        for (int i = 0; i < int(dettagli.celle.size()); ++i) {
            const Cella& c = dettagli.celle[size_t(i)];
            QString intestazione;
            if (testata && i < int(testata->celle.size()))
                intestazione = testata->celle[size_t(i)].testo.testo;
            m_colonne->setItem(i, Intestazione, new QTableWidgetItem(intestazione));
            m_colonne->setItem(i, Espressione_, new QTableWidgetItem(c.testo.testo));
            m_colonne->setItem(i, Larghezza, new QTableWidgetItem(QString::number(c.larghezza / 1000.0)));
            auto* combo = new QComboBox(m_colonne);
            combo->addItems({allineamento(0), allineamento(1), allineamento(2)});
            combo->setCurrentIndex(c.allineamento);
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
        const double mm = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && mm > 0 && mm < 1000)
            for (BloccoRighe* b : blocchiColonne())
                if (riga < int(b->celle.size()))
                    b->celle[size_t(riga)].larghezza = int(std::lround(mm * 1000));
    }
    aggiornaAnteprima();
}

void DesignerLista::sposta(int verso)
{
    const int r = m_colonne->currentRow();
    const int altra = r + verso;
    if (r < 0 || altra < 0 || altra >= m_colonne->rowCount())
        return;
    for (BloccoRighe* b : blocchiColonne())
        if (r < int(b->celle.size()) && altra < int(b->celle.size()))
            std::swap(b->celle[size_t(r)], b->celle[size_t(altra)]);
    riempiColonne();
    m_colonne->selectRow(altra);
    m_colonne->setCurrentCell(altra, Espressione_);
    aggiornaAnteprima();
}

void DesignerLista::orientamentoCambiato()
{
    const bool orizzontale = m_orizzontale->isChecked();
    if (orizzontale == (m_d.larghezza > m_d.altezza))
        return;
    const int vecchiaAltezza = m_d.altezza;
    std::swap(m_d.larghezza, m_d.altezza);
    m_d.orientamento = orizzontale ? 2 : 1;
    int spostamentoX = 0;
    if (m_d.elenco) {
        QRect& r = m_d.elenco->riquadro;
        const int destra = r.right(), basso = r.bottom();
        spostamentoX = basso - destra;
        r.setRight(basso);
        r.setBottom(destra);
    }
    // Objects below the list keep their distance from the page's bottom and follow its right side.
    for (OggettoTesto& o : m_d.testi)
        if (m_d.elenco && o.riquadro.top() >= std::max(m_d.elenco->riquadro.bottom(), m_d.elenco->riquadro.right()) - std::abs(spostamentoX) - 1
            && o.riquadro.top() > vecchiaAltezza / 2)
            o.riquadro.translate(spostamentoX, m_d.altezza - vecchiaAltezza);
    aggiornaAnteprima();
}

void DesignerLista::testoScelto()
{
    const int i = m_testi->currentRow();
    if (i < 0 || i >= int(m_d.testi.size()))
        return;
    const OggettoTesto& o = m_d.testi[size_t(i)];
    const FontLista f = o.font.value_or(m_d.fontBase);
    m_riempiendo = true;
    m_testo->setText(o.righe.empty() ? QString() : o.righe.front().testo);
    m_font->setCurrentFont(QFont(f.nome));
    m_famigliaMostrata = m_font->currentFont().family();
    m_punti->setValue(int(std::lround(f.punti)));
    m_grassetto->setChecked(f.grassetto);
    m_corsivo->setChecked(f.corsivo);
    m_riempiendo = false;
}

void DesignerLista::testoCambiato()
{
    const int i = m_testi->currentRow();
    if (m_riempiendo || i < 0 || i >= int(m_d.testi.size()))
        return;
    OggettoTesto& o = m_d.testi[size_t(i)];
    if (!o.righe.empty())
        o.righe.front().testo = m_testo->text();
    FontLista f = o.font.value_or(m_d.fontBase);
    // A font not installed here shows as its substitute: its name stays unless another is chosen.
    if (m_font->currentFont().family() != m_famigliaMostrata)
        f.nome = m_font->currentFont().family();
    f.punti = m_punti->value();
    f.grassetto = m_grassetto->isChecked();
    f.corsivo = m_corsivo->isChecked();
    o.font = f;
    m_testi->item(i)->setText(m_testo->text());
    aggiornaAnteprima();
}

std::optional<pagine::Pagina> DesignerLista::primaPagina(QString* errore) const
{
    DefinizioneLista d = m_d;
    if (!analizzaEspressioni(d, [this](const QString& n) { return m_valori(n, true).has_value(); }, errore))
        return std::nullopt;
    PrimaPagina destinazione;
    bool totali = false;
    auto valore = [this, &totali](const QString& nome, bool tabella) -> std::optional<Valore> {
        if (totali && nome.compare(QLatin1String("TipoRiga"), Qt::CaseInsensitive) == 0)
            return Valore::daTesto(QStringLiteral("TOTALI"));
        return m_valori(nome, tabella);
    };
    ImpaginatoreLista impaginatore(d, true, d.larghezza > d.altezza, valore, destinazione);
    impaginatore.stampa();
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
    if (pagina)
        m_anteprima->setPixmap(QPixmap::fromImage(pagine::RendererImmagine::immagine(*pagina, 48)));
}

bool DesignerLista::salva()
{
    QString errore;
    if (!primaPagina(&errore)) {
        lp::messageBoxInProcess(lp::MessageKind::Warning, QStringLiteral("Il report contiene un errore: ") + errore,
                                lp::Buttons::Ok, this);
        return false;
    }
    const QStringList righe = righeDefinizione(m_d);
    QByteArray byte;
    try {
        byte = lp::toWin1252Exact(righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    } catch (const lp::Error& e) {
        lp::messageBoxInProcess(lp::MessageKind::Warning, e.message(), lp::Buttons::Ok, this);
        return false;
    }
    QSaveFile file(m_file);
    // A file not written whole leaves the definition as it was (the temporary file goes with file).
    QString perche;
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
    f.close();
    if (!d) {
        lp::messageBoxInProcess(lp::MessageKind::Warning,
                                QStringLiteral("Il file %1 non è un report valido: %2").arg(file, errore), lp::Buttons::Ok,
                                LavoroLista::genitore(finestra));
        return LL_ERR_BAD_DEFINITION;
    }
    QStringList nomi;
    for (const auto& [nome, valore] : lavoro.campiDefiniti())
        nomi << nome;
    for (const auto& [nome, valore] : lavoro.variabili())
        nomi << nome;
    nomi.sort(Qt::CaseInsensitive);
    DesignerLista designer(std::move(*d), file, nomi,
                           [&lavoro](const QString& n, bool tabella) { return lavoro.valore(n, tabella); }, titolo,
                           LavoroLista::genitore(finestra));
    designer.resize(1100, 700);
    return lp::execModalInProcess(designer) == QDialog::Accepted ? LL_OK : LL_ERR_USER_ABORTED;
}

} // namespace cm32l6
