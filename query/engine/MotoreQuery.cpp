#include "query/engine/MotoreQuery.h"

#include "platform/CodePage.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/SuspendedViews.h"
#include "platform/db/Table.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcQuery, "lottipel.query")

namespace query {

namespace {

// Text the code page of the database cannot hold would reach the server changed.
bool testoTrasmissibile(const QStringList& righe)
{
    // Each line makes the round trip to Windows-1252 and back: "è" returns unchanged, a Cyrillic
    // letter does not, and one such line refuses the whole statement.
    for (const QString& r : righe)
        if (lp::fromWin1252(lp::toWin1252(r)) != r)
            return false;
    return true;
}

} // namespace

MotoreQuery::MotoreQuery(lp::Database& database, TabellaInterrogazione& intTmp, lp::Table& tabella, RisultatoQuery& rispTmp,
                         QString directoryLavoro, QString directoryBin, QString ditta)
    : m_database(database), m_intTmp(intTmp), m_tabella(tabella), m_risp(rispTmp),
      m_directoryLavoro(std::move(directoryLavoro)), m_directoryBin(std::move(directoryBin)), m_ditta(std::move(ditta)),
      m_procedurale(std::make_unique<PassoProcedurale>(rispTmp, m_directoryLavoro))
{
    passoProcedurale = [](MotoreQuery& m, const Interrogazione& i, std::vector<AvvisoQuery>& avvisi) {
        m.m_procedurale->Esegui(i, avvisi);
    };
}

QString MotoreQuery::MessaggioSintassi()
{
    return QStringLiteral("Si prega di verificare la sintassi delle condizioni o dei collegamenti");
}

EsitoQuery MotoreQuery::EseguiInterrogazione(bool copiaSql)
{
    m_intTmp.checkBrowseMode();
    EsitoQuery esito;
    {
        lp::SuspendedViews viste(m_intTmp, lp::SuspendedViews::Place::Kept);
        if (eseguiAffiancata) {
            esito = eseguiAffiancata(*this, copiaSql);
        } else {
            OrdinamentoApplicato = false;
            const int n = m_intTmp.recordCount();
            const int primo = n > 0 ? m_intTmp.ValoreA(0, m_intTmp.Numero()).toInt() : 1;
            const int ultimo = n > 0 ? m_intTmp.ValoreA(n - 1, m_intTmp.Numero()).toInt() : 0;
            esito = Interroga(primo, ultimo, copiaSql);
        }
    }
    if (!esito.riuscita && !esito.conErrore())
        esito.avvisi.push_back({AvvisoQuery::Tipo::Messaggio, MessaggioSintassi()});
    return esito;
}

EsitoQuery MotoreQuery::Interroga(int primo, int ultimo, bool copiaSql)
{
    EsitoQuery esito;
    m_tipiTabelle.clear();
    try {
        const RigheInterrogazione righe = m_intTmp.Righe(primo, ultimo);
        m_risp.UsaServer();
        m_risp.database = &m_database;
        m_risp.transaction = nullptr;
        m_risp.sql.clear();
        m_ultima = CostruisciInterrogazione(righe, m_tabella.tableName,
                                            [&](const QString& nome) { return DeterminaTipoCampo(righe, nome); });
        m_risp.sql = m_ultima.righe;
        if (!testoTrasmissibile(m_ultima.righe)) {
            qCInfo(lcQuery) << "statement with characters outside the code page refused";
            return esito;
        }
        if (copiaSql) {
            MemoPerClipboard = TestoPerClipboard(m_ultima.righe);
            esito.riuscita = true;
            return esito;
        }
        apriRisultato();
    } catch (const lp::Error& e) {
        qCInfo(lcQuery).noquote() << "run refused:" << e.message();
        // A connection the server lost is told as it is, not as a fault of the conditions; the
        // next run attaches it again.
        if (const auto* d = dynamic_cast<const lp::DatabaseError*>(&e); d && d->connectionLost())
            esito.avvisi.push_back({AvvisoQuery::Tipo::Errore, e.message()});
        try {
            m_risp.close();
        } catch (...) {
        }
        return esito;
    }
    esito.riuscita = true;
    if (!passoProcedurale || !(m_ultima.sommeProgressive || m_ultima.partiIntere))
        return esito;
    // The procedural step's errors are the data-access layer's (or the work tables') own: told
    // as they are, and the run ends there.
    QString errore;
    try {
        passoProcedurale(*this, m_ultima, esito.avvisi);
        return esito;
    } catch (const lp::Error& e) {
        errore = e.message();
    } catch (const std::exception& e) {
        errore = QString::fromUtf8(e.what());
    }
    esito.riuscita = false;
    esito.avvisi.push_back({AvvisoQuery::Tipo::Errore, errore});
    try {
        m_risp.close();
    } catch (...) {
    }
    return esito;
}

void MotoreQuery::apriRisultato()
{
    try {
        m_risp.open();
    } catch (const lp::DatabaseError& e) {
        if (!e.connectionLost() || !m_database.throughServer())
            throw;
        // The server restarted since the last run: the result is a read, which changes nothing
        // when it is sent again, so it runs once more on the connection attached again.
        qCInfo(lcQuery).noquote() << "run met a lost connection, read again:" << e.message();
        try {
            m_risp.close();
        } catch (...) {
        }
        m_risp.open();
    }
}

TipoCampo MotoreQuery::DeterminaTipoCampo(const QString& nome)
{
    m_tipiTabelle.clear();
    return DeterminaTipoCampo(m_intTmp.Righe(), nome);
}

TipoCampo MotoreQuery::DeterminaTipoCampo(const RigheInterrogazione& righe, const QString& nome)
{
    return query::DeterminaTipoCampo(righe, nome, [this](const QString& t, const QString& c) { return tipoInTabella(t, c); });
}

TipoCampo MotoreQuery::tipoInTabella(const QString& tabella, const QString& campo)
{
    if (tabella.isEmpty()) {
        const lp::Field* f = m_tabella.findField(campo);
        return f ? f->kind() : TipoCampo::Unknown;
    }
    auto noti = m_tipiTabelle.find(tabella);
    // The first field asked of a joined table reads all its fields into the cache, so further ones
    // open nothing. Field names are matched in upper case, table names as written: "Clienti" and
    // "CLIENTI" would be opened separately.
    if (noti == m_tipiTabelle.end()) {
        lp::Table unita;
        unita.database = &m_database;
        unita.tableName = tabella;
        unita.open();
        std::map<QString, TipoCampo> tipi;
        for (int i = 0; i < unita.fieldCount(); ++i)
            tipi[unita.field(i)->fieldName().toUpper()] = unita.field(i)->kind();
        unita.close();
        noti = m_tipiTabelle.emplace(tabella, std::move(tipi)).first;
    }
    const auto tipo = noti->second.find(campo.toUpper());
    return tipo == noti->second.end() ? TipoCampo::Unknown : tipo->second;
}

int MotoreQuery::ContaRecord()
{
    if (!m_risp.active())
        return 0;
    const int n = m_risp.recordCount();
    // A result whose reading broke (a connection the server lost) is not counted by the rows it
    // got: its error is told again.
    lp::raiseIfReadBroken(m_risp);
    return n;
}

} // namespace query
