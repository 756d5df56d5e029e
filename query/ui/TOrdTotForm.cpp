/*
 * Shows the result's fields in two pairs of lists and turns the user's arrangement into new column
 * codes. An entry carries, under Qt::UserRole, the index of its field in m_campi, so it can travel
 * between lists and still be traced back to its field. The constructor fills the lists from
 * ListeIniziali, sposta moves entries, and aggiorna reads the lists back through posti and passes
 * the indices to CodiciAggiornati. m_codici is filled only there, so Codici stays empty when the
 * dialog is closed in another way.
 */
#include "query/ui/TOrdTotForm.h"

#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace query {

namespace {
QListWidget* lista(QWidget* parent, const char* nome)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(nome));
    // Single selection matters to sposta, which moves just the current item.
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}
} // namespace

TOrdTotForm::TOrdTotForm(std::vector<CampoRisultato> campi, QWidget* parent) : QDialog(parent), m_campi(std::move(campi))
{
    setObjectName(QStringLiteral("OrdTotForm"));
    setWindowTitle(QStringLiteral("Ordinamento e Totali"));
    auto* g = new QGridLayout(this);
    ListDisponibili = lista(this, "ListDisponibili");
    ListChiave = lista(this, "ListChiave");
    ListNumerici = lista(this, "ListNumerici");
    ListTotali = lista(this, "ListTotali");
    ListCriterio = lista(this, "ListCriterio");
    g->addWidget(new QLabel(QStringLiteral("Campi disponibili:"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Chiave di ordinamento:"), this), 0, 1);
    g->addWidget(ListDisponibili, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Chiave:"), this), 1, 1);
    g->addWidget(ListChiave, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Criterio di ordinamento:"), this), 1, 2);
    g->addWidget(ListCriterio, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Campi numerici:"), this), 3, 0);
    g->addWidget(new QLabel(QStringLiteral("Campi con totali alla fine:"), this), 3, 1);
    g->addWidget(ListNumerici, 5, 0);
    g->addWidget(new QLabel(QStringLiteral("Campi con totali:"), this), 4, 1);
    g->addWidget(ListTotali, 5, 1);
    auto* bottoni = new QHBoxLayout;
    ButtonChiudi = new QPushButton(QStringLiteral("Ch&iudi"), this);
    ButtonChiudi->setObjectName(QStringLiteral("ButtonChiudi"));
    ButtonAggiorna = new QPushButton(QStringLiteral("&Aggiorna"), this);
    ButtonAggiorna->setObjectName(QStringLiteral("ButtonAggiorna"));
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off, Enter
    // pressed in a list does not trigger either button.
    for (QPushButton* b : {ButtonChiudi, ButtonAggiorna})
        b->setAutoDefault(false);
    bottoni->addStretch();
    bottoni->addWidget(ButtonAggiorna);
    bottoni->addWidget(ButtonChiudi);
    g->addLayout(bottoni, 6, 0, 1, 3);

    // Works on m_campi because the parameter campi has already been moved from in the initialiser
    // list.
    const ListeOrdinamento l = ListeIniziali(m_campi);
    auto riempi = [this](QListWidget* w, const std::vector<int>& posti) {
        for (int i : posti) {
            auto* item = new QListWidgetItem(m_campi[size_t(i)].nome, w);
            // The index into m_campi, not the name, identifies the field when posti reads the list
            // back.
            item->setData(Qt::UserRole, i);
        }
    };
    riempi(ListDisponibili, l.disponibili);
    riempi(ListChiave, l.chiave);
    riempi(ListNumerici, l.numerici);
    riempi(ListTotali, l.totali);
    ListCriterio->addItems({QStringLiteral("Crescente"), QStringLiteral("Decrescente")});
    // Row 0 is ascending and row 1 descending; aggiorna relies on the same order.
    ListCriterio->setCurrentRow(l.decrescente ? 1 : 0);

    connect(ListDisponibili, &QListWidget::itemDoubleClicked, this, [this] { sposta(ListDisponibili, ListChiave); });
    connect(ListChiave, &QListWidget::itemDoubleClicked, this, [this] { sposta(ListChiave, ListDisponibili); });
    connect(ListNumerici, &QListWidget::itemDoubleClicked, this, [this] { sposta(ListNumerici, ListTotali); });
    connect(ListTotali, &QListWidget::itemDoubleClicked, this, [this] { sposta(ListTotali, ListNumerici); });
    connect(ButtonChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonAggiorna, &QPushButton::clicked, this, [this] { aggiorna(); });
}

void TOrdTotForm::sposta(QListWidget* da, QListWidget* a)
{
    QListWidgetItem* scelta = da->currentItem();
    // clearSelection leaves a current item behind, so an entry must also be selected to be moved.
    if (!scelta || !scelta->isSelected())
        return;
    // Only moves into the key are limited. With a maximum of 3, a key of 2 entries still takes one
    // more, while a key of 3 refuses it and the entry stays where it was.
    if (a == ListChiave && ListChiave->count() > MassimoCampiChiave - 1) {
        lp::showMessage(MessaggioTroppiCampi(), this);
        return;
    }
    // takeItem gives up ownership without deleting the item and addItem takes it over, so the
    // stored index moves along with the text.
    a->addItem(da->takeItem(da->row(scelta)));
    da->clearSelection();
}

// Returns the field indices from top to bottom, so for ListChiave the order of the entries is the
// order of the sort key.
std::vector<int> TOrdTotForm::posti(const QListWidget* lista)
{
    std::vector<int> p;
    for (int i = 0; i < lista->count(); ++i)
        p.push_back(lista->item(i)->data(Qt::UserRole).toInt());
    return p;
}

void TOrdTotForm::aggiorna()
{
    // The codes must be stored before accept, as the caller may read Codici once the dialog has
    // closed.
    m_codici = CodiciAggiornati(m_campi, posti(ListChiave), posti(ListTotali), ListCriterio->currentRow() == 1);
    accept();
}

} // namespace query
