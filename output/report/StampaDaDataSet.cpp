/*
 * Turns an open dataset into the plain values the listing works on. ColonneStampaDi describes the
 * fields and RigaStampaCorrente reads the current record, both in field order, so cell i of a row
 * belongs to column i. ScorrimentoStampa moves the dataset and hands out one such row per call.
 */
#include "output/report/StampaDaDataSet.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"

namespace lp {

std::vector<ColonnaStampa> ColonneStampaDi(const DataSet& dataSet, const std::vector<int>& codici)
{
    std::vector<ColonnaStampa> colonne;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const Field* f = dataSet.field(i);
        ColonnaStampa c;
        c.nome = f->fieldName();
        c.etichetta = f->displayLabel();
        c.tipo = f->kind();
        c.dimensione = f->size();
        c.larghezza = f->displayWidth();
        c.visibile = f->visible();
        const int numero = f->fieldNo();
        // With three codes, field number 2 takes codici[2]; a negative number or 3 gives 0.
        c.codice = numero >= 0 && size_t(numero) < codici.size() ? codici[size_t(numero)] : 0;
        colonne.push_back(c);
    }
    return colonne;
}

RigaStampa RigaStampaCorrente(const DataSet& dataSet)
{
    RigaStampa riga;
    riga.reserve(size_t(dataSet.fieldCount()));
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const Field* f = dataSet.field(i);
        CellaStampa cella;
        cella.testo = f->asString();
        // An empty number keeps the cell's 0, so it adds nothing to a total.
        if (isNumericKind(f->kind()) && !f->isNull())
            cella.valore = f->asFloat();
        riga.push_back(cella);
    }
    return riga;
}

ScorrimentoStampa::ScorrimentoStampa(DataSet& dataSet)
    : m_dataSet(dataSet), m_viste(dataSet, SuspendedViews::Place::Kept)
{
}

bool ScorrimentoStampa::operator()(RigaStampa& riga)
{
    // The first call positions on the first record instead of advancing, otherwise that record
    // would be skipped.
    if (!m_iniziato) {
        m_iniziato = true;
        m_dataSet.first();
    } else {
        m_dataSet.next();
    }
    if (m_dataSet.eof()) {
        // A result whose reading broke is not printed as if whole.
        raiseIfReadBroken(m_dataSet);
        return false;
    }
    riga = RigaStampaCorrente(m_dataSet);
    return true;
}

} // namespace lp
