/*
 * Runs the result grid, which shows either the whole result or, in the record view, the current
 * row as a list of field names and values. Keys and buttons change the layout, the number format
 * or the font, and changes that affect the printed layout clear ReportAggiornato. Formats live in
 * the engine's CodiciColonna, read through Codice and used both when cells are painted and when
 * the record view is filled. Switching views swaps the dataset behind the grid between TabRispTmp
 * and TabRecTmp, with VistaRecord telling the other methods which one is showing.
 */
#include "query/ui/VistaRisultato.h"

#include "platform/DBGrid.h"
#include "platform/DBGridModel.h"
#include "platform/DataSource.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/db/Query.h"
#include "query/model/CodiciColonna.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TIBLQueryForm.h"
#include "query/ui/TInsSommaForm.h"
#include "query/ui/TSommaForm.h"
#include "services/TextHelpers.h"

#include <QAction>
#include <QApplication>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace query {

namespace {
// Greatest number of characters stored in one Dato value.
constexpr int LunghezzaDato = 100;

// Number formats are applied in the grid to these kinds only; integers keep their normal text.
bool raggruppabile(lp::FieldKind k) { return k == lp::FieldKind::Float || k == lp::FieldKind::BCD; }
bool memoOBlob(lp::FieldKind k) { return k == lp::FieldKind::Memo || k == lp::FieldKind::Blob; }
} // namespace

VistaRisultato::VistaRisultato(TIBLQueryForm& finestra) : QObject(&finestra), m_f(finestra)
{
    lp::DBGrid* g = m_f.DBGrid2;
    g->onKeyUp = [this](lp::DBGrid&, QKeyEvent& e) { TastoRilasciato(e.key()); };
    g->onDrawColumnCell = [this](QPainter& p, const QStyleOptionViewItem& o, lp::Field& c, int riga) {
        return disegnaCella(p, o, c, riga);
    };
    // Moving a column with the mouse only clears ReportAggiornato.
    connect(g->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { m_f.ReportAggiornato = false; });
    connect(m_f.ButtonCappotta, &QToolButton::clicked, this, [this] {
        m_f.ReportAggiornato = false;
        lp::guarded(&m_f, [this] { CambiaVistaRecord(); });
    });
    connect(m_f.ButtonFont, &QToolButton::clicked, this, [this] { lp::guarded(&m_f, [this] { ScegliFont(); }); });
    connect(m_f.ButtonSomma, &QPushButton::clicked, this, [this] { lp::guarded(&m_f, [this] { Somma(); }); });
    connect(m_f.MenuInserisciSomma, &QAction::triggered, this, [this] { lp::guarded(&m_f, [this] { InserisciSomma(); }); });
}

// Codes are found by the field's number, not by the column's place on screen. A number outside the
// vector reads as 0, and SetCodice ignores it.
int VistaRisultato::Codice(const lp::Field& campo) const
{
    const auto& codici = m_f.Motore()->Motore.CodiciColonna;
    const int n = campo.fieldNo();
    return n >= 0 && n < int(codici.size()) ? codici[size_t(n)] : 0;
}

void VistaRisultato::SetCodice(const lp::Field& campo, int codice)
{
    auto& codici = m_f.Motore()->Motore.CodiciColonna;
    const int n = campo.fieldNo();
    if (n >= 0 && n < int(codici.size()))
        codici[size_t(n)] = codice;
}

void VistaRisultato::TastoRilasciato(int tasto)
{
    // The layout keys work on the result; the one-record view shows its own table.
    switch (tasto) {
    case Qt::Key_F3:
        if (!m_f.VistaRecord)
            NascondiCampo();
        break;
    case Qt::Key_F4:
        if (!m_f.VistaRecord)
            AspettoBase();
        break;
    case Qt::Key_F5:
        if (!m_f.VistaRecord)
            Raggruppa();
        break;
    // Works in both views, since it is also the way back from the record view.
    case Qt::Key_F7: CambiaVistaRecord(); break;
    default: break;
    }
}

void VistaRisultato::NascondiCampo()
{
    lp::DataSet& r = m_f.TabRispTmp;
    if (!r.active())
        return;
    int visibili = 0;
    for (int i = 0; i < r.fieldCount(); ++i)
        visibili += r.field(i)->visible() ? 1 : 0;
    lp::Field* scelto = m_f.DBGrid2->selectedField();
    // At least one column always stays visible: with a single one left, the request is ignored.
    if (visibili <= 1 || !scelto || !scelto->visible())
        return;
    m_f.ReportAggiornato = false;
    scelto->setVisible(false);
}

