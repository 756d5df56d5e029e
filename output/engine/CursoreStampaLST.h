#pragma once
// The rows of a result that the server can give again, for the advanced print: its statement run
// afresh as a forward-only cursor on the result's connection and transaction, which keeps no row
// once it is read (the print of a million rows holds one), its rows counted by the statement as
// the text export counts them. The values are those the result's own fields give of the same
// rows, in the result's column order.

#include "output/engine/RigheStampaLST.h"

#include <memory>
#include <vector>

namespace lp {

class FbStatement;

class CursoreStampaLST : public RigheStampaLST {
public:
    // Whether the cursor reads the rows the result itself reads: the result is open, its reading
    // neither broken nor ended (its rows all held are printed as they are), and its transaction,
    // whose snapshot the cursor shares, still runs on a connected database.
    static bool Possibile(const Query& risultato);
    // Prepares and opens the statement; raises on a failing statement.
    explicit CursoreStampaLST(Query& risultato);
    ~CursoreStampaLST() override;
    CursoreStampaLST(const CursoreStampaLST&) = delete;
    CursoreStampaLST& operator=(const CursoreStampaLST&) = delete;

    // "SELECT COUNT(*) AS TOT FROM (" the result's SQL ")".
    qint64 numero() override;
    bool prossima(RigaCampiLST& riga) override;

private:
    Query& m_risultato;
    std::unique_ptr<FbStatement> m_statement;
    std::vector<char> m_record;
};

} // namespace lp
