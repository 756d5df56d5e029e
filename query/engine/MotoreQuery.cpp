/*
 * Turns the rows of the interrogation table into a statement and opens it on the result dataset.
 * EseguiInterrogazione settles the table, works out the row range and passes it to Interroga, or
 * leaves the whole run to eseguiAffiancata when that is set. Interroga builds the statement,
 * asking DeterminaTipoCampo for field types on the way, then keeps it as text or opens it and goes
 * on to the procedural step. Failures come back as false, and m_erroreMostrato records whether the
 * user has already seen a message for them.
 */
#include "query/engine/MotoreQuery.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcQuery, "lottipel.query")

namespace query {

namespace {

// Display updates of the table stay off, and its current row is restored, for one run.
class PosizioneSalvata {
public:
    explicit PosizioneSalvata(lp::DataSet& ds) : m_ds(ds), m_dove(ds.bookmark()) { m_ds.disableControls(); }
    ~PosizioneSalvata()
    {
        // An exception may not leave a destructor, and a failed move must not keep enableControls
        // from running, or the table's display would stay off.
        try {
            m_ds.gotoBookmark(m_dove);
        } catch (...) {
        }
        m_ds.enableControls();
    }

private:
    lp::DataSet& m_ds;
    lp::DataSet::Bookmark m_dove;
};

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

// The step receives the member m_directoryLavoro because the parameter has already been moved
// from; this holds as long as m_procedurale is declared after it.
MotoreQuery::MotoreQuery(lp::Database& database, TabellaInterrogazione& intTmp, lp::Table& tabella, RisultatoQuery& rispTmp,
                         QString directoryLavoro, QString directoryBin, QString ditta)
    : m_database(database), m_intTmp(intTmp), m_tabella(tabella), m_risp(rispTmp),
      m_directoryLavoro(std::move(directoryLavoro)), m_directoryBin(std::move(directoryBin)), m_ditta(std::move(ditta)),
      m_procedurale(std::make_unique<PassoProcedurale>(rispTmp, m_directoryLavoro))
{
    passoProcedurale = [](MotoreQuery& m, const Interrogazione& i) { m.m_procedurale->Esegui(i, m.m_finestra); };
}

QString MotoreQuery::MessaggioSintassi()
{
    return QStringLiteral("Si prega di verificare la sintassi delle condizioni o dei collegamenti");
}

bool MotoreQuery::EseguiInterrogazione(QWidget* finestra)
{
    m_intTmp.checkBrowseMode();
    bool riuscita = false;
    m_finestra = finestra;
    m_erroreMostrato = false;
    {
        // The scope ends before the message box below, so the table has its display back while the
        // user reads it.
        PosizioneSalvata salvata(m_intTmp);
        if (eseguiAffiancata) {
            riuscita = eseguiAffiancata(*this);
        } else {
            OrdinamentoApplicato = false;
            const int n = m_intTmp.recordCount();
            // An empty table gives the range 1..0, for which Righe returns no rows; an end of -1
            // would mean the whole table.
            const int primo = n > 0 ? m_intTmp.ValoreA(0, m_intTmp.Numero()).toInt() : 1;
            const int ultimo = n > 0 ? m_intTmp.ValoreA(n - 1, m_intTmp.Numero()).toInt() : 0;
            riuscita = Interroga(primo, ultimo);
        }
    }
    m_finestra = nullptr;
    if (!riuscita && !m_erroreMostrato)
        lp::messageBox(lp::MessageKind::Plain, MessaggioSintassi(), lp::Buttons::Ok, finestra);
    return riuscita;
}

bool MotoreQuery::Interroga(int primo, int ultimo)
{
    m_tipiTabelle.clear();
    try {
        const RigheInterrogazione righe = m_intTmp.Righe(primo, ultimo);
        // Without this the open below would show the work table left by the previous run's
        // procedural step.
        m_risp.UsaServer();
        m_risp.database = &m_database;
        m_risp.transaction = nullptr;
        m_risp.sql.clear();
        m_ultima = CostruisciInterrogazione(righe, m_tabella.tableName,
                                            [&](const QString& nome) { return DeterminaTipoCampo(righe, nome); });
        m_risp.sql = m_ultima.righe;
        if (!testoTrasmissibile(m_ultima.righe)) {
            qCInfo(lcQuery) << "statement with characters outside the code page refused";
            return false;
        }
        if (CopiaSql) {
            MemoPerClipboard = TestoPerClipboard(m_ultima.righe);
            return true;
        }
        m_risp.open();
    } catch (const lp::Error& e) {
        // The detail goes to the log only; the user gets the general syntax message from
        // EseguiInterrogazione.
        qCInfo(lcQuery).noquote() << "run refused:" << e.message();
        try {
            m_risp.close();
        } catch (...) {
        }
        return false;
    }
    if (!passoProcedurale || !(m_ultima.sommeProgressive || m_ultima.partiIntere))
        return true;
    // The procedural step's errors are the data-access layer's (or the work tables') own: shown
    // as they are, and the run ends there.
    QString errore;
    try {
        passoProcedurale(*this, m_ultima);
        return true;
    } catch (const lp::Error& e) {
        errore = e.message();
    } catch (const std::exception& e) {
        errore = QString::fromUtf8(e.what());
    }
    // Keeps EseguiInterrogazione from adding the syntax message to the one shown here.
    m_erroreMostrato = true;
    lp::messageBox(lp::MessageKind::Error, errore, lp::Buttons::Ok, m_finestra);
    try {
        m_risp.close();
    } catch (...) {
    }
    return false;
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
    return m_risp.recordCount();
}

} // namespace query