void VistaRisultato::TitoliTagliati(lp::DataSet& ds)
{
    for (int i = 0; i < ds.fieldCount(); ++i) {
        lp::Field* c = ds.field(i);
        // Cuts the title to the column's width in characters: with a width of 5, "Cognome" becomes
        // "Cogno". Widths must therefore be set before this is called.
        c->setDisplayLabel(c->fieldName().left(c->displayWidth()));
    }
}

void VistaRisultato::AspettoBase()
{
    lp::Query& r = m_f.TabRispTmp;
    m_f.ReportAggiornato = false;
    // Reopening comes first, then the titles are cut on the reopened fields, and the columns are
    // rebuilt last from them. The codes in CodiciColonna are not touched.
    r.close();
    r.open();
    TitoliTagliati(r);
    m_f.DBGrid2->restoreDefaultColumns();
}

void VistaRisultato::Raggruppa()
{
    lp::Field* scelto = m_f.DBGrid2->selectedField();
    // The selected field may belong to the record view's table, which has no column codes.
    if (!scelto || scelto->dataSet() != &m_f.TabRispTmp)
        return;
    m_f.ReportAggiornato = false;
    const int codice = Codice(*scelto);
    // Takes the grouping out of the code, steps it to the next one and puts it back into the old
    // code, so the cycle continues at each F5.
    SetCodice(*scelto, AggTipoRaggruppamento(codice, ProssimoRaggruppamento(TipoRaggruppamento(codice))));
    m_f.DBGrid2->viewport()->update();
}

VistaRisultato::Cella VistaRisultato::TestoCella(const lp::Field& campo, int riga) const
{
    lp::DataSet* ds = campo.dataSet();
    const int indice = campo.index();
    // The dataset is tested first because the fields of the record view's table have numbers too,
    // and these would pick up codes of unrelated result columns.
    if (ds == &m_f.TabRispTmp && raggruppabile(campo.kind())) {
        const int tipo = TipoRaggruppamento(Codice(campo));
        if (tipo == 1 || tipo == 2) {
            const QVariant v = ds->valueAt(riga, indice);
            // Null counts as zero here, so under type 1 it appears as FormatoDueDecimali shows
            // zero, as empty text.
            const double valore = v.isNull() ? 0.0 : v.toDouble();
            return {tipo == 1 ? lp::FormatoDueDecimali(valore) : lp::FormatoSenzaDecimali(valore), true};
        }
    }
    return {ds->displayTextAt(riga, indice), false};
}

