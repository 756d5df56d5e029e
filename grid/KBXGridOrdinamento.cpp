// Ordering by the column titles: the double-click on a title, and the ORDER BY added to the
// list's SQL each time it opens.

#include "grid/KBXGrid.h"

#include "grid/KBXGridTesti.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/Table.h"

// The order of a table is that of its index fields; an open table reads its records again.
void TKBXGrid::ImpostaCampiIndice(lp::Table& tabella, const QString& campi)
{
    if (tabella.indexFieldNames == campi)
        return;
    tabella.indexFieldNames = campi;
    if (tabella.active()) {
        tabella.close();
        tabella.open();
    }
}

void TKBXGrid::DblClick()
{
    if (!OrdinamentoDaTitolo) {
        lp::DBGrid::DblClick();
        return;
    }
    CtrlPremuto = lastMouseModifiers() & Qt::ControlModifier;
    if (CtrlPremuto && ModoOrdinamento == 1) {
        ModoOrdinamento = 2;
        ListaOrdinamento = {{CampoOrdinamento, EspressioneOrdinamento, ColonnaOrdinamento, VersoOrdinamento}};
    } else if (!CtrlPremuto && ModoOrdinamento == 2) {
        ModoOrdinamento = 1;
        if (!ListaOrdinamento.empty()) {
            const VoceOrdinamento& prima = ListaOrdinamento.front();
            CampoOrdinamento = prima.NomeCampo;
            EspressioneOrdinamento = prima.Espressione;
            ColonnaOrdinamento = prima.Colonna;
            VersoOrdinamento = prima.Verso;
        }
        ListaOrdinamento.clear();
    }
    const lp::GridCoord cella = mouseCoord(lastMousePress());
    if (cella.y != 0) {
        lp::DBGrid::DblClick();
        return;
    }
    const int colonna = cella.x - 1;   // the record indicator is the grid's first column
    if (colonna < 0 || colonna >= columnCount())
        return;
    try {
        OrdinaDaTitolo(colonna);
    } catch (const lp::DatabaseError& e) {
        lp::messageBox(lp::MessageKind::Error, e.message(), lp::Buttons::Ok, this);
    }
}

bool TKBXGrid::CampoAmmesso(const QString& nomeCampo)
{
    if (TipoTabella != 0 && TipoTabella != 1)
        return true;
    if (TabellaPiccola || AbilitaRicF5Sempre || kbx::inLista(CampiIndicizzati, nomeCampo))
        return true;
    lp::messageBox(lp::MessageKind::Information, kbx::kCampoNonIndicizzato, lp::Buttons::Ok, this);
    return false;
}

QString TKBXGrid::EspressioneDi(const QString& nomeCampo, const QString& origine) const
{
    const int i = kbx::indiceDi(CampiPersonalizzati, nomeCampo);
    if (i >= 0 && i < CampiPersonalizzatiDecodifica.size())
        return CampiPersonalizzatiDecodifica[i];
    return origine.isEmpty() ? nomeCampo : origine;
}

