#include "suite/halvorin/EsportazioneFoglio.h"

#include "platform/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"
#include "platform/ImpostazioniSuite.h"
#include "suite/halvorin/TabellaXlsx.h"
#include "suite/xls/TabellaFogli.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

Q_LOGGING_CATEGORY(lcHalvorin, "lottipel.halvorin")

namespace halvorin {

namespace {

// The database as the program reaches it: a name with a server goes to that server, any other
// name is a file for the embedded engine, with the platform's separators; the suite's user and
// password. The export never creates a database.
void apriDatabase(lp::Database& db, const QString& nome)
{
    db.databaseName = nome.contains(u':') ? nome : lp::toNativeSeparators(nome);
    db.params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + lp::passwordDatabase()};
    db.loginPrompt = false;
    db.open();
}

enum class Cella { Numero, Decimale, Testo, Data, DataOra, Ora, Booleano, Nessuna };

Cella cellaDi(const lp::FbStatement::Column& c)
{
    switch (c.kind) {
    case lp::FieldKind::SmallInt: case lp::FieldKind::Integer: case lp::FieldKind::Word:
    case lp::FieldKind::Float: case lp::FieldKind::Currency: case lp::FieldKind::AutoInc:
        return Cella::Numero;
    case lp::FieldKind::LargeInt: case lp::FieldKind::BCD:
        return c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64 ? Cella::Decimale : Cella::Numero;
    case lp::FieldKind::String: case lp::FieldKind::Memo: return Cella::Testo;
    case lp::FieldKind::Date: return Cella::Data;
    case lp::FieldKind::DateTime: return Cella::DataOra;
    case lp::FieldKind::Time: return Cella::Ora;
    case lp::FieldKind::Boolean: return Cella::Booleano;
    default: break;
    }
    return Cella::Nessuna;   // binary large objects and unknown kinds: left empty
}

// The integer a NUMERIC, DECIMAL or BIGINT value is stored as (its decimal places are the
// column's scale).
qint64 interoDi(const lp::FbStatement::Column& c, const char* record)
{
    const char* p = record + c.offset;
    switch (c.type) {
    case SQL_SHORT: {
        short v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    default: {
        ISC_INT64 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

int larghezzaDi(const lp::FbStatement::Column& c, Cella cella)
{
    int w = 12;
    if (cella == Cella::Testo)
        w = c.kind == lp::FieldKind::Memo ? 40 : c.size;
    else if (cella == Cella::DataOra)
        w = 19;
    return std::clamp(std::max<int>(w, int(c.name.size()) + 2), 8, 60);
}

QString nomeFormato(FormatoFoglio formato)
{
    return formato == FormatoFoglio::Xls ? QStringLiteral("Excel 97-2003") : QStringLiteral("Excel");
}

struct Esito {
    int valore;
    QString motivo;
};

Esito esegui(xls::TabellaFogli& tabella, FormatoFoglio formato, const RichiestaEsportazione& r)
{
    lp::Database db;
    try {
        apriDatabase(db, r.database);
    } catch (const lp::DatabaseError& e) {
        qCWarning(lcHalvorin).noquote() << "database non aperto:" << db.databaseName << '-' << e.message();
        return {DatabaseNonAperto, QStringLiteral("Database non aperto: ") + db.databaseName + u'\n' + e.message()};
    }
    lp::Transaction tr(&db);
    tr.params = {QStringLiteral("read"), QStringLiteral("concurrency"), QStringLiteral("nowait")};
    int righe = 0;
    try {
        tr.start();
        lp::FbStatement st(db, tr);
        st.prepare(r.sql);
        if (!st.isSelect()) {
            qCWarning(lcHalvorin) << "il testo non è una SELECT";
            return {InterrogazioneFallita, QStringLiteral("Il testo dell'interrogazione non è una SELECT")};
        }
        const auto& colonne = st.columns();
        if (int(colonne.size()) > tabella.colonneFoglio()) {
            const QString motivo = QStringLiteral("Il formato %1 contiene al massimo %2 colonne: l'interrogazione ne ha %3")
                                       .arg(nomeFormato(formato)).arg(tabella.colonneFoglio()).arg(colonne.size());
            qCWarning(lcHalvorin).noquote() << motivo;
            return {FileNonScritto, motivo};
        }
        st.execute();
        QStringList nomi;
        std::vector<int> larghezze;
        std::vector<Cella> celle;
        for (const auto& c : colonne) {
            celle.push_back(cellaDi(c));
            nomi << c.name;
            larghezze.push_back(larghezzaDi(c, celle.back()));
        }
        tabella.intestazione(nomi, larghezze);
        std::vector<char> record(size_t(st.recordSize()));
        while (st.fetch(record.data())) {
            tabella.riga();
            for (int i = 0; i < int(colonne.size()); ++i) {
                const Cella cella = celle[size_t(i)];
                if (cella == Cella::Nessuna || st.isNull(record.data(), i))
                    continue;
                if (cella == Cella::Decimale) {
                    tabella.decimale(i, interoDi(colonne[size_t(i)], record.data()), -colonne[size_t(i)].scale);
                    continue;
                }
                const QVariant v = st.decode(record.data(), i);
                switch (cella) {
                case Cella::Numero: tabella.numero(i, v.toDouble()); break;
                case Cella::Testo: tabella.testo(i, v.toString()); break;
                case Cella::Data: tabella.data(i, v.toDate()); break;
                case Cella::DataOra: tabella.dataOra(i, v.toDateTime()); break;
                case Cella::Ora: tabella.ora(i, v.toTime()); break;
                case Cella::Booleano: tabella.booleano(i, v.toBool()); break;
                case Cella::Decimale: case Cella::Nessuna: break;
                }
            }
            if (righe < std::numeric_limits<int>::max())
                ++righe;
        }
        st.closeCursor();
        tr.commit();
    } catch (const lp::DatabaseError& e) {
        qCWarning(lcHalvorin).noquote() << "interrogazione non riuscita:" << e.message();
        return {InterrogazioneFallita, QStringLiteral("Interrogazione non riuscita:\n") + e.message()};
    }
    return {righe, QString()};
}

} // namespace

QString fileDestinazione(const QString& cartella, const QString& nomeFile)
{
    if (nomeFile.isEmpty() || nomeFile == QLatin1String(".") || nomeFile == QLatin1String(".."))
        return QString();
    for (QChar c : nomeFile)
        if (lp::isPathSeparator(c) || c == QChar(0))
            return QString();
    return lp::toNativeSeparators(cartella + nomeFile);
}

int esportaFoglio(FormatoFoglio formato, const RichiestaEsportazione& r, QString* motivo)
{
    const auto fallita = [&](int esito, const QString& perche) {
        if (motivo)
            *motivo = perche;
        return esito;
    };
    if (motivo)
        motivo->clear();
    try {
        if (r.sql.trimmed().isEmpty())
            return fallita(ArgomentiNonValidi, QStringLiteral("Testo dell'interrogazione mancante"));
        const QString file = fileDestinazione(r.cartella, r.nomeFile);
        if (file.isEmpty())
            return fallita(ArgomentiNonValidi, QStringLiteral("Nome del file non valido: \"%1\"").arg(r.nomeFile));
        std::unique_ptr<xls::TabellaFogli> tabella;
        if (formato == FormatoFoglio::Xls)
            tabella = std::make_unique<xls::TabellaXls>(file);
        else
            tabella = std::make_unique<TabellaXlsx>(file);
        if (!tabella->apri()) {
            qCWarning(lcHalvorin).noquote() << "file non creato:" << file << '-' << tabella->errore();
            return fallita(FileNonScritto, QStringLiteral("File non creato: ") + file + u'\n' + tabella->errore());
        }
        const Esito esito = esegui(*tabella, formato, r);
        if (esito.valore < 0)
            return fallita(esito.valore, esito.motivo);   // the table goes without being written: no file is left
        if (!tabella->chiudi()) {
            qCWarning(lcHalvorin).noquote() << "file non scritto:" << file << '-' << tabella->errore();
            return fallita(FileNonScritto, QStringLiteral("File non scritto: ") + file + u'\n' + tabella->errore());
        }
        return esito.valore;
    } catch (const std::exception& e) {
        qCCritical(lcHalvorin) << "errore imprevisto:" << e.what();
        return fallita(FileNonScritto, QStringLiteral("Errore imprevisto: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        qCCritical(lcHalvorin) << "errore imprevisto";
    }
    return fallita(FileNonScritto, QStringLiteral("Errore imprevisto"));
}

} // namespace halvorin
