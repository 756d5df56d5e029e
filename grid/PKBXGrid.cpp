/*
 * Lets the user edit the stored layout rows of one grid, with a painted cell for each column's
 * colour. The query, its update commands and its transaction belong to the form: the constructor
 * builds the widgets and then loads the rows, the buttons change the current row, and Chiudi
 * commits. RilasciaGriglia instead rolls back and closes the query, after which CaricaGriglia can
 * open it again. Button actions run inside lp::guarded.
 */
#include "grid/PKBXGrid.h"

#include "grid/model/AspettoSql.h"
#include "platform/HandlerGuard.h"
#include "platform/ColorValue.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/CreaComandiAggiornamento.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

TPKBXGridForm::TPKBXGridForm(const QString& tabellaAspetto, int codiceProgetto, int utente, int situazione,
                             lp::Database* database, QWidget* parent)
    : QDialog(parent), m_tabella(tabellaAspetto), m_progetto(codiceProgetto), m_utente(utente), m_situazione(situazione)
{
    setObjectName(QStringLiteral("PKBXGridForm"));
    QueryAspetto.setObjectName(QStringLiteral("QueryAspetto"));
    TransactionAspetto.setDatabase(database);
    QueryAspetto.database = database;
    QueryAspetto.transaction = &TransactionAspetto;
    SourceAspetto.setDataSet(&QueryAspetto);

    DBGridAspetto = new lp::DBGrid(this);
    DBGridAspetto->setObjectName(QStringLiteral("DBGridAspetto"));
    DBGridAspetto->setDataSource(&SourceAspetto);
    // Only the colour column is painted here, as a filled cell in place of its number; for the
    // others the handler returns false. A value of 0 or null is shown in the window colour.
    DBGridAspetto->onDrawColumnCell = [this](QPainter& painter, const QStyleOptionViewItem& option, lp::Field& field,
                                             int row) {
        if (field.fieldName().compare(QLatin1String("COLORECOLONNA"), Qt::CaseInsensitive) != 0)
            return false;
        const lp::ColorValue colore = QueryAspetto.valueAt(row, field.index()).toInt();
        painter.fillRect(option.rect, lp::toQColor(colore == 0 ? lp::clWindow : colore));
        // The fill hides the usual selection background, so a frame inside the cell marks the
        // selected one.
        if (option.state & QStyle::State_Selected) {
            painter.save();
            painter.setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            painter.drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter.restore();
        }
        return true;
    };

    auto bottone = [this](const char* nome, const char* titolo) {
        auto* b = new QPushButton(QString::fromUtf8(titolo), this);
        b->setObjectName(QString::fromLatin1(nome));
        // Buttons in a QDialog are auto-default, so Enter could otherwise press one of them.
        b->setAutoDefault(false);
        return b;
    };
    ButtonCambiaColore = bottone("ButtonCambiaColore", "Cambia Colore");
    ButtonColoreDefault = bottone("ButtonColoreDefault", "Colore Default");
    ButtonAspettoBase = bottone("ButtonAspettoBase", "Aspetto Base");
    ButtonChiudi = bottone("ButtonChiudi", "Ch&iudi");
    auto comando = [this](void (TPKBXGridForm::*azione)()) {
        return [this, azione] { lp::guarded(this, [this, azione] { (this->*azione)(); }); };
    };
    connect(ButtonCambiaColore, &QPushButton::clicked, this, comando(&TPKBXGridForm::CambiaColore));
    connect(ButtonColoreDefault, &QPushButton::clicked, this, comando(&TPKBXGridForm::ColoreDefault));
    connect(ButtonChiudi, &QPushButton::clicked, this, comando(&TPKBXGridForm::Chiudi));
    connect(ButtonAspettoBase, &QPushButton::clicked, this, [this] {
        lp::guarded(this, [this] {
            // The action belongs to whoever opens the form; with no handler set the button does
            // nothing.
            if (onAspettoBase)
                onAspettoBase(*this);
        });
    });

    auto* bottoni = new QVBoxLayout;
    for (QPushButton* b : {ButtonCambiaColore, ButtonColoreDefault, ButtonAspettoBase})
        bottoni->addWidget(b);
    bottoni->addStretch();
    bottoni->addWidget(ButtonChiudi);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(DBGridAspetto, 1);
    layout->addLayout(bottoni);
    resize(620, 420);

    // Must come last, since loading also measures DBGridAspetto and the layout.
    CaricaGriglia();
}

TPKBXGridForm::~TPKBXGridForm()
{
    // The grid is a child widget, deleted by the base destructor after this form's members are
    // gone; it must let go of SourceAspetto before that.
    DBGridAspetto->setDataSource(nullptr);
    // An exception leaving a destructor would end the program.
    try {
        QueryAspetto.close();
    } catch (...) {
        // A connection lost meanwhile: the rows go with the form.
    }
}