bool VistaRisultato::disegnaCella(QPainter& painter, const QStyleOptionViewItem& option, lp::Field& campo, int riga)
{
    // Texts are left to the grid; only the cells whose text or side differ from its own are drawn
    // here, through the style as the grid would.
    const bool numerico = lp::isNumericKind(campo.kind());
    if (!numerico)
        return false;
    const Cella c = TestoCella(campo, riga);
    // The option arrives const, so a copy carries the replaced text and alignment; colours, font
    // and selection state stay as the grid set them.
    QStyleOptionViewItem o = option;
    o.text = c.testo;
    o.features |= QStyleOptionViewItem::HasDisplay;
    // Only numbers formatted by their grouping go to the right; other numeric cells stay on the
    // left.
    o.displayAlignment = (c.destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QWidget* w = option.widget;
    // An option without a widget falls back to the application's style.
    QStyle* stile = w ? w->style() : QApplication::style();
    stile->drawControl(QStyle::CE_ItemViewItem, &o, &painter, w);
    return true;
}

void VistaRisultato::CambiaVistaRecord()
{
    if (m_f.VistaRecord)
        EsciVistaRecord();
    else
        EntraVistaRecord();
}

// Copies the current row of the result into the record table, one line or more for each visible
// field. It must run while the result stands on the wanted row.
void VistaRisultato::riempiRecTmp()
{
    lp::MemoryTable& rec = m_f.TabRecTmp;
    if (rec.active())
        rec.emptyTable();
    else
        rec.open();
    // Reset before the early return, so an empty result leaves 0 and not the length from an
    // earlier record.
    m_f.LunghezzaMassimaDato = 0;
    lp::Query& r = m_f.TabRispTmp;
    if (!r.active() || r.isEmpty())
        return;
    lp::Field* nome = rec.fieldByName(QStringLiteral("NomeCampo"));
    lp::Field* dato = rec.fieldByName(QStringLiteral("Dato"));
    // Also tracks the longest text written, which is why all rows are added through it.
    auto aggiungi = [&](const QString& n, const QString& d) {
        rec.append();
        nome->setValue(n);
        dato->setValue(d);
        rec.post();
        m_f.LunghezzaMassimaDato = std::max(m_f.LunghezzaMassimaDato, int(d.size()));
    };
    for (int i = 0; i < r.fieldCount(); ++i) {
        lp::Field* c = r.field(i);
        if (!c->visible())
            continue;
        const int tipo = TipoRaggruppamento(Codice(*c));
        if (c->kind() == lp::FieldKind::Float && (tipo == 1 || tipo == 2)) {
            aggiungi(c->fieldName(), tipo == 1 ? lp::FormatoDueDecimali(c->asFloat()) : lp::FormatoSenzaDecimali(c->asFloat()));
        } else if (memoOBlob(c->kind())) {
            // One row per line of at most 100 characters; an empty text still shows its field.
            const QString testo = c->asString();
            int da = 0;
            // The body runs before the test, so an empty text still gives one row.
            do {
                const lp::RigaMemo riga = lp::SpezzaRigaMemo(testo, da, LunghezzaDato);
                aggiungi(c->fieldName(), riga.riga);
                // Without this exit, a split that consumed nothing would repeat the same offset
                // for ever.
                if (riga.consumati <= 0)
                    break;
                // Advances by the characters consumed, which need not equal the length of the row
                // written.
                da += riga.consumati;
            } while (da < testo.size());
        } else {
            // The cut comes before the line breaks are removed, so the stored text can be shorter
            // than 100 characters even when the original is longer.
            aggiungi(c->fieldName(), lp::TogliRitorniACapo(c->displayText().left(LunghezzaDato)));
        }
    }
    // Appending leaves the cursor on the last row; the view should open at the first field.
    rec.first();
}

// Swaps the toolbar between the two views: the buttons and key labels that concern the whole
// result give way to ButtonChiudi1.
void VistaRisultato::posizionaBottoni(bool vistaRecord)
{
    for (QWidget* b : std::initializer_list<QWidget*>{m_f.ButtonSomma, m_f.ButtonOrdTot, m_f.ButtonEsporta,
                                                      m_f.ButtonGrafico, m_f.ButtonRitornaQuery}) {
        b->setVisible(!vistaRecord);
        b->setEnabled(!vistaRecord);
    }
    for (QLabel* l : {m_f.LabelF3, m_f.LabelF4, m_f.LabelF5})
        l->setVisible(!vistaRecord);
    m_f.ButtonChiudi1->setVisible(vistaRecord);
    m_f.ButtonChiudi1->setEnabled(vistaRecord);
    if (vistaRecord)
        m_f.ButtonChiudi1->setGeometry(493, 4, 70, 25);
    // Only the horizontal place changes. In the record view ButtonFont, ButtonCappotta and
    // ButtonStampa stand at 368, 393 and 419, to the left of ButtonChiudi1 at 493.
    m_f.ButtonStampa->move(vistaRecord ? 419 : 278, m_f.ButtonStampa->y());
    m_f.ButtonCappotta->move(vistaRecord ? 393 : 31, m_f.ButtonCappotta->y());
    m_f.ButtonFont->move(vistaRecord ? 368 : 6, m_f.ButtonFont->y());
}

void VistaRisultato::EntraVistaRecord()
{
    // Filled before the grid is switched over, so the grid meets a finished table.
    riempiRecTmp();
    lp::DBGrid* g = m_f.DBGrid2;
    g->dataSource()->setDataSet(&m_f.TabRecTmp);
    m_f.VistaRecord = true;
    posizionaBottoni(true);
    lp::Field* dato = m_f.TabRecTmp.fieldByName(QStringLiteral("Dato"));
    // Turns the space left beside the name column into characters, 8 pixels each: a grid 830 wide
    // gives 560 / 8 + 1 = 71. A narrow one of 200 would give -7, which is raised to 1. This
    // precedes TitoliTagliati, which cuts titles by this width.
    dato->setDisplayWidth(std::max(1, (g->width() - 270) / 8 + 1));
    TitoliTagliati(m_f.TabRecTmp);
    g->restoreDefaultColumns();
    m_f.Panel1->show();
    m_f.Panel2->show();
    m_f.SettaggioControlli();
    // Set after SettaggioControlli so that this state is the one that remains; EsciVistaRecord
    // does the opposite at the same point.
    m_f.ButtonChiudi1->setEnabled(true);
}

void VistaRisultato::EsciVistaRecord()
{
    posizionaBottoni(false);
    lp::DBGrid* g = m_f.DBGrid2;
    // The result keeps its own layout: only the grid's source changes back.
    g->dataSource()->setDataSet(&m_f.TabRispTmp);
    // Cleared before SettaggioControlli, so the controls are set up for the result view.
    m_f.VistaRecord = false;
    m_f.Panel1->show();
    m_f.Panel2->show();
    m_f.SettaggioControlli();
    m_f.ButtonChiudi1->setEnabled(false);
}

void VistaRisultato::ScegliFont()
{
    QFontDialog dialogo(&m_f);
    dialogo.setObjectName(QStringLiteral("FontDialog1"));
    // Uses Qt's own dialog on every platform instead of the system's.
    dialogo.setOption(QFontDialog::DontUseNativeDialog, true);
    dialogo.setCurrentFont(m_f.DBGrid2->font());
    if (lp::execModal(dialogo) != QDialog::Accepted)
        return;
    const QFont scelto = dialogo.selectedFont();
    m_f.FontDialog1 = scelto;
    m_f.FontFinestra = scelto;
    m_f.ReportAggiornato = false;
    lp::DBGrid* g = m_f.DBGrid2;
    g->setFont(scelto);
    g->horizontalHeader()->setFont(scelto);
    // Row height follows the font with 6 pixels to spare: a font 15 high gives rows of 21.
    g->verticalHeader()->setDefaultSectionSize(QFontMetrics(scelto).height() + 6);
    g->gridModel()->resetColumns();
}

void VistaRisultato::Somma()
{
    TSommaForm dialogo(m_f.TabRispTmp, &m_f);
    // As long as FontFinestra has the family of FontSentinella the dialog keeps its default font;
    // ScegliFont replaces that value.
    if (m_f.FontFinestra.family() != TIBLQueryForm::FontSentinella())
        dialogo.setFont(m_f.FontFinestra);
    // The outcome is ignored because the dialog only displays a total and has nothing to hand
    // back.
    lp::execModal(dialogo);
}

void VistaRisultato::InserisciSomma()
{
    // The fields of the main table, read from a SELECT of it on the private connection.
    QStringList campi;
    {
        // The inner block ends the query before the dialog opens; only the field names outlive it.
        lp::Query tabella;
        tabella.database = &m_f.Motore()->Motore.database();
        tabella.sql = QStringList{QStringLiteral("SELECT * FROM ") + m_f.NomeTabella};
        tabella.open();
        using K = lp::FieldKind;
        for (int i = 0; i < tabella.fieldCount(); ++i) {
            const K k = tabella.field(i)->kind();
            // Not the same kinds as in TSommaForm: LargeInt is accepted here and Currency is not.
            if (k == K::SmallInt || k == K::Integer || k == K::Float || k == K::BCD || k == K::LargeInt)
                campi << tabella.field(i)->fieldName();
        }
        tabella.close();
    }
    TInsSommaForm dialogo(campi, &m_f);
    if (lp::execModal(dialogo) != QDialog::Accepted)
        return;
    const QString campo = dialogo.Campo();
    TabellaInterrogazione& t = m_f.TabIntTmp;
    // Settles an edit still pending on another row before the cursor moves.
    t.checkBrowseMode();
    // ValoreA reads a row without moving the cursor, so the current row changes only when the name
    // matches exactly. If no row bears the name, nothing is written.
    for (int i = 0; i < t.recordCount(); ++i)
        if (t.ValoreA(i, t.Nome()).toString() == campo) {
            // Rows count from 0 in ValoreA and from 1 in setRecNo, so row 0 is record 1.
            t.setRecNo(i + 1);
            t.edit();
            // The row is left in edit state, as after the keys that change a condition, and the
            // search ends at the first match.
            t.Condizione()->setValue(TInsSommaForm::CondizioneSomma(campo, dialogo.Titolo()));
            return;
        }
}

} // namespace query
