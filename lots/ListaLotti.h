#pragma once
// The lot window's list: a query over LOTTIPEL whose rows can also be brought up to date in
// memory, for a lot the window has just written itself, without reading the list again.

#include "platform/db/Query.h"

namespace lp {

class QueryListaLotti : public Query {
    Q_OBJECT
public:
    using Query::Query;

    // The current row takes the values of the row read by the window (columns by name); the
    // database is not written. False when the list is not on a row.
    bool AggiornaRigaCorrente(const QStringList& nomi, const QVariantList& valori);
    // A row the window has just inserted comes last, as the current row; only on a list read to
    // its end (false otherwise).
    bool AggiungiRigaInFondo(const QStringList& nomi, const QVariantList& valori);
    // The current row leaves the list, as a deletion the window has already written; the list
    // stays on the row that took its place (the one before, after the last).
    bool TogliRigaCorrente();

    bool canModify() const override;

protected:
    void internalPost(bool inserting, const QVariantList& values, const QVariantList& oldValues) override;
    void internalDelete(const QVariantList& values) override;

private:
    bool m_soloInMemoria = false;
};

} // namespace lp