void TKBXGrid::OrdinaDaTitolo(int colonna)
{
    lp::Field* campo = column(colonna).field();
    const QString nome = campo->fieldName().toUpper();
    const QString origine = campo->origin.toUpper();
    if (ModoOrdinamento == 2) {
        const std::vector<VoceOrdinamento> prima = ListaOrdinamento;
        auto voce = std::find_if(ListaOrdinamento.begin(), ListaOrdinamento.end(), [&](const VoceOrdinamento& v) {
            return v.NomeCampo.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (voce != ListaOrdinamento.end()) {
            voce->Verso = voce->Verso == 1 ? 2 : 1;
            voce->NomeCampo = nome;
            voce->Espressione = origine;
            voce->Colonna = colonna;
        } else {
            ListaOrdinamento.push_back({nome, origine, colonna, 1});
            voce = ListaOrdinamento.end() - 1;
        }
        // A refused column is not remembered, so that no later opening orders by it.
        if (!CampoAmmesso(voce->NomeCampo)) {
            ListaOrdinamento = prima;
            return;
        }
        QString chiave;
        for (const VoceOrdinamento& v : ListaOrdinamento)
            chiave += v.NomeCampo + QLatin1Char(';');
        ApplicaSceltaTitolo(chiave, ListaOrdinamento.front().Verso, colonna);
        ColoraTitoli(true);
        return;
    }
    ModoOrdinamento = 1;
    const QString campoPrima = CampoOrdinamento, espressionePrima = EspressioneOrdinamento;
    const int colonnaPrima = ColonnaOrdinamento, versoPrima = VersoOrdinamento;
    VersoOrdinamento = CampoOrdinamento.compare(nome, Qt::CaseInsensitive) == 0 && VersoOrdinamento == 1 ? 2 : 1;
    CampoOrdinamento = nome;
    EspressioneOrdinamento = EspressioneDi(nome, origine);
    ColonnaOrdinamento = colonna;
    if (!CampoAmmesso(CampoOrdinamento)) {
        CampoOrdinamento = campoPrima;
        EspressioneOrdinamento = espressionePrima;
        ColonnaOrdinamento = colonnaPrima;
        VersoOrdinamento = versoPrima;
        return;
    }
    ApplicaSceltaTitolo(CampoOrdinamento, VersoOrdinamento, colonna);
    ColoraTitoli(true);
}

void TKBXGrid::ApplicaSceltaTitolo(const QString& chiave, int verso, int colonna)
{
    SalvaAspettoGriglia();
    switch (TipoTabella) {
    case 0:
        if (lp::Query* q = queryDellaGriglia()) {
            q->close();
            q->sql = SQLIniziale;
            q->sql << UltimaCondizione;
            q->open();
            setSelectedIndex(colonna);
        }
        break;
    case 1:
        if (lp::Table* t = tabellaDellaGriglia()) {
            ImpostaCampiIndice(*t, chiave);
            CaricaAspettoGriglia();
        }
        break;
    case 2:
        if (lp::MemoryTable* m = memoriaDellaGriglia())
            m->sortOnFields(chiave, true, verso == 2);
        break;
    default:
        break;
    }
}

void TKBXGrid::ApplicaOrdinamento(lp::DataSet& dataSet)
{
    if (m_primaBeforeOpen)
        m_primaBeforeOpen(dataSet);
    lp::Database* db = DatabaseSettaggi();
    if (!db) {
        if (ModoOrdinamento == 0)
            ModoOrdinamento = 1;
    } else {
        const QString tabella = QStringLiteral("SELECT * FROM ") + kbx::traVirgolette(TabellaAspettoGriglia);
        lp::Transaction tr(db);
        tr.start();
        if (ModoOrdinamento == 0) {
            lp::SqlStatement q(db, &tr);
            q.sql << tabella << RigheChiave() << QStringLiteral("AND (Ordinamento IS NOT NULL)")
                  << QStringLiteral("AND (ABS(Ordinamento)>'2')");
            q.execQuery();
            ModoOrdinamento = q.eof() ? 1 : 2;
        }
        if (ModoOrdinamento == 1) {
            lp::SqlStatement q(db, &tr);
            q.sql << tabella << RigheChiave() << QStringLiteral("AND (Ordinamento IS NOT NULL)");
            q.execQuery();
            const int ordinamento = q.eof() ? 0 : q.value(QStringLiteral("Ordinamento")).toInt();
            if (ordinamento == 0) {
                CampoOrdinamento.clear();
            } else {
                VersoOrdinamento = ordinamento;
                CampoOrdinamento = q.value(QStringLiteral("NomeCampo")).toString();
                EspressioneOrdinamento = EspressioneDi(CampoOrdinamento, q.value(QStringLiteral("Origine")).toString());
                ColonnaOrdinamento = q.value(QStringLiteral("Posizione")).toInt();
            }
        } else {
            lp::SqlStatement q(db, &tr);
            q.sql << QStringLiteral("SELECT ABS(Ordinamento) AS ORD,Ordinamento,NomeCampo,Origine,Posizione FROM ") +
                         kbx::traVirgolette(TabellaAspettoGriglia)
                  << RigheChiave() << QStringLiteral("AND (Ordinamento IS NOT NULL) ORDER BY ORD");
            q.execQuery();
            ListaOrdinamento.clear();
            for (; !q.eof(); q.next()) {
                const int ordinamento = q.value(QStringLiteral("Ordinamento")).toInt();
                if (ordinamento == 0)
                    continue;
                const QString nome = q.value(QStringLiteral("NomeCampo")).toString();
                ListaOrdinamento.push_back({nome, EspressioneDi(nome, q.value(QStringLiteral("Origine")).toString()),
                                            q.value(QStringLiteral("Posizione")).toInt(), ordinamento < 1 ? 2 : 1});
            }
        }
        if (tr.inTransaction())
            tr.commit();
    }
    if (TipoTabella == 0 && !FormRicerca && OrderBy)
        if (auto* q = qobject_cast<lp::Query*>(&dataSet))
            AggiungiOrderBy(*q);
}

QStringList TKBXGrid::OriginiSQLIniziale() const
{
    lp::Query* lista = queryDellaGriglia();
    QStringList origini;
    if (!lista || !lista->database)
        return origini;
    lp::Transaction tr(lista->database);
    lp::Query base;
    base.database = lista->database;
    base.transaction = &tr;
    base.sql = SQLIniziale;
    base.open();
    for (int i = 0; i < base.fieldCount(); ++i)
        if (!base.field(i)->origin.isEmpty())
            origini << base.field(i)->origin;
    base.close();
    if (tr.inTransaction())
        tr.commit();
    return origini;
}

void TKBXGrid::AggiungiOrderBy(lp::Query& query)
{
    const bool personalizzato = kbx::indiceDi(CampiPersonalizzati, CampoOrdinamento) >= 0;
    if (ModoOrdinamento == 1 && !CampoOrdinamento.isEmpty()) {
        if (personalizzato || OriginiSQLIniziale().contains(EspressioneOrdinamento))
            query.sql << QStringLiteral("ORDER BY ") + EspressioneOrdinamento +
                             (VersoOrdinamento == 2 ? QStringLiteral(" DESC") : QString());
        return;
    }
    if (ModoOrdinamento == 2 && !ListaOrdinamento.empty()) {
        const QStringList origini = OriginiSQLIniziale();
        bool prima = true;
        for (const VoceOrdinamento& v : ListaOrdinamento) {
            if (kbx::indiceDi(CampiPersonalizzati, v.NomeCampo) < 0 && !origini.contains(v.Espressione))
                continue;
            query.sql << (prima ? QStringLiteral("ORDER BY ") : QStringLiteral(",")) + v.Espressione +
                             (v.Verso == 2 ? QStringLiteral(" DESC") : QString());
            prima = false;
        }
        return;
    }
    // No ordering column in the mode in force: the main table's primary key.
    if (!OrdinaPerChiavePrimaria || TabellaPrincipale.isEmpty() || !query.database)
        return;
    lp::Transaction tr(query.database);
    tr.start();
    lp::SqlStatement q(query.database, &tr);
    QString nome = TabellaPrincipale;
    nome.replace(QLatin1Char('\''), QLatin1String("''"));
    q.sql << QStringLiteral("SELECT B.RDB$FIELD_NAME") << QStringLiteral("FROM RDB$RELATION_CONSTRAINTS A LEFT JOIN")
          << QStringLiteral("RDB$INDEX_SEGMENTS B ON") << QStringLiteral("(A.RDB$INDEX_NAME=B.RDB$INDEX_NAME)")
          << QStringLiteral("WHERE (A.RDB$RELATION_NAME='") + nome + QStringLiteral("')")
          << QStringLiteral("AND(A.RDB$CONSTRAINT_TYPE='PRIMARY KEY')") << QStringLiteral("ORDER BY B.RDB$FIELD_POSITION");
    q.execQuery();
    QStringList chiave;
    for (; !q.eof(); q.next())
        chiave << TabellaPrincipale + QLatin1Char('.') + q.value(0).toString().remove(QLatin1Char(' '));
    q.close();
    tr.commit();
    if (!chiave.isEmpty())
        query.sql << QStringLiteral("ORDER BY ") + chiave.join(QLatin1Char(','));
}
