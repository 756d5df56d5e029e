/*
 * Shows one table in a search grid and lets the user pick a row. The constructor wires query, data
 * source and grid but opens nothing; apri() opens the query, whose events build the SQL, load the
 * stored layout and set the captions. valoreScelto() must be read while the query is open, because
 * the destructor closes it, and that close saves the layout. The grid's tag is the shared switch:
 * while a search holds it at 1, opening and closing leave the base SQL and the layout alone.
 */
#include "suite/brenix/TKBXRicercheForm.h"

#include "grid/KBXGrid.h"
#include "platform/DataSource.h"
#include "platform/db/Query.h"
#include "services/PosizioneFinestre.h"
#include "services/TabX.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace brenix {

// The request is copied but servizi is kept by reference, and the query points into its database
// and transaction: it must outlive the form.
TKBXRicercheForm::TKBXRicercheForm(const RichiestaKBX& richiesta, lp::TTabXForm& servizi, QWidget* parent)
    : QDialog(parent), m_richiesta(richiesta), m_servizi(servizi)
{
    setObjectName(QStringLiteral("KBXRicercheForm"));
    setWindowTitle(QStringLiteral("Ricerca - ") + richiesta.NomeTabella);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);
    resize(640, 420);

    QueryRicerca = new lp::Query(this);
    QueryRicerca->setObjectName(QStringLiteral("QueryRicerca"));
    QueryRicerca->database = &servizi.IBDatabase1;
    QueryRicerca->transaction = &servizi.IBTransaction1;
    m_sorgente = new lp::DataSource(this);
    m_sorgente->setDataSet(QueryRicerca);

    GridRicerca = new TKBXGrid(this);
    GridRicerca->setObjectName(QStringLiteral("GridRicerca"));
    GridRicerca->Loaded();
    GridRicerca->setDataSource(m_sorgente);
    GridRicerca->onDblClick = [this](lp::DBGrid&) { accept(); };
    // Enter picks the row even where the grid would take the key for itself.
    GridRicerca->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(GridRicerca);

    // The list's statement: the search columns and the returned ones, names checked as plain.
    QStringList colonne;
    for (const auto& [nome, etichetta] : richiesta.CampiRic)
        colonne << nome.toUpper();
    // A returned column that is also a search column is selected once: CODICE and DESCRIZIONE with
    // a returned codice still give two columns. Both sides are compared in capitals.
    for (const QString& nome : richiesta.CampiRitorno)
        if (!colonne.contains(nome.toUpper()))
            colonne << nome.toUpper();
    // Runs at each open, not just the first. During a search the statement already set must stay,
    // so nothing is rebuilt.
    QueryRicerca->beforeOpen = [this, colonne](lp::DataSet&) {
        if (GridRicerca->tag != 0)
            return;
        QueryRicerca->sql = QStringList{QStringLiteral("SELECT"), QStringLiteral("  ") + colonne.join(QStringLiteral(",")),
                                        QStringLiteral("FROM"), QStringLiteral("  ") + m_richiesta.NomeTabella};
        GridRicerca->SQLIniziale = QueryRicerca->sql;
        GridRicerca->CaricaAspettoGriglia();
    };
    // The captions of the request; a user's own titles, stored with the layout, come after them.
    QueryRicerca->afterOpen = [this](lp::DataSet& d) {
        for (const auto& [nome, etichetta] : m_richiesta.CampiRic)
            if (lp::Field* f = d.findField(nome)) {
                f->setDisplayLabel(etichetta);
                GridRicerca->column(f->index()).setTitle(etichetta);
            }
    };
    // Saves the layout only outside a search and outside a restore, so that a passing state does
    // not replace the user's own.
    QueryRicerca->beforeClose = [this](lp::DataSet& d) {
        if (GridRicerca->tag == 0 && d.active() && !GridRicerca->RipristinoInCorso)
            GridRicerca->SalvaAspettoGriglia();
    };
    GridRicerca->OnInizioRicerca = [](TKBXGrid& g) { g.tag = 1; };
    GridRicerca->OnFineRicerca = [](TKBXGrid& g) { g.tag = 0; };
    GridRicerca->CodiceProgetto = richiesta.CodiceProgetto;
    GridRicerca->Utente = servizi.GetNumUser();
    // The table's own code replaces the shared grid code, and must be set before the first open
    // loads a layout.
    GridRicerca->setSituazione(situazioneGrigliaTabella(richiesta));
    GridRicerca->TabellaPrincipale = richiesta.NomeTabella;
    GridRicerca->TabellaPiccola = true;
    GridRicerca->Ditta = servizi.Ditta;
    GridRicerca->setSorgenteDati(QueryRicerca);
}

// Closed here, while the members that the beforeClose handler uses still exist. An exception
// leaving a destructor would end the program, so it is dropped.
TKBXRicercheForm::~TKBXRicercheForm()
{
    try {
        QueryRicerca->close();
    } catch (...) {
    }
}

void TKBXRicercheForm::apri()
{
    QueryRicerca->open();
    // Each pair is a separate locate, not part of one combined key; names absent from the list are
    // skipped.
    for (const auto& [nome, valore] : m_richiesta.PosizionaCampo)
        if (QueryRicerca->findField(nome))
            QueryRicerca->locate(nome, {valore});
    lp::CaricaPosizioneFinestra(this, m_servizi.GetNumUser(), m_richiesta.SituazioneForm, m_richiesta.CodiceProgettoForm,
                                &m_servizi.IBDatabase1);
}

// Only the first returned column counts. Without an open query, a current row or that field, the
// result is empty.
QString TKBXRicercheForm::valoreScelto() const
{
    if (!QueryRicerca->active() || QueryRicerca->recNo() < 1 || m_richiesta.CampiRitorno.empty())
        return QString();
    const lp::Field* f = QueryRicerca->findField(m_richiesta.CampiRitorno.front());
    return f ? f->asString() : QString();
}

// Returning true keeps the key from the grid, so Enter is not handled twice.
bool TKBXRicercheForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GridRicerca && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Covers Enter when the key reaches the dialog itself; other keys go on to QDialog, which closes
// on Esc.
void TKBXRicercheForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog sends both accept() and reject() through here, so the place is stored with or without a
// choice, before the window is hidden.
void TKBXRicercheForm::done(int result)
{
    try {
        lp::SalvaPosizioneFinestra(this, m_servizi.GetNumUser(), m_richiesta.SituazioneForm,
                                   m_richiesta.CodiceProgettoForm, &m_servizi.IBDatabase1);
    } catch (...) {
        // The place is a convenience: a failure to store it does not keep the form open.
    }
    QDialog::done(result);
}

} // namespace brenix
