/*
 * Holds the rows of a query definition and decides, row by row, what the user may change. Moving
 * to another row or switching the flag through setModificaInterna recomputes the read-only mark of
 * Condizione, while canModify and initNewRecord consult the same flag before an edit or a new row.
 * Code that appends rows needs the flag set and a ScritturaCampiFissi alive around its writes.
 */
#include "query/engine/TabellaInterrogazione.h"

#include "platform/db/DatabaseError.h"

namespace query {

TabellaInterrogazione::TabellaInterrogazione(QObject* parent) : lp::MemoryTable(parent)
{
    setObjectName(QStringLiteral("TabIntTmp"));
    addFieldDef(QStringLiteral("Numero"), lp::FieldKind::SmallInt);
    addFieldDef(QStringLiteral("Nome"), lp::FieldKind::String, LunghezzaNome);
    addFieldDef(QStringLiteral("Mostra"), lp::FieldKind::SmallInt);
    addFieldDef(QStringLiteral("Condizione"), lp::FieldKind::String, 1024);
    afterScroll = [this](lp::DataSet&) { AggiornaProtezione(); };
}

void TabellaInterrogazione::setModificaInterna(bool valore)
{
    ModificaInterna = valore;
    AggiornaProtezione();
}

void TabellaInterrogazione::AggiornaProtezione()
{
    if (active() && Condizione())
        Condizione()->readOnly = !RigaModificabile();
}

void TabellaInterrogazione::Riempi(const QStringList& nomiCampi)
{
    close();
    open();
    const bool prima = ModificaInterna;
    setModificaInterna(true);
    {
        // The inner block ends this object's life before ModificaInterna goes back, so the three
        // fixed fields are read-only again by the time the user's guard returns.
        ScritturaCampiFissi scrittura(*this);
        int n = 0;
        for (const QString& nome : nomiCampi) {
            append();
            Numero()->setValue(++n);
            Nome()->setValue(nome);
            Mostra()->setValue(int(Mostrato));
            Condizione()->setValue(QString());
            post();
        }
    }
    setModificaInterna(prima);
    sortOnFields(QStringLiteral("Numero"));
    first();
}

RigheInterrogazione TabellaInterrogazione::Righe(int primo, int ultimo)
{
    checkBrowseMode();
    RigheInterrogazione righe;
    const int n = recordCount();
    // A negative or too large end means the last row: with 5 rows, Righe(2) reads the 0-based
    // positions 1 to 4. A start past the end gives an empty list.
    if (ultimo < 0 || ultimo > n)
        ultimo = n;
    for (int p = std::max(1, primo); p <= ultimo; ++p)
        righe.push_back({ValoreA(p - 1, Numero()).toInt(), ValoreA(p - 1, Nome()).toString(),
                         ValoreA(p - 1, Mostra()).toInt(), ValoreA(p - 1, Condizione()).toString()});
    return righe;
}

int TabellaInterrogazione::MostraCorrente() const { return active() ? Mostra()->value().toInt() : -1; }

bool TabellaInterrogazione::RigaModificabile() const
{
    return ModificaInterna || !rigaProtetta(MostraCorrente());
}

void TabellaInterrogazione::AggiungiRiga(const QString& nome, int mostra, const QString& condizione)
{
    checkBrowseMode();
    // The last row in table order carries the highest number because the rows ascend by Numero:
    // after 7 comes 8, and an empty table starts at 1.
    int ultimo = 0;
    if (recordCount() > 0)
        ultimo = ValoreA(recordCount() - 1, Numero()).toInt();
    ScritturaCampiFissi scrittura(*this);
    append();
    Numero()->setValue(ultimo + 1);
    Nome()->setValue(nome);
    Mostra()->setValue(mostra);
    Condizione()->setValue(condizione);
    post();
}

void TabellaInterrogazione::SegnaSolaLettura(bool solaLettura)
{
    if (!active())
        return;
    Numero()->readOnly = solaLettura;
    Nome()->readOnly = solaLettura;
    Mostra()->readOnly = solaLettura;
}

bool TabellaInterrogazione::canModify() const
{
    if (ModificaInterna || !active())
        return true;
    // An edit or append already under way stays allowed; the row's kind is judged only while
    // browsing, before an edit starts.
    if (state() != lp::DataSetState::Browse)
        return true;
    return !rigaProtetta(Mostra()->value().toInt());
}

void TabellaInterrogazione::initNewRecord(QVariantList& values)
{
    // Rows are never added by the user: moving past the last row adds none.
    if (!ModificaInterna)
        throw lp::DatabaseError(QStringLiteral("Le righe dell'interrogazione non si aggiungono a mano"));
    lp::MemoryTable::initNewRecord(values);
}

} // namespace query
