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
#include <cmath>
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

enum class Cella { Numero, Intero64, Testo, Data, DataOra, Ora, Booleano, Nessuna };

Cella cellaDi(const lp::FbStatement::Column& c)
{
    switch (c.kind) {
    case lp::FieldKind::SmallInt: case lp::FieldKind::Integer: case lp::FieldKind::Word:
    case lp::FieldKind::Float: case lp::FieldKind::Currency: case lp::FieldKind::BCD:
    case lp::FieldKind::AutoInc:
        return Cella::Numero;
    case lp::FieldKind::LargeInt: return c.scale == 0 ? Cella::Intero64 : Cella::Numero;
    case lp::FieldKind::String: case lp::FieldKind::Memo: return Cella::Testo;
    case lp::FieldKind::Date: return Cella::Data;
    case lp::FieldKind::DateTime: return Cella::DataOra;
    case lp::FieldKind::Time: return Cella::Ora;
    case lp::FieldKind::Boolean: return Cella::Booleano;
    default: break;
    }
    return Cella::Nessuna;   // binary large objects and unknown kinds: left empty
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

// Integers beyond 2^53 lose digits as numbers: they are written as their text.
constexpr qint64 InteroEsatto = qint64(1) << 53;

int esegui(xls::TabellaFogli& tabella, const RichiestaEsportazione& r)
{
    lp::Database db;
    try {
        apriDatabase(db, r.database);
    } catch (const lp::DatabaseError& e) {
        qCWarning(lcHalvorin).noquote() << "database non aperto:" << db.databaseName << '-' << e.message();
        return DatabaseNonAperto;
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
            return InterrogazioneFallita;
        }
        st.execute();
        const auto& colonne = st.columns();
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
                if (celle[size_t(i)] == Cella::Nessuna || st.isNull(record.data(), i))
                    continue;
                const QVariant v = st.decode(record.data(), i);
                switch (celle[size_t(i)]) {
                case Cella::Numero: tabella.numero(i, v.toDouble()); break;
                case Cella::Intero64: {
                    const qint64 n = v.toLongLong();
                    if (n > -InteroEsatto && n < InteroEsatto)
                        tabella.numero(i, double(n));
                    else
                        tabella.testo(i, QString::number(n));
                    break;
                }
                case Cella::Testo: tabella.testo(i, v.toString()); break;
                case Cella::Data: tabella.data(i, v.toDate()); break;
                case Cella::DataOra: tabella.dataOra(i, v.toDateTime()); break;
                case Cella::Ora: tabella.ora(i, v.toTime()); break;
                case Cella::Booleano: tabella.booleano(i, v.toBool()); break;
                case Cella::Nessuna: break;
                }
            }
            if (righe < std::numeric_limits<int>::max())
                ++righe;
        }
        st.closeCursor();
        tr.commit();
    } catch (const lp::DatabaseError& e) {
        qCWarning(lcHalvorin).noquote() << "interrogazione non riuscita:" << e.message();
        return InterrogazioneFallita;
    }
    return righe;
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

int esportaFoglio(FormatoFoglio formato, const RichiestaEsportazione& r)
{
    try {
        const QString file = fileDestinazione(r.cartella, r.nomeFile);
        if (file.isEmpty() || r.sql.trimmed().isEmpty())
            return ArgomentiNonValidi;
        std::unique_ptr<xls::TabellaFogli> tabella;
        bool aperta = false;
        QString errore;
        if (formato == FormatoFoglio::Xls) {
            auto t = std::make_unique<xls::TabellaXls>(file);
            aperta = t->apri();
            errore = t->errore();
            tabella = std::move(t);
        } else {
            auto t = std::make_unique<TabellaXlsx>(file);
            aperta = t->apri();
            errore = t->errore();
            tabella = std::move(t);
        }
        if (!aperta) {
            qCWarning(lcHalvorin).noquote() << "file non creato:" << file << '-' << errore;
            return FileNonScritto;
        }
        const int righe = esegui(*tabella, r);
        if (righe < 0)
            return righe;   // the table goes without being written: no file is left
        if (!tabella->chiudi()) {
            qCWarning(lcHalvorin).noquote() << "file non scritto:" << file;
            return FileNonScritto;
        }
        return righe;
    } catch (const std::exception& e) {
        qCCritical(lcHalvorin) << "errore imprevisto:" << e.what();
    } catch (...) {
        qCCritical(lcHalvorin) << "errore imprevisto";
    }
    return FileNonScritto;
}

} // namespace halvorin