// Whatever was not committed is lost here, unlike in Chiudi.
void TPKBXGridForm::RilasciaGriglia()
{
    QueryAspetto.close();
    if (TransactionAspetto.inTransaction())
        TransactionAspetto.rollback();
}

void TPKBXGridForm::CaricaGriglia()
{
    QueryAspetto.close();
    const kbx::ChiaveGriglia chiave{m_situazione, m_utente, m_progetto};
    QueryAspetto.sql = kbx::RigheGrigliaPersonalizzazione(m_tabella, chiave);
    lp::CreaComandiAggiornamento(QueryAspetto, m_tabella, QStringLiteral("UPDATE"), UpdateAspetto);
    UpdateAspetto.modifySql << kbx::RigheDovePersonalizzazione(chiave);
    // With no insert statement, the form's update object only serves changes to existing rows.
    UpdateAspetto.insertSql.clear();
    QueryAspetto.updateObject = &UpdateAspetto;
    QueryAspetto.open();
    // The position stays in the data set though it isn't shown, and the field name can be read but
    // not edited.
    QueryAspetto.fieldByName(QStringLiteral("Posizione"))->setVisible(false);
    QueryAspetto.fieldByName(QStringLiteral("NomeCampo"))->readOnly = true;
    AllargaPerLeColonne();
}

void TPKBXGridForm::showEvent(QShowEvent* evento)
{
    // Measured again because the screen and the widths may have changed since the constructor.
    AllargaPerLeColonne();
    QDialog::showEvent(evento);
}

void TPKBXGridForm::AllargaPerLeColonne()
{
    // Every column, colour and visibility included, is on screen at its default width: the grid
    // is as wide as its columns; on a screen too narrow for that the two text columns give way.
    lp::DBGrid* g = DBGridAspetto;
    // Frame, scroll bar and two spare pixels are counted besides the visible columns.
    int colonne = 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width() + 2;
    for (int i = 0; i < g->model()->columnCount(); ++i)
        if (!g->isColumnHidden(i))
            colonne += g->columnWidth(i);
    if (const QScreen* schermo = screen()) {
        // What the dialog needs beside the grid is taken from the screen's width. With columns of
        // 900, a screen of 1000 and 150 beside the grid, the limit is 842 and 58 must go: a text
        // column of 200 shrinks to 142.
        const int resto = std::max(0, width() - g->width());
        const int massimo = schermo->availableGeometry().width() - resto - 8;
        int eccesso = colonne - massimo;
        for (int i = 0; eccesso > 0 && i < g->columnCount(); ++i) {
            lp::DBGridColumn c = g->column(i);
            const QString nome = c.field() ? c.field()->fieldName().toUpper() : QString();
            if (nome != QLatin1String("NOMECAMPO") && nome != QLatin1String("NOMECOLONNA"))
                continue;
            // No column is narrowed below 80, and one already narrower loses nothing, so some
            // excess may remain.
            const int via = std::min(eccesso, std::max(0, c.width() - 80));
            c.setWidth(c.width() - via);
            eccesso -= via;
            colonne -= via;
        }
    }
    g->setMinimumWidth(colonne);
    if (layout())
        layout()->activate();
}

void TPKBXGridForm::CambiaColore()
{
    if (!QueryAspetto.active() || QueryAspetto.isEmpty())
        return;
    lp::Field* colore = QueryAspetto.fieldByName(QStringLiteral("ColoreColonna"));
    const lp::ColorValue attuale = colore->asInteger();
    QColorDialog ColorDialog1(this);
    ColorDialog1.setObjectName(QStringLiteral("ColorDialog1"));
    ColorDialog1.setCurrentColor(lp::toQColor(attuale == 0 ? lp::clWindow : attuale));
    if (lp::execModal(ColorDialog1) != QDialog::Accepted)
        return;
    // Editing starts only after the dialog is accepted, so cancelling leaves the row untouched.
    // Nothing is posted here.
    QueryAspetto.edit();
    colore->setValue(lp::fromQColor(ColorDialog1.currentColor()));
}

void TPKBXGridForm::ColoreDefault()
{
    if (!QueryAspetto.active() || QueryAspetto.isEmpty())
        return;
    QueryAspetto.edit();
    // The colour becomes null, not a fixed colour, and its cell is then painted in the window
    // colour.
    QueryAspetto.fieldByName(QStringLiteral("ColoreColonna"))->clear();
}

void TPKBXGridForm::Chiudi()
{
    // The pending edit has to be settled before the commit. If either step throws, done isn't
    // reached and the form stays open.
    QueryAspetto.checkBrowseMode();
    if (TransactionAspetto.inTransaction())
        TransactionAspetto.commit();
    done(QDialog::Accepted);
}

// QDialog calls this for Escape and for the window's close button, so those ways out also commit
// the changes and end with Accepted.
void TPKBXGridForm::reject()
{
    lp::guarded(this, [this] { Chiudi(); });
}
