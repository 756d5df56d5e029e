/*
 * Changes rows of an open query in memory without writing them to the database. Each public method
 * raises a flag for its own duration; while it is up, canModify allows the change and the internal
 * post and delete skip their SQL. With the flag down the class behaves as its base query.
 */
#include "lots/ListaLotti.h"

namespace lp {

namespace {
// Changes of the list made while it lives are in memory only.
struct SoloInMemoria {
    // The destructor lowers the flag on every way out, exceptions included, so a later ordinary
    // post reaches the database again.
    explicit SoloInMemoria(bool& flag) : m_flag(flag) { m_flag = true; }
    ~SoloInMemoria() { m_flag = false; }
    bool& m_flag;
};
} // namespace

bool QueryListaLotti::canModify() const { return m_soloInMemoria || Query::canModify(); }

void QueryListaLotti::internalPost(bool inserting, const QVariantList& values, const QVariantList& oldValues)
{
    if (!m_soloInMemoria)
        Query::internalPost(inserting, values, oldValues);
}

void QueryListaLotti::internalDelete(const QVariantList& values)
{
    if (!m_soloInMemoria)
        Query::internalDelete(values);
}

bool QueryListaLotti::AggiornaRigaCorrente(const QStringList& nomi, const QVariantList& valori)
{
    if (!active() || isEmpty() || recNo() <= 0)
        return false;
    SoloInMemoria inMemoria(m_soloInMemoria);
    edit();
    try {
        // Names that the list does not have are skipped, and a name without a matching value gets
        // a null one.
        for (int i = 0; i < nomi.size(); ++i)
            if (Field* f = findField(nomi.at(i)))
                f->setValue(valori.value(i));
        post();
    } catch (...) {
        // Cancel runs while the flag is still up, and the row does not stay in edit state when the
        // error goes on to the caller.
        cancel();
        throw;
    }
    return true;
}

bool QueryListaLotti::AggiungiRigaInFondo(const QStringList& nomi, const QVariantList& valori)
{
    // On a list read in part, the rows still to come would belong before the appended one.
    if (!active() || !allFetched())
        return false;
    SoloInMemoria inMemoria(m_soloInMemoria);
    append();
    try {
        for (int i = 0; i < nomi.size(); ++i)
            if (Field* f = findField(nomi.at(i)))
                f->setValue(valori.value(i));
        post();
    } catch (...) {
        cancel();
        throw;
    }
    return true;
}

bool QueryListaLotti::TogliRigaCorrente()
{
    if (!active() || isEmpty() || recNo() <= 0)
        return false;
    SoloInMemoria inMemoria(m_soloInMemoria);
    deleteRecord();
    return true;
}

} // namespace lp
