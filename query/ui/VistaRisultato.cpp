#include "query/ui/VistaRisultato.h"

#include "platform/DBGrid.h"
#include "platform/DBGridModel.h"
#include "platform/DataSource.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/Query.h"
#include "query/engine/MotoreQuery.h"
#include "query/model/CodiciColonna.h"
#include "query/ui/ColonneGriglia.h"
#include "query/ui/FontScelto.h"
#include "query/ui/TInsSommaForm.h"
#include "query/ui/TSommaForm.h"
#include "services/FormatiTesto.h"

#include <QApplication>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace query {

namespace {
// Greatest number of characters stored in one Dato value.
constexpr int LunghezzaDato = 100;

// Number formats are applied in the grid to these kinds only; integers keep their normal text.
bool raggruppabile(lp::FieldKind k) { return k == lp::FieldKind::Float || k == lp::FieldKind::BCD; }
bool memoOBlob(lp::FieldKind k) { return k == lp::FieldKind::Memo || k == lp::FieldKind::Blob; }
} // namespace

VistaRisultato::VistaRisultato(const PartiRisultato& parti) : QObject(&parti.finestra), m_parti(parti)
{
    lp::DBGrid* g = &m_parti.griglia;
    g->onKeyUp = [this](lp::DBGrid&, QKeyEvent& e) { TastoRilasciato(e.key()); };
    g->onDrawColumnCell = [this](QPainter& p, const QStyleOptionViewItem& o, lp::Field& c, int riga) {
        return disegnaCella(p, o, c, riga);
    };
    // Moving a column with the mouse only clears ReportAggiornato.
    connect(g->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { m_parti.reportAggiornato = false; });
}

int VistaRisultato::Codice(const lp::Field& campo) const
{
    const auto& codici = m_parti.motore.CodiciColonna;
    const int n = campo.fieldNo();
    return n >= 0 && n < int(codici.size()) ? codici[size_t(n)] : 0;
}

void VistaRisultato::SetCodice(const lp::Field& campo, int codice)
{
    auto& codici = m_parti.motore.CodiciColonna;
    const int n = campo.fieldNo();
    if (n >= 0 && n < int(codici.size()))
        codici[size_t(n)] = codice;
}

void VistaRisultato::TastoRilasciato(int tasto)
{
    // The layout keys work on the result; the one-record view shows its own table.
    switch (tasto) {
    case Qt::Key_F3:
        if (!m_parti.vistaRecord)
            NascondiCampo();
        break;
    case Qt::Key_F4:
        if (!m_parti.vistaRecord)
            AspettoBase();
        break;
    case Qt::Key_F5:
        if (!m_parti.vistaRecord)
            Raggruppa();
        break;
    case Qt::Key_F7: CambiaVistaRecord(); break;
    default: break;
    }
}

void VistaRisultato::NascondiCampo()
{
    lp::DataSet& r = m_parti.risultato;
    if (!r.active())
        return;
    int visibili = 0;
    for (int i = 0; i < r.fieldCount(); ++i)
        visibili += r.field(i)->visible() ? 1 : 0;
    lp::Field* scelto = m_parti.griglia.selectedField();
    if (visibili <= 1 || !scelto || !scelto->visible())
        return;
    m_parti.reportAggiornato = false;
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
    lp::Query& r = m_parti.risultato;
    m_parti.reportAggiornato = false;
    r.close();
    r.open();
    TitoliTagliati(r);
    m_parti.griglia.restoreDefaultColumns();
}

void VistaRisultato::Raggruppa()
{
    lp::Field* scelto = m_parti.griglia.selectedField();
    if (!scelto || scelto->dataSet() != &m_parti.risultato)
        return;
    m_parti.reportAggiornato = false;
    const int codice = Codice(*scelto);
    SetCodice(*scelto, AggTipoRaggruppamento(codice, ProssimoRaggruppamento(TipoRaggruppamento(codice))));
    m_parti.griglia.viewport()->update();
}

