#include "output/engine/RigheStampaLST.h"

#include "output/engine/CursoreStampaLST.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

namespace lp {

namespace {

// D walked from its first row; its rows are counted by reading them all.
class RigheDataSet : public RigheStampaLST {
public:
    explicit RigheDataSet(DataSet& d) : m_d(d) {}
    qint64 numero() override { return m_d.recordCount(); }
    bool prossima(RigaCampiLST& riga) override
    {
        if (m_iniziato)
            m_d.next();
        else
            m_d.first();
        m_iniziato = true;
        if (m_d.eof())
            return false;
        riga = RigaCorrenteLST(m_d);
        return true;
    }

private:
    DataSet& m_d;
    bool m_iniziato = false;
};

} // namespace

ValoreCampoLST ValoreCampoDi(const Field& campo, const QString& testo, bool nullo, const QVariant& valore)
{
    ValoreCampoLST v;
    v.testo = testo;
    if (nullo)
        return v;
    if (isNumericKind(campo.kind()))
        v.numero = campo.floatOf(valore);
    // A double's content reads back as the same double (its text of the conventions keeps
    // fifteen digits: the largest double's would read as no number at all).
    if (campo.kind() == FieldKind::Float)
        v.testo = NumeroDoppioLST(v.numero);
    if (campo.kind() == FieldKind::Date)
        v.data = campo.dateOf(valore);
    return v;
}

RigaCampiLST RigaCorrenteLST(const DataSet& d)
{
    RigaCampiLST riga;
    riga.reserve(size_t(d.fieldCount()));
    for (int i = 0; i < d.fieldCount(); ++i) {
        const Field* f = d.field(i);
        const QVariant valore = f->value();
        riga.push_back(ValoreCampoDi(*f, f->asString(), valore.isNull(), valore));
    }
    return riga;
}

std::unique_ptr<RigheStampaLST> RigheStampaDi(DataSet& d, Query* risultatoServer)
{
    if (risultatoServer == &d && CursoreStampaLST::Possibile(*risultatoServer))
        return std::make_unique<CursoreStampaLST>(*risultatoServer);
    return std::make_unique<RigheDataSet>(d);
}

} // namespace lp
