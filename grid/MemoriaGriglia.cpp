/*
 * Reads and writes the rows that remember a grid's settings, its column layout and its search
 * dialog. The layout rows go through a cache: Righe serves it while table and key match, Rileggi
 * refills it, Salva compares the grid with it and then replaces it with what was written, and
 * Cancella invalidates it. Reading also records the declared length of the field name, which Salva
 * needs for cutting names. The settings and the search memory are not cached, and their methods
 * open their own transaction.
 */
#include "grid/MemoriaGriglia.h"

#include "platform/Conversions.h"
#include "platform/db/CreaComandiAggiornamento.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"
#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/UpdateSql.h"
#include "services/ValoriSql.h"

#include <algorithm>

namespace kbx {

namespace {

// Characters of a column title that Salva keeps; the rest is cut before the insert.
constexpr int kLunghezzaNomeColonna = 25;

// The column of a statement by its name, without regard to letter case; -1 when absent.
int colonnaDi(const lp::FbStatement& s, const char* nome)
{
    const auto& colonne = s.columns();
    for (size_t i = 0; i < colonne.size(); ++i)
        if (colonne[i].name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

MemoriaGriglia::Impostazioni MemoriaGriglia::LeggiImpostazioni(lp::Database& db, const QString& tabella, int utente,
                                                                 int progetto)
{
    Impostazioni imp;
    lp::Transaction tr(&db);
    tr.params = lp::Transaction::readOnlyParams();
    tr.start();
    {
        lp::SqlStatement q(&db, &tr);
        q.sql = kbx::RigheImpostazioni(tabella, utente, progetto);
        q.execQuery();
        // Without a row the search timer is on and abilitaRicF5Sempre keeps its initial false.
        // With a row, each of the two is on only when its stored value is exactly 1.
        if (q.eof()) {
            imp.coloreRecordSelez = lp::clBackground;
            imp.coloreCampiIndic = lp::clYellow;
            imp.coloreCampoOrd = lp::clRed;
            imp.abilitaTimerRic = true;
        } else {
            auto intero = [&q](const char* colonna) { return q.value(QString::fromLatin1(colonna)).toInt(); };
            // A stored 0 counts as no colour chosen: a row with ColoreRecordSelez 0 and
            // ColoreCampoOrd 255 gives clBackground and 255.
            auto colore = [&](const char* colonna, lp::ColorValue invece) {
                const lp::ColorValue c = intero(colonna);
                return c == 0 ? invece : c;
            };
            imp.coloreRecordSelez = colore("ColoreRecordSelez", lp::clBackground);
            imp.coloreCampiIndic = colore("ColoreCampiIndic", lp::clYellow);
            imp.coloreCampoOrd = colore("ColoreCampoOrd", lp::clRed);
            imp.abilitaTimerRic = intero("AbilitaTimerRic") == 1;
            imp.abilitaRicF5Sempre = intero("AbilitaRicF5Sempre") == 1;
        }
    }
    // Only this second read is guarded. A database error while reading the settings above goes on
    // to the caller.
    try {
        lp::SqlStatement q(&db, &tr);
        q.sql = kbx::RigheMemoriaDisabilitata(utente);
        q.execQuery();
        if (!q.eof()) {
            // The switch is read as text; a text that is not a number gives no value and leaves
            // the memory enabled.
            const auto testo = lp::strToInt(q.value(0).toString());
            imp.memoriaDisabilitata = testo && *testo == 1;
        }
    } catch (const lp::DatabaseError&) {
        imp.memoriaDisabilitata = false;
    }
    if (tr.inTransaction())
        tr.commit();
    return imp;
}

const std::vector<RigaAspetto>& MemoriaGriglia::Righe(lp::Database& db, const QString& tabella, const ChiaveGriglia& k,
                                                      lp::Transaction* lettura)
{
    // The database is not part of the comparison, so Dimentica or Rileggi is needed before asking
    // for the same table and key in another one.
    if (m_lette && m_tabella == tabella && m_chiave.situazione == k.situazione && m_chiave.utente == k.utente &&
        m_chiave.progetto == k.progetto)
        return m_righe;
    return Rileggi(db, tabella, k, lettura);
}

const std::vector<RigaAspetto>& MemoriaGriglia::Rileggi(lp::Database& db, const QString& tabella, const ChiaveGriglia& k,
                                                        lp::Transaction* lettura)
{
    // The cache is invalidated first: if the prepare, the column check or a fetch throws, the next
    // Righe reads again instead of returning part of the rows.
    m_lette = false;
    m_righe.clear();
    // propria is the fallback when lettura cannot be used. Only propria is committed below; a
    // transaction passed in is left for its owner to end.
    lp::Transaction propria;
    lp::Transaction& tr = lp::Transaction::forReading(lettura, db, propria);
    {
        lp::FbStatement s(db, tr);
        s.prepare(kbx::RigheLeggi(tabella, k).join(QLatin1Char('\n')));
        const int nome = colonnaDi(s, "NOMECAMPO"), larghezza = colonnaDi(s, "LARGHEZZA"),
                  posizione = colonnaDi(s, "POSIZIONE"), titolo = colonnaDi(s, "NOMECOLONNA"),
                  colore = colonnaDi(s, "COLORECOLONNA"), visibile = colonnaDi(s, "VISIBILE"),
                  ordinamento = colonnaDi(s, "ORDINAMENTO"), origine = colonnaDi(s, "ORIGINE");
        // A missing column stops the read here, before its -1 could be used as a column index.
        if (nome < 0 || larghezza < 0 || posizione < 0 || titolo < 0 || colore < 0 || visibile < 0 || ordinamento < 0 ||
            origine < 0)
            throw lp::DatabaseError(QStringLiteral("Column unknown in ") + tabella);
        // The length comes from the statement's description, not from a row, so it is known even
        // when no layout is stored yet.
        m_lunghezzaNome = s.columns()[size_t(nome)].size;
        s.execute();
        // At least one byte, so that data() points to real storage even if the record size is 0.
        std::vector<char> record(size_t(std::max(1, s.recordSize())));
        while (s.fetch(record.data())) {
            auto valore = [&](int c) { return s.decode(record.data(), c); };
            m_righe.push_back({valore(nome).toString(), valore(larghezza).toInt(), valore(posizione).toInt(),
                               valore(titolo).toString(), valore(colore).toInt(), valore(visibile).toInt(),
                               valore(ordinamento).toInt(), valore(origine).toString()});
        }
        s.closeCursor();
    }
    if (propria.inTransaction())
        propria.commit();
    m_tabella = tabella;
    m_chiave = k;
    m_lette = true;
    return m_righe;
}

kbx::ScritturaAspetto MemoriaGriglia::Salva(lp::Database& db, const QString& tabella, const ChiaveGriglia& k,
                                            const std::vector<RigaAspetto>& attuali, const kbx::StatoOrdinamento& s)
{
    // Righe comes first because it also sets m_lunghezzaNome; with the initial 0, left would
    // reduce the names below to nothing. The copy is sorted by position for the comparison, while
    // m_righe keeps the database's order. Rows with equal positions keep the order in which they
    // were read.
    std::vector<RigaAspetto> salvate = Righe(db, tabella, k);
    std::stable_sort(salvate.begin(), salvate.end(),
                     [](const RigaAspetto& a, const RigaAspetto& b) { return a.posizione < b.posizione; });
    // Names are cut as they are when stored, otherwise a long one would look changed at each save.
    // With a declared length of 10, DESCRIZIONE_ART is compared as DESCRIZION.
    std::vector<kbx::ColonnaGriglia> colonne;
    for (const RigaAspetto& r : attuali)
        colonne.push_back({r.nomeCampo.left(m_lunghezzaNome), r.larghezza});
    const kbx::ScritturaAspetto scrittura = kbx::ConfrontaAspetto(salvate, colonne, s);
    if (scrittura.tipo == kbx::ScritturaAspetto::Niente)
        return scrittura;

    lp::Transaction tr(&db);
    tr.start();
    // An ordering value of 0 is stored as NULL, both by the update and by the insert.
    auto nulloSeZero = [](int v) { return v == 0 ? QVariant() : QVariant(v); };
    std::vector<RigaAspetto> scritte;
    if (scrittura.tipo == kbx::ScritturaAspetto::Ordinamento) {
        lp::FbStatement aggiorna(db, tr);
        aggiorna.prepare(kbx::RigheAggiornaOrdinamento(tabella, k).join(QLatin1Char('\n')), true);
        // Parameters are filled by name, so their order in the statement is free. One not called
        // POSIZIONE receives the ordering value, so the statement must not gain a parameter with
        // another meaning.
        for (const auto& [posizione, valore] : scrittura.ordinamenti) {
            QVariantList parametri;
            for (const QString& p : aggiorna.paramNames())
                parametri << (p.compare(QLatin1String("POSIZIONE"), Qt::CaseInsensitive) == 0 ? QVariant(posizione)
                                                                                                : nulloSeZero(valore));
            aggiorna.execute(parametri);
        }
        // The new cache starts from m_righe, not from the sorted copy, to keep the database's
        // order; only rows at a changed position get a new value.
        scritte = m_righe;
        for (RigaAspetto& r : scritte)
            for (const auto& [posizione, valore] : scrittura.ordinamenti)
                if (r.posizione == posizione)
                    r.ordinamento = valore;
    } else {
        {
            // The delete and the inserts share one transaction, so the old rows are replaced only
            // by the commit that brings the new ones.
            lp::SqlStatement cancella(&db, &tr);
            cancella.sql = kbx::RigheCancella(tabella, k);
            cancella.execQuery();
        }
        lp::FbStatement inserisci(db, tr);
        inserisci.prepare(kbx::RigheInserisciAspetto(tabella, k).join(QLatin1Char('\n')), true);
        for (const RigaAspetto& a : attuali) {
            RigaAspetto r = a;
            r.nomeCampo = r.nomeCampo.left(m_lunghezzaNome);
            r.nomeColonna = r.nomeColonna.left(kLunghezzaNomeColonna);
            // Keys are in upper case because the lookup below converts the parameter name with
            // toUpper. A parameter without an entry here would receive a null value.
            const QVariantMap valori{
                {QStringLiteral("NOMECAMPO"), r.nomeCampo},
                {QStringLiteral("LARGHEZZA"), r.larghezza},
                {QStringLiteral("POSIZIONE"), r.posizione},
                {QStringLiteral("NOMECOLONNA"), r.nomeColonna},
                {QStringLiteral("ORDINAMENTO"), nulloSeZero(r.ordinamento)},
                {QStringLiteral("VISIBILE"), r.visibile},
                {QStringLiteral("COLORECOLONNA"), r.coloreColonna},
                {QStringLiteral("ORIGINE"), r.origine},
            };
            QVariantList parametri;
            for (const QString& p : inserisci.paramNames())
                parametri << valori.value(p.toUpper());
            inserisci.execute(parametri);
            // The cut row is kept, not the one passed in, so the cache matches what was written.
            scritte.push_back(r);
        }
    }
    // The cache changes only after the commit: if that throws, the rows read before are still the
    // ones kept.
    tr.commit();
    m_righe = std::move(scritte);
    m_tabella = tabella;
    m_chiave = k;
    m_lette = true;
    return scrittura;
}

void MemoriaGriglia::Cancella(lp::Database& db, const QString& tabella, const ChiaveGriglia& k)
{
    // Invalidated before the delete, so that a failure costs at most another read.
    m_lette = false;
    lp::Transaction tr(&db);
    tr.start();
    lp::SqlStatement cancella(&db, &tr);
    cancella.sql = kbx::RigheCancella(tabella, k);
    cancella.execQuery();
    tr.commit();
}

std::optional<MemoriaGriglia::MemoriaRicerca> MemoriaGriglia::LeggiMemoriaRicerca(lp::Database& db,
                                                                                 const QString& tabella,
                                                                                 const ChiaveGriglia& k)
{
    lp::Transaction tr(&db);
    tr.params = lp::Transaction::readOnlyParams();
    lp::SqlStatement riga(&db, &tr);
    riga.sql = kbx::RigheLeggi(tabella, k);
    riga.execQuery();
    // Left empty when no row is stored, which lets the caller tell that case from a dialog
    // remembered at position 0, 0.
    std::optional<MemoriaRicerca> m;
    if (!riga.eof()) {
        auto intero = [&riga](const char* nome) { return riga.value(QString::fromLatin1(nome)).toInt(); };
        m = MemoriaRicerca{intero("PosX"), intero("PosY"), intero("Info3"), intero("Info4"), intero("Info1")};
    }
    riga.close();
    if (tr.inTransaction())
        tr.commit();
    return m;
}

void MemoriaGriglia::SalvaMemoriaRicerca(lp::Database& db, const QString& tabella, const ChiaveGriglia& k,
                                         const MemoriaRicerca& m)
{
    // riga is declared after the transaction and the update object it points to, so it is
    // destroyed before them, also when an error leaves the method.
    lp::Transaction tr(&db);
    lp::UpdateSql aggiornamento;
    lp::Query riga;
    riga.database = &db;
    riga.transaction = &tr;
    riga.sql = kbx::RigheLeggi(tabella, k);
    riga.open();
    auto intero = [&riga](const char* nome) { return riga.fieldByName(QString::fromLatin1(nome))->asInteger(); };
    // The end of the data is tested first, so fields are not read when there is no row. One
    // difference among the five values is enough to write: a dialog moved from PosX 100 to 120
    // updates the row, an unmoved one with the same choices writes nothing.
    const bool cambiata = riga.eof() || !(MemoriaRicerca{intero("PosX"), intero("PosY"), intero("Info3"),
                                                         intero("Info4"), intero("Info1")} == m);
    if (cambiata) {
        riga.updateObject = &aggiornamento;
        lp::CreaComandiAggiornamento(riga, tabella, QStringLiteral("UPDATE"), aggiornamento);
        lp::CreaComandiAggiornamento(riga, tabella, QStringLiteral("INSERT"), aggiornamento);
        // The key lines are added to the update only; the insert gets its key from the three field
        // values set on the appended row.
        aggiornamento.modifySql << lp::RigheChiaveSituazione(k.situazione, k.utente, k.progetto);
        auto imposta = [&riga](const char* nome, const QVariant& valore) {
            riga.fieldByName(QString::fromLatin1(nome))->setValue(valore);
        };
        // An existing row keeps its key fields and changes only in the five remembered values.
        if (!riga.eof()) {
            riga.edit();
        } else {
            riga.append();
            imposta("CodiceProgetto", k.progetto);
            imposta("CodiceSituazione", k.situazione);
            imposta("CodiceUtente", k.utente);
        }
        imposta("PosX", m.posX);
        imposta("PosY", m.posY);
        imposta("Info3", m.tipoRicerca);
        imposta("Info4", m.upper);
        imposta("Info1", m.ordinamento);
        riga.post();
    }
    riga.close();
    riga.updateObject = nullptr;
    if (tr.inTransaction())
        tr.commit();
}

} // namespace kbx