VistaRisultato::Cella VistaRisultato::TestoCella(const lp::Field& campo, int riga) const
{
    lp::DataSet* ds = campo.dataSet();
    const int indice = campo.index();
    if (ds == &m_parti.risultato && raggruppabile(campo.kind())) {
        const int tipo = TipoRaggruppamento(Codice(campo));
        if (tipo == 1 || tipo == 2) {
            const QVariant v = ds->valueAt(riga, indice);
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
    if (m_parti.vistaRecord)
        EsciVistaRecord();
    else
        EntraVistaRecord();
}

void VistaRisultato::riempiRecTmp()
{
    lp::MemoryTable& rec = m_parti.recordSingolo;
    if (rec.active())
        rec.emptyTable();
    else
        rec.open();
    m_parti.lunghezzaMassimaDato = 0;
    lp::Query& r = m_parti.risultato;
    if (!r.active() || r.isEmpty())
        return;
    lp::Field* nome = rec.fieldByName(QStringLiteral("NomeCampo"));
    lp::Field* dato = rec.fieldByName(QStringLiteral("Dato"));
    auto aggiungi = [&](const QString& n, const QString& d) {
        rec.append();
        nome->setValue(n);
        dato->setValue(d);
        rec.post();
        m_parti.lunghezzaMassimaDato = std::max(m_parti.lunghezzaMassimaDato, int(d.size()));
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
            do {
                const lp::RigaMemo riga = lp::SpezzaRigaMemo(testo, da, LunghezzaDato);
                aggiungi(c->fieldName(), riga.riga);
                if (riga.consumati <= 0)
                    break;
                da += riga.consumati;
            } while (da < testo.size());
        } else {
            aggiungi(c->fieldName(), lp::TogliRitorniACapo(c->displayText().left(LunghezzaDato)));
        }
    }
    rec.first();
}

void VistaRisultato::EntraVistaRecord()
{
    riempiRecTmp();
    lp::DBGrid* g = &m_parti.griglia;
    g->dataSource()->setDataSet(&m_parti.recordSingolo);
    m_parti.vistaRecord = true;
    lp::Field* dato = m_parti.recordSingolo.fieldByName(QStringLiteral("Dato"));
    dato->setDisplayWidth(std::max(1, (g->width() - 270) / 8 + 1));
    TitoliTagliati(m_parti.recordSingolo);
    g->restoreDefaultColumns();
    if (m_parti.controlliVistaRecord)
        m_parti.controlliVistaRecord(true);
    AdattaColonneVistaRecord();
}

void VistaRisultato::AdattaColonneVistaRecord()
{
    if (!m_parti.vistaRecord)
        return;
    // The names as wide as the longest, the values in what they leave of the grid: the list
    // shows both from their start, nothing to scroll sideways.
    lp::DBGrid& g = m_parti.griglia;
    AdattaAlContenuto(g, m_parti.recordSingolo.fieldByName(QStringLiteral("NomeCampo"))->index());
    DaiIlRestoAllaColonna(g, m_parti.recordSingolo.fieldByName(QStringLiteral("Dato"))->index());
}

void VistaRisultato::EsciVistaRecord()
{
    lp::DBGrid* g = &m_parti.griglia;
    // The result keeps its own layout: only the grid's source changes back.
    g->dataSource()->setDataSet(&m_parti.risultato);
    m_parti.vistaRecord = false;
    if (m_parti.controlliVistaRecord)
        m_parti.controlliVistaRecord(false);
}

void VistaRisultato::ScegliFont()
{
    QFontDialog dialogo(&m_parti.finestra);
    dialogo.setObjectName(QStringLiteral("FontDialog1"));
    dialogo.setOption(QFontDialog::DontUseNativeDialog, true);
    dialogo.setCurrentFont(m_parti.griglia.font());
    if (lp::execModal(dialogo) != QDialog::Accepted)
        return;
    const QFont scelto = dialogo.selectedFont();
    m_parti.fontDialogo = scelto;
    m_parti.fontFinestra = scelto;
    m_parti.reportAggiornato = false;
    lp::DBGrid* g = &m_parti.griglia;
    g->setFont(scelto);
    g->horizontalHeader()->setFont(scelto);
    g->verticalHeader()->setDefaultSectionSize(QFontMetrics(scelto).height() + 6);
    g->gridModel()->resetColumns();
}

void VistaRisultato::Somma()
{
    TSommaForm dialogo(m_parti.risultato, &m_parti.finestra);
    if (FontScelto(m_parti.fontFinestra))
        dialogo.setFont(m_parti.fontFinestra);
    lp::execModal(dialogo);
}

void VistaRisultato::InserisciSomma()
{
    // The fields of the main table, read from a SELECT of it on the private connection.
    QStringList campi;
    {
        lp::Query tabella;
        tabella.database = &m_parti.motore.database();
        tabella.sql = QStringList{QStringLiteral("SELECT * FROM ") + m_parti.nomeTabella};
        tabella.open();
        using K = lp::FieldKind;
        for (int i = 0; i < tabella.fieldCount(); ++i) {
            const K k = tabella.field(i)->kind();
            if (k == K::SmallInt || k == K::Integer || k == K::Float || k == K::BCD || k == K::LargeInt)
                campi << tabella.field(i)->fieldName();
        }
        tabella.close();
    }
    TInsSommaForm dialogo(campi, &m_parti.finestra);
    if (lp::execModal(dialogo) != QDialog::Accepted)
        return;
    const QString campo = dialogo.Campo();
    TabellaInterrogazione& t = m_parti.interrogazione;
    t.checkBrowseMode();
    for (int i = 0; i < t.recordCount(); ++i)
        if (t.ValoreA(i, t.Nome()).toString() == campo) {
            t.setRecNo(i + 1);
            t.edit();
            t.Condizione()->setValue(TInsSommaForm::CondizioneSomma(campo, dialogo.Titolo()));
            return;
        }
}

} // namespace query
