// The per-user column layout: storing it, applying it, the personalization form and the reset to
// the default layout.

#include "grid/KBXGrid.h"

#include "grid/AvKBXGr.h"
#include "grid/ControlliSospesi.h"
#include "grid/KBXGridTesti.h"
#include "grid/PKBXGrid.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/Table.h"

#include <QFontInfo>

namespace {

constexpr int kLunghezzaNomeColonna = 25;

// One stored row of the layout table.
struct RigaAspetto {
    QString nomeCampo;
    int larghezza = 0;
    int posizione = 0;
    QString nomeColonna;
    lp::ColorValue coloreColonna = 0;
    int visibile = 0;
};

// Sets RipristinoInCorso for the length of a reset, also when the reset fails.
class RipristinoAttivo {
public:
    explicit RipristinoAttivo(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RipristinoAttivo() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

void TKBXGrid::SalvaAspettoGriglia()
{
    lp::DataSet* ds = dataSource()->dataSet();
    lp::Database* db = DatabaseSettaggi();
    if (!ds || !ds->active() || !db)
        return;
    const QString tabella = TabellaAspettoGriglia;
    lp::Transaction tr(db);
    tr.start();
    lp::Query righe;
    righe.database = db;
    righe.transaction = &tr;
    righe.sql << QStringLiteral("SELECT * FROM ") + kbx::traVirgolette(tabella) << RigheChiave()
              << QStringLiteral("ORDER BY Posizione");
    righe.open();
    const int lunghezzaNome = righe.fieldByName(QStringLiteral("NOMECAMPO"))->size();
    const int campi = std::min(ds->fieldCount(), columnCount());
    auto nomeDi = [&](int i) { return ds->field(i)->fieldName().toUpper().left(lunghezzaNome); };
    auto ordinamentoDi = [&](const QString& nome) -> QVariant {
        if (ModoOrdinamento == 1)
            return nome.compare(CampoOrdinamento, Qt::CaseInsensitive) == 0 ? QVariant(VersoOrdinamento) : QVariant();
        if (ModoOrdinamento == 2)
            for (size_t j = 0; j < ListaOrdinamento.size(); ++j)
                if (nome.compare(ListaOrdinamento[j].NomeCampo, Qt::CaseInsensitive) == 0) {
                    const int valore = 10 * int(j + 1);
                    return ListaOrdinamento[j].Verso == 2 ? -valore : valore;
                }
        return QVariant();
    };

    bool cambiato = righe.recordCount() != campi;
    int i = 0;
    for (righe.first(); !cambiato && !righe.eof(); righe.next(), ++i)
        cambiato = righe.fieldByName(QStringLiteral("NomeCampo"))->asString() != nomeDi(i) ||
                   righe.fieldByName(QStringLiteral("Posizione"))->asInteger() != i ||
                   righe.fieldByName(QStringLiteral("Larghezza"))->asInteger() != column(i).width();
    if (!cambiato && (ModoOrdinamento == 1 || ModoOrdinamento == 2)) {
        for (righe.first(); !cambiato && !righe.eof(); righe.next()) {
            const QString nome = righe.fieldByName(QStringLiteral("NomeCampo"))->asString();
            const bool ordina = ModoOrdinamento == 1
                                    ? nome.compare(CampoOrdinamento, Qt::CaseInsensitive) == 0
                                    : std::any_of(ListaOrdinamento.begin(), ListaOrdinamento.end(), [&](const auto& v) {
                                          return nome.compare(v.NomeCampo, Qt::CaseInsensitive) == 0;
                                      });
            if (ordina)
                cambiato = righe.fieldByName(QStringLiteral("Ordinamento"))->asInteger() != ordinamentoDi(nome).toInt();
        }
    }
    righe.close();
    if (cambiato) {
        {
            lp::SqlStatement cancella(db, &tr);
            cancella.sql << QStringLiteral("DELETE FROM ") + kbx::traVirgolette(tabella) << RigheChiave();
            cancella.execQuery();
        }
        const QStringList inserisci{
            QStringLiteral("INSERT INTO ") + tabella + QLatin1Char('('),
            QStringLiteral("CODICEPROGETTO,"), QStringLiteral("CODICESITUAZIONE,"), QStringLiteral("CODICEUTENTE,"),
            QStringLiteral("NOMECAMPO,"), QStringLiteral("LARGHEZZA,"), QStringLiteral("POSIZIONE,"),
            QStringLiteral("NOMECOLONNA,"), QStringLiteral("ORDINAMENTO,"), QStringLiteral("VISIBILE,"),
            QStringLiteral("COLORECOLONNA,"), QStringLiteral("ORIGINE"), QStringLiteral(")"), QStringLiteral("VALUES("),
            QString::number(CodiceProgetto) + QLatin1Char(','), QString::number(m_situazione) + QLatin1Char(','),
            QString::number(Utente) + QLatin1Char(','), QStringLiteral(":NOMECAMPO,"), QStringLiteral(":LARGHEZZA,"),
            QStringLiteral(":POSIZIONE,"), QStringLiteral(":NOMECOLONNA,"), QStringLiteral(":ORDINAMENTO,"),
            QStringLiteral(":VISIBILE,"), QStringLiteral(":COLORECOLONNA,"), QStringLiteral(":ORIGINE"),
            QStringLiteral(")")};
        lp::FbStatement statement(*db, tr);
        statement.prepare(inserisci.join(QLatin1Char('\n')), true);
        for (int c = 0; c < campi; ++c) {
            lp::DBGridColumn colonna = column(c);
            const QString nome = ds->field(c)->fieldName().toUpper();
            const QVariantMap valori{
                {QStringLiteral("NOMECAMPO"), nome.left(lunghezzaNome)},
                {QStringLiteral("LARGHEZZA"), colonna.width()},
                {QStringLiteral("POSIZIONE"), c},
                {QStringLiteral("NOMECOLONNA"), colonna.title().left(kLunghezzaNomeColonna)},
                {QStringLiteral("ORDINAMENTO"), ordinamentoDi(nome)},
                {QStringLiteral("VISIBILE"), colonna.visible() ? 1 : 0},
                {QStringLiteral("COLORECOLONNA"), colonna.color()},
                {QStringLiteral("ORIGINE"), ds->field(c)->origin.toUpper()},
            };
            QVariantList parametri;
            for (const QString& p : statement.paramNames())
                parametri << valori.value(p.toUpper());
            statement.execute(parametri);
        }
    }
    if (tr.inTransaction())
        tr.commit();
}

void TKBXGrid::CaricaAspettoGriglia()
{
    lp::DataSet* ds = dataSource()->dataSet();
    if (!ds)
        return;
    if (!ds->active()) {
        if (TipoTabella == 0)
            if (lp::Query* q = queryDellaGriglia())
                q->sql << UltimaCondizione;
        return;
    }
    // In column-list mode CampoOrdinamento is the single column of before: it orders nothing.
    const bool ordinamentoSingolo = ModoOrdinamento != 2 && !CampoOrdinamento.isEmpty();
    if (TipoTabella == 1 && ordinamentoSingolo && !FormRicerca)
        if (lp::Table* t = tabellaDellaGriglia()) {
            if (t->indexFieldNames != CampoOrdinamento) {
                t->indexFieldNames = CampoOrdinamento;
                t->close();
                t->open();   // the opening applies the layout
                return;
            }
        }
    std::vector<RigaAspetto> righe;
    if (lp::Database* db = DatabaseSettaggi()) {
        lp::Transaction tr(db);
        tr.start();
        lp::SqlStatement q(db, &tr);
        q.sql << QStringLiteral("SELECT * FROM ") + kbx::traVirgolette(TabellaAspettoGriglia) << RigheChiave();
        q.execQuery();
        for (; !q.eof(); q.next())
            righe.push_back({q.value(QStringLiteral("NomeCampo")).toString(), q.value(QStringLiteral("Larghezza")).toInt(),
                             q.value(QStringLiteral("Posizione")).toInt(), q.value(QStringLiteral("NomeColonna")).toString(),
                             q.value(QStringLiteral("ColoreColonna")).toInt(), q.value(QStringLiteral("Visibile")).toInt()});
        q.close();
        if (tr.inTransaction())
            tr.commit();
    }
    {
        ControlliSospesi sospesi(*ds);
        for (const RigaAspetto& r : righe) {
            lp::Field* f = ds->findField(r.nomeCampo);
            if (f && r.posizione >= 0 && r.posizione < ds->fieldCount())
                f->setIndex(r.posizione);
        }
        for (const RigaAspetto& r : righe) {
            if (r.posizione < 0 || r.posizione >= columnCount())
                continue;
            lp::DBGridColumn colonna = column(r.posizione);
            colonna.setWidth(r.larghezza);
            colonna.setTitle(r.nomeColonna);
            colonna.setColor(r.coloreColonna != 0 ? r.coloreColonna : color());
            colonna.setVisible(r.visibile != 0);
        }
    }
    const int n = columnCount();
    if (ordinamentoSingolo) {
        if (TipoTabella == 2)
            if (lp::MemoryTable* m = memoriaDellaGriglia())
                m->sortOnFields(CampoOrdinamento, true, VersoOrdinamento == 2);
        if (ColonnaOrdinamento >= 0 && ColonnaOrdinamento < n)
            column(ColonnaOrdinamento).setTitleColor(ColoreCampoOrd);
    }
    if (TipoTabella == 1) {
        RicostruisciCampiIndicizzati();
        for (const QString& nome : kbx::elementiLista(CampiIndicizzati))
            for (int i = 0; i < n; ++i)
                if (column(i).field()->fieldName().compare(nome, Qt::CaseInsensitive) == 0) {
                    column(i).setTitleColor(ColoreCampiIndic);
                    break;
                }
        if (ordinamentoSingolo)
            for (int i = 0; i < n; ++i)
                if (column(i).field()->fieldName().compare(CampoOrdinamento, Qt::CaseInsensitive) == 0)
                    column(i).setTitleColor(ColoreCampoOrd);
    }
}

void TKBXGrid::PersonalizzaGriglia()
{
    SalvaAspettoGriglia();
    lp::Database* db = DatabaseSettaggi();
    if (!db)
        return;
    {
        TPKBXGridForm form(TabellaAspettoGriglia, CodiceProgetto, Utente, m_situazione, db, this);
        QFont carattere = font();
        const qreal punti = QFontInfo(carattere).pointSizeF();
        if (punti > 10)
            carattere.setPointSizeF(10);
        form.setFont(carattere);
        form.setWindowTitle(QStringLiteral("Personalizzazione Griglia"));
        form.onAspettoBase = [this](TPKBXGridForm& f) { RipristinaAspettoBase(f); };
        lp::execModal(form);
    }
    CaricaAspettoGriglia();
}

void TKBXGrid::RipristinaAspettoBase(TPKBXGridForm& form)
{
    {
        TAvKBXGrForm avviso(&form);
        if (lp::execModal(avviso) != TAvKBXGrForm::RisultatoOK)
            return;
    }
    RipristinoAttivo ripristino(RipristinoInCorso);
    form.QueryAspetto.close();
    if (form.TransactionAspetto.inTransaction())
        form.TransactionAspetto.rollback();
    lp::Database* db = DatabaseSettaggi();
    if (!db)
        return;
    {
        lp::Transaction tr(db);
        tr.start();
        lp::SqlStatement cancella(db, &tr);
        cancella.sql << QStringLiteral("DELETE FROM ") + kbx::traVirgolette(TabellaAspettoGriglia) << RigheChiave();
        cancella.execQuery();
        tr.commit();
    }
    switch (TipoTabella) {
    case 0:
        if (lp::Query* q = queryDellaGriglia()) {
            q->close();
            q->sql = SQLIniziale;
            q->open();
            UltimaCondizione.clear();
        }
        break;
    case 1:
        if (lp::Table* t = tabellaDellaGriglia()) {
            t->close();
            t->open();
        }
        break;
    case 2:
        // An in-memory table would lose its records if closed: its columns go back to their
        // default look in place, and it keeps the order it has.
        restoreDefaultColumns();
        CampoOrdinamento.clear();
        ColonnaOrdinamento = -1;
        VersoOrdinamento = 1;
        ListaOrdinamento.clear();
        ColoraTitoli(true);
        break;
    default:
        break;
    }
    SalvaAspettoGriglia();
    form.CaricaGriglia();
}
