/*
 * Keeps the layout of the shown result while its ordering and totals change. OrdinamentoETotali
 * saves the layout to a memory table, lets a dialog edit the column codes, has ApplicaOrdinamento
 * rewrite and reopen the statement, and then puts the layout back with ApplicaAspetto. The codes
 * and the flag OrdinamentoApplicato live in the query engine object; the flag must be true exactly
 * while the statement ends with ordering lines added here, because their removal depends on it.
 */
#include "query/ui/AspettoRisultato.h"

#include "platform/DBGrid.h"
#include "platform/DBGridModel.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/SuspendedViews.h"
#include "query/engine/MotoreQuery.h"
#include "query/model/OrdinamentoRisultato.h"
#include "query/ui/FontScelto.h"
#include "query/ui/TOrdTotForm.h"

#include <algorithm>

namespace query {

namespace {
// The result's fields in field-definition order.
std::vector<lp::Field*> campiInOrdine(lp::DataSet& ds)
{
    std::vector<lp::Field*> campi;
    for (int i = 0; i < ds.fieldCount(); ++i)
        campi.push_back(ds.field(i));
    // ApplicaAspetto moves fields with setIndex, so the order is taken from the field number and
    // not from the current place.
    std::sort(campi.begin(), campi.end(), [](lp::Field* a, lp::Field* b) { return a->fieldNo() < b->fieldNo(); });
    return campi;
}
} // namespace

// The window becomes the QObject parent and so deletes this object with itself.
AspettoRisultato::AspettoRisultato(const PartiRisultato& parti) : QObject(&parti.finestra), m_parti(parti) {}

void AspettoRisultato::SalvaAspetto()
{
    lp::MemoryTable& a = m_parti.aspetto;
    if (!a.active())
        a.open();
    // Rows of an earlier save would otherwise mix with those of the current result.
    a.emptyTable();
    const auto& codici = m_parti.motore.CodiciColonna;
    for (lp::Field* c : campiInOrdine(m_parti.risultato)) {
        a.append();
        a.fieldByName(QStringLiteral("NCampo"))->setValue(c->fieldNo());
        a.fieldByName(QStringLiteral("NomeCampo"))->setValue(c->fieldName());
        a.fieldByName(QStringLiteral("Dim"))->setValue(c->displayWidth());
        a.fieldByName(QStringLiteral("Vis"))->setValue(c->visible() ? 1 : 0);
        a.fieldByName(QStringLiteral("Pos"))->setValue(c->index());
        a.fieldByName(QStringLiteral("Raggruppa"))->setValue(c->fieldNo() < int(codici.size()) ? codici[size_t(c->fieldNo())] : 0);
        a.post();
    }
}

void AspettoRisultato::ApplicaAspetto()
{
    lp::MemoryTable& a = m_parti.aspetto;
    lp::DataSet& r = m_parti.risultato;
    if (!a.active() || !r.active())
        return;
    struct Posto {
        lp::Field* campo;
        int pos;
    };
    std::vector<Posto> posti;
    const int nome = a.fieldByName(QStringLiteral("NomeCampo"))->index();
    const int dim = a.fieldByName(QStringLiteral("Dim"))->index();
    const int vis = a.fieldByName(QStringLiteral("Vis"))->index();
    const int pos = a.fieldByName(QStringLiteral("Pos"))->index();
    {
        // The views catch up once, also when a field refuses its layout.
        lp::SuspendedViews viste(r, lp::SuspendedViews::Place::AsLeft);
        for (int i = 0; i < a.recordCount(); ++i) {
            // Fields are matched by name, and a saved field the result no longer has is skipped.
            lp::Field* c = r.findField(a.valueAt(i, nome).toString());
            if (!c)
                continue;
            const int d = a.valueAt(i, dim).toInt();
            // The label is cut to the saved width: QUANTITA with Dim 5 shows as QUANT.
            c->setDisplayLabel(c->fieldName().left(d));
            c->setDisplayWidth(d);
            c->setVisible(a.valueAt(i, vis).toInt() == 1);
            posti.push_back({c, a.valueAt(i, pos).toInt()});
        }
        // Positions from the first on, so that each field lands where it was.
        std::stable_sort(posti.begin(), posti.end(), [](const Posto& x, const Posto& y) { return x.pos < y.pos; });
        // Moving a field shifts others, which is why the positions are gathered first and applied
        // in a second pass. One outside the present field count is ignored.
        for (const Posto& p : posti)
            if (p.pos >= 0 && p.pos < r.fieldCount())
                p.campo->setIndex(p.pos);
    }
    // This stands after the block so that viste has already been destroyed when the columns are
    // rebuilt.
    m_parti.griglia.gridModel()->resetColumns();
}

void AspettoRisultato::OrdinamentoETotali()
{
    if (!m_parti.risultato.active())
        return;
    // The save must come before the dialog: an accepted one closes and reopens the result, and the
    // ApplicaAspetto at the end runs after a cancel too.
    SalvaAspetto();
    auto& codici = m_parti.motore.CodiciColonna;
    // campi, valori and the dialog's codes are matched by index, so all three must keep this same
    // order. The field pointers are used only before the result is reopened.
    const std::vector<lp::Field*> campi = campiInOrdine(m_parti.risultato);
    std::vector<CampoRisultato> valori;
    for (lp::Field* c : campi)
        valori.push_back({c->fieldName(), c->kind(), c->fieldNo() < int(codici.size()) ? codici[size_t(c->fieldNo())] : 0});
    TOrdTotForm dialogo(valori, &m_parti.finestra);
    if (FontScelto(m_parti.fontFinestra))
        dialogo.setFont(m_parti.fontFinestra);
    const bool aggiorna = lp::execModal(dialogo) == QDialog::Accepted;
    if (aggiorna) {
        for (size_t i = 0; i < campi.size() && i < dialogo.Codici().size(); ++i)
            if (campi[i]->fieldNo() < int(codici.size()))
                codici[size_t(campi[i]->fieldNo())] = dialogo.Codici()[i];
        // A report definition generated from the previous codes no longer matches.
        m_parti.reportAggiornato = false;
        lp::guarded(&m_parti.finestra, [this] { ApplicaOrdinamento(); });
    }
    ApplicaAspetto();
}

void AspettoRisultato::ApplicaOrdinamento()
{
    MotoreQuery& m = m_parti.motore;
    RisultatoQuery& r = m_parti.risultato;
    std::vector<int> codici;
    const int n = r.fieldCount();
    // Columns without a stored code count as 0, so they take no part in the ordering.
    for (int i = 0; i < n; ++i)
        codici.push_back(i < int(m.CodiciColonna.size()) ? m.CodiciColonna[size_t(i)] : 0);
    const QStringList righe = RigheOrderBy(codici);
    // With nothing to add and nothing to remove, the result stays open as it is.
    if (righe.isEmpty() && !m.OrdinamentoApplicato)
        return;
    r.close();
    // Without the flag this call could cut an ORDER BY of the query itself, or empty a statement
    // that has none.
    if (m.OrdinamentoApplicato)
        r.sql = TogliOrdinamento(r.sql);
    // Cleared before any reopening, so that a failing open leaves the flag in step with the
    // stripped statement; it is set again only once the ordered statement has opened.
    m.OrdinamentoApplicato = false;
    if (righe.isEmpty()) {
        r.open();
        return;
    }
    r.sql << righe;
    try {
        r.open();
        m.OrdinamentoApplicato = true;
    } catch (const lp::Error& e) {
        // The statement goes back to the run's own, so that the result stays shown; the codes stay.
        lp::messageBox(lp::MessageKind::Error, e.message(), lp::Buttons::Ok, &m_parti.finestra);
        // The added lines contain "ORDER BY" only in their first line, so exactly those lines are
        // removed and the flag rightly stays false.
        r.sql = TogliOrdinamento(r.sql);
        r.open();
    }
}

} // namespace query
