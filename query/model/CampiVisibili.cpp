/*
 * Finds a query's tables, lists their fields with a selection code, and writes the edited choice
 * back as new interrogation rows. TabelleQuery gives the tables, CampiDellaTabella compares a
 * table's fields with the rows, and RicostruisciInterrogazione builds the result section by
 * section. The text from IntestazioneCampi ties these steps together: it heads a table's part of
 * the field list and is also matched against the join header rows, so the spelling must agree in
 * both places. The input rows stay unchanged; Copia collects and renumbers the output.
 */
#include "query/model/CampiVisibili.h"

namespace query {

namespace {

// The first row of that name that is not a link row.
const RigaInterrogazione* rigaDelCampo(const RigheInterrogazione& righe, const QString& nome)
{
    // With duplicate names the first row wins. Link rows are passed over because they describe a
    // join, not the listing of a field.
    for (const RigaInterrogazione& r : righe)
        if (r.Nome == nome && r.Mostra != Collegamento)
            return &r;
    return nullptr;
}

// The section of a table: [inizio, fine) positions in the rows. For the main table the rows
// before the first left-join header; for a joined table from its header to the next one.
struct Sezione {
    size_t inizio = 0;
    size_t fine = 0;
};

Sezione sezione(const RigheInterrogazione& righe, size_t inizio)
{
    size_t fine = inizio;
    // Steps over the section's own header, which would otherwise stop the next loop at once. With
    // a header at position 2 and five rows in all, the main section is [0, 2) and the joined one
    // [2, 5).
    if (fine < righe.size() && righe[fine].Mostra == LeftJoin)
        ++fine;
    while (fine < righe.size() && righe[fine].Mostra != LeftJoin)
        ++fine;
    return {inizio, fine};
}

// The rows of the field list between a table's header and the next header.
std::vector<CampoVisibile> campiSotto(const std::vector<CampoVisibile>& campi, const QString& intestazione)
{
    std::vector<CampoVisibile> sotto;
    bool dentro = false;
    for (const CampoVisibile& c : campi) {
        // A header either opens the wanted part or, once inside it, ends the search; headers
        // themselves are not returned.
        if (c.Selezione == IntestazioneTabella) {
            if (dentro)
                break;
            dentro = c.NomeCampo == intestazione;
            continue;
        }
        if (dentro)
            sotto.push_back(c);
    }
    return sotto;
}

class Copia {
public:
    // Numbers come from the counter, not from the source row, so dropped or moved rows leave no
    // gaps.
    void aggiungi(const QString& nome, int mostra, const QString& condizione) { m_righe.push_back({++m_n, nome, mostra, condizione}); }
    void aggiungi(const RigaInterrogazione& r) { aggiungi(r.Nome, r.Mostra, r.Condizione); }
    RigheInterrogazione righe() const { return m_righe; }

private:
    RigheInterrogazione m_righe;
    int m_n = 0;
};

// The field rows of a chosen table, from the field list; then the right-joined part of its section.
void campiScelti(Copia& copia, const RigheInterrogazione& righe, const std::vector<CampoVisibile>& elenco, size_t da,
                 size_t a)
{
    for (const CampoVisibile& c : elenco) {
        // A field with any other code, such as NonElencato, gets no row here, which is how a
        // deselected field disappears.
        if (c.Selezione == Elencato) {
            copia.aggiungi(c.NomeCampo, NonMostrato, QString());
        } else if (c.Selezione == Fisso) {
            // A Fisso field keeps the kind and condition of its existing row; without one it
            // becomes a shown field with no condition.
            const RigaInterrogazione* r = rigaDelCampo(righe, c.NomeCampo);
            copia.aggiungi(c.NomeCampo, r ? r->Mostra : Mostrato, r ? r->Condizione : QString());
        }
    }
    // The old field rows before the first right join are skipped, since the list above replaces
    // them; from that header on the rows are copied as they are.
    size_t i = da;
    while (i < a && righe[i].Mostra != RightJoin)
        ++i;
    for (; i < a; ++i)
        copia.aggiungi(righe[i]);
}

} // namespace

std::vector<TabellaQuery> TabelleQuery(const RigheInterrogazione& righe, const QString& tabellaPrincipale)
{
    std::vector<TabellaQuery> tabelle{{tabellaPrincipale, QString(), QString(), 0}};
    for (const RigaInterrogazione& r : righe) {
        if (r.Mostra != LeftJoin)
            continue;
        const qsizetype uguale = r.Nome.indexOf(QLatin1Char('='));
        // For "Clienti = A" the sign is at index 8, so left(7) drops the space before it and gives
        // "Clienti"; the last character, "A", is the letter.
        const QString nome = uguale > 0 ? r.Nome.left(uguale - 1) : r.Nome;
        tabelle.push_back({nome, r.Condizione, r.Nome.isEmpty() ? QString() : QString(r.Nome.back()), 0});
    }
    return tabelle;
}

QString IntestazioneCampi(const TabellaQuery& tabella)
{
    return tabella.Lettera.isEmpty() ? tabella.NomeTabella : tabella.NomeTabella + QStringLiteral(" = ") + tabella.Lettera;
}

std::vector<CampoVisibile> CampiDellaTabella(const RigheInterrogazione& righe, const TabellaQuery& tabella,
                                             const QStringList& campiTabella)
{
    std::vector<CampoVisibile> campi{{IntestazioneCampi(tabella), IntestazioneTabella}};
    for (const QString& campo : campiTabella) {
        const QString nome = tabella.Lettera.isEmpty() ? campo : tabella.Lettera + QLatin1Char('.') + campo;
        const RigaInterrogazione* r = rigaDelCampo(righe, nome);
        int selezione = NonElencato;
        // The condition is tested before NonMostrato, so an unshown row with a condition becomes
        // Fisso. As Elencato it would lose that condition in the rebuild.
        if (r && (rigaMostrata(r->Mostra) || !r->Condizione.isEmpty()))
            selezione = Fisso;
        else if (r && r->Mostra == NonMostrato)
            selezione = Elencato;
        campi.push_back({nome, selezione});
    }
    return campi;
}

RigheInterrogazione RicostruisciInterrogazione(const RigheInterrogazione& righe, const std::vector<TabellaQuery>& tabelle,
                                               const std::vector<CampoVisibile>& campi)
{
    Copia copia;
    if (tabelle.empty())
        return righe;
    const Sezione principale = sezione(righe, 0);
    if (tabelle.front().Selezione == 1) {
        campiScelti(copia, righe, campiSotto(campi, IntestazioneCampi(tabelle.front())), principale.inizio, principale.fine);
    } else {
        for (size_t i = principale.inizio; i < principale.fine; ++i)
            copia.aggiungi(righe[i]);
    }
    // Joined sections are written in the order of tabelle, and a section whose table is not in
    // that list is left out.
    for (size_t t = 1; t < tabelle.size(); ++t) {
        const QString intestazione = IntestazioneCampi(tabelle[t]);
        size_t h = 0;
        while (h < righe.size() && !(righe[h].Mostra == LeftJoin && righe[h].Nome == intestazione))
            ++h;
        // A table with no matching header row has no section to copy and is passed over.
        if (h == righe.size())
            continue;
        const Sezione s = sezione(righe, h);
        copia.aggiungi(righe[h]);
        // The links go right after the header, before the field rows, because the SQL builder
        // stops reading a join's links at the first row of another kind.
        size_t i = h + 1;
        for (; i < s.fine && righe[i].Mostra == Collegamento; ++i)
            copia.aggiungi(righe[i]);
        if (tabelle[t].Selezione == 1) {
            campiScelti(copia, righe, campiSotto(campi, intestazione), i, s.fine);
        } else {
            for (; i < s.fine; ++i)
                copia.aggiungi(righe[i]);
        }
    }
    return copia.righe();
}

} // namespace query
