// Ordering by the column titles: the double-click on a title, and the ORDER BY added to the
// list's SQL each time it opens.

#include "grid/KBXGrid.h"

#include "grid/ComandoGriglia.h"
#include "grid/ListaGriglia.h"
#include "grid/model/KBXGridTesti.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/Table.h"

#include <QScopeGuard>

#include <algorithm>

// The ordering mode follows the Ctrl key: 1 orders by a single column, 2 by a list of columns. The
// mode is settled before the position of the click is looked at, so what OrdinaDaTitolo finds in
// the ordering fields already matches the key held down.
void TKBXGrid::DblClick()
{
    if (!OrdinamentoDaTitolo) {
        lp::DBGrid::DblClick();
        return;
    }
    CtrlPremuto = lastMouseModifiers() & Qt::ControlModifier;
    // Going from one column to several, the list starts with the column now in force, so the next
    // title is added after it instead of replacing it.
    if (CtrlPremuto && ModoOrdinamento == 1) {
        ModoOrdinamento = 2;
        ListaOrdinamento = {{CampoOrdinamento, EspressioneOrdinamento, ColonnaOrdinamento, VersoOrdinamento}};
    } else if (!CtrlPremuto && ModoOrdinamento == 2) {
        ModoOrdinamento = 1;
        // Going back to one column, the first entry of the list becomes the single ordering. With
        // an empty list the single fields keep their values.
        if (!ListaOrdinamento.empty()) {
            const VoceOrdinamento& prima = ListaOrdinamento.front();
            CampoOrdinamento = prima.NomeCampo;
            EspressioneOrdinamento = prima.Espressione;
            ColonnaOrdinamento = prima.Colonna;
            VersoOrdinamento = prima.Verso;
        }
        ListaOrdinamento.clear();
    }
    // Row 0 is the title row; a double-click lower down is an ordinary one and goes to the base
    // class.
    const lp::GridCoord cella = mouseCoord(lastMousePress());
    if (cella.y != 0) {
        lp::DBGrid::DblClick();
        return;
    }
    const int colonna = cella.x - 1;   // the record indicator is the grid's first column
    // A double-click on the indicator gives cella.x 0 and colonna -1, which stops here, while
    // cella.x 3 gives column 2.
    if (colonna < 0 || colonna >= columnCount())
        return;
    kbx::comando(this, [&] { OrdinaDaTitolo(colonna); });
}

// The large-table rule holds only for a list that follows its indexes, and is lifted by
// TabellaPiccola or AbilitaRicF5Sempre. The refusal message is shown here, so a caller that gets
// false only has to put its own state back.
bool TKBXGrid::CampoAmmesso(const QString& nomeCampo)
{
    if (!m_lista || !m_lista->UsaIndici())
        return true;
    if (TabellaPiccola || AbilitaRicF5Sempre || kbx::inLista(CampiIndicizzati, nomeCampo))
        return true;
    lp::messageBox(lp::MessageKind::Information, kbx::kCampoNonIndicizzato, lp::Buttons::Ok, this);
    return false;
}

QString TKBXGrid::EspressioneDi(const QString& nomeCampo, const QString& origine) const
{
    return kbx::EspressioneDi(CampiPersonalizzati, CampiPersonalizzatiDecodifica, nomeCampo, origine);
}

// The choice is written into the ordering fields first, then checked by CampoAmmesso, and only
// then stored and applied. Each mode keeps a copy of the earlier state, which a refusal puts back.
void TKBXGrid::OrdinaDaTitolo(int colonna)
{
    lp::Field* campo = column(colonna).field();
    const QString nome = campo->fieldName().toUpper();
    const QString origine = campo->origin.toUpper();
    if (ModoOrdinamento == 2) {
        // The whole list is copied because a refusal may have to undo either a changed entry or an
        // added one.
        const std::vector<VoceOrdinamento> prima = ListaOrdinamento;
        auto voce = std::find_if(ListaOrdinamento.begin(), ListaOrdinamento.end(), [&](const VoceOrdinamento& v) {
            return v.NomeCampo.compare(nome, Qt::CaseInsensitive) == 0;
        });
        // A column already in the list keeps its place and turns its direction between 1 and 2; a
        // new one goes to the end with direction 1.
        if (voce != ListaOrdinamento.end()) {
            voce->Verso = voce->Verso == 1 ? 2 : 1;
            voce->NomeCampo = nome;
            voce->Espressione = origine;
            voce->Colonna = colonna;
        } else {
            ListaOrdinamento.push_back({nome, origine, colonna, 1});
            // push_back may move the vector's storage, which invalidates the iterator found
            // before, so it is taken again.
            voce = ListaOrdinamento.end() - 1;
        }
        // A refused column is not remembered, so that no later opening orders by it.
        if (!CampoAmmesso(voce->NomeCampo)) {
            ListaOrdinamento = prima;
            return;
        }
        // Each field is followed by ';', so the columns A and B give "A;B;". The single direction
        // passed with this key is that of the first entry.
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
    // This must come before CampoOrdinamento is overwritten, as it compares the old field with the
    // new one. Repeated double-clicks on one title give 1, 2, 1; a different title starts again
    // from 1.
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

// The layout is stored before the list applies the choice, because an opening takes the ordering
// back from the stored rows in ApplicaOrdinamento: a choice not yet stored would be replaced by
// the old one.
void TKBXGrid::ApplicaSceltaTitolo(const QString& chiave, int verso, int colonna)
{
    SalvaAspetto();
    m_righeAppenaSalvate = true;
    // The flag is cleared on an exception too; left on, a later opening would go on using the
    // remembered rows instead of reading them again.
    const auto fine = qScopeGuard([this] { m_righeAppenaSalvate = false; });
    if (m_lista)
        m_lista->ApplicaSceltaTitolo(chiave, verso, colonna);
}

// Restores the ordering state from the stored layout rows just before the list opens. The order
// matters: the earlier handler, then the rows, then the list's own preparation, which finds the
// state already in place.
void TKBXGrid::ApplicaOrdinamento(lp::DataSet& dataSet)
{
    if (m_primaBeforeOpen)
        m_primaBeforeOpen(dataSet);
    lp::Database* db = DatabaseSettaggi();
    // The opening's reads share one read-only transaction, started by the first read that needs
    // it and over when the list's statement is made.
    lp::Transaction lettura(db);
    lettura.params = lp::Transaction::readOnlyParams();
    // The pointer refers to a local object and is valid only during this call. OriginiSQLIniziale
    // and ChiavePrimaria reach the shared transaction through it. The guard is declared after the
    // transaction, so it clears the pointer before the transaction is destroyed.
    m_letturaApertura = db ? &lettura : nullptr;
    const auto fine = qScopeGuard([this] { m_letturaApertura = nullptr; });
    if (db) {
        // The layout rows of this opening: read once, kept for the layout and the next store.
        // A title's choice and the search dialog open the list with the rows just stored.
        const std::vector<kbx::RigaAspetto>& righe = m_righeAppenaSalvate
                                                         ? m_memoria.Righe(*db, TabellaAspettoGriglia, Chiave(), &lettura)
                                                         : m_memoria.Rileggi(*db, TabellaAspettoGriglia, Chiave(), &lettura);
        const kbx::StatoOrdinamento letto =
            kbx::OrdinamentoDaRighe(righe, ModoOrdinamento, CampiPersonalizzati, CampiPersonalizzatiDecodifica);
        ModoOrdinamento = letto.modo;
        if (ModoOrdinamento == 1) {
            if (letto.campo.isEmpty()) {
                CampoOrdinamento.clear();
            } else {
                VersoOrdinamento = letto.verso;
                CampoOrdinamento = letto.campo;
                EspressioneOrdinamento = letto.espressione;
                ColonnaOrdinamento = letto.colonna;
            }
        } else {
            ListaOrdinamento = letto.lista;
        }
    } else if (ModoOrdinamento == 0) {
        // With no settings database there are no rows to give a mode, so an unset mode 0 becomes
        // single-column ordering.
        ModoOrdinamento = 1;
    }
    if (m_lista)
        m_lista->PrimaDiAprire(dataSet);
    // If no read needed the transaction it was never started, and there is nothing to commit.
    if (lettura.inTransaction())
        lettura.commit();
}

// Takes the origins from the fields of a dataset, so that OriginiSQLIniziale need not prepare the
// base statement while SQLIniziale stays the same. Fields without an origin are left out.
void TKBXGrid::RicordaOrigini(lp::DataSet& dataSet)
{
    m_origini.clear();
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        if (!dataSet.field(i)->origin.isEmpty())
            m_origini << dataSet.field(i)->origin;
    m_sqlOrigini = SQLIniziale;
    m_originiNote = true;
}

// The remembered origins hold only for the text they were taken from: a changed SQLIniziale makes
// them be read again. A list that does not rewrite its SQL, or has no database, gives an empty
// result that is not remembered.
QStringList TKBXGrid::OriginiSQLIniziale()
{
    if (m_originiNote && m_sqlOrigini == SQLIniziale)
        return m_origini;
    lp::Database* db = m_lista && m_lista->RiscriveSQL() ? m_lista->Database() : nullptr;
    if (!db)
        return {};
    // The origins are in the base statement's description: it is prepared, not run.
    lp::Transaction propria;
    {
        // The inner block ends the statement before the commit below. That commit concerns only
        // the local transaction; the opening's shared one is left to ApplicaOrdinamento.
        lp::FbStatement base(*db, lp::Transaction::forReading(m_letturaApertura, *db, propria));
        base.prepare(SQLIniziale.join(QLatin1Char('\n')));
        m_origini.clear();
        // A computed column has no table or column name behind it, so it gives no origin.
        for (const auto& c : base.columns())
            if (!c.relation.isEmpty() && !c.sqlName.isEmpty())
                m_origini << c.relation + QLatin1Char('.') + c.sqlName;
    }
    if (propria.inTransaction())
        propria.commit();
    m_sqlOrigini = SQLIniziale;
    m_originiNote = true;
    return m_origini;
}

// The columns of the last table asked for are remembered, even when there are none, and are read
// again when TabellaPrincipale changes. An empty table name never counts as remembered.
QStringList TKBXGrid::ChiavePrimaria(lp::Database& db)
{
    if (m_tabellaChiave == TabellaPrincipale && !m_tabellaChiave.isEmpty())
        return m_colonneChiave;
    lp::Transaction propria;
    lp::Transaction& tr = lp::Transaction::forReading(m_letturaApertura, db, propria);
    lp::SqlStatement q(&db, &tr);
    q.sql = kbx::RigheChiavePrimaria(TabellaPrincipale);
    q.execQuery();
    QStringList colonne;
    for (; !q.eof(); q.next())
        colonne << q.value(0).toString();
    q.close();
    if (propria.inTransaction())
        propria.commit();
    m_tabellaChiave = TabellaPrincipale;
    m_colonneChiave = colonne;
    return colonne;
}

// Adds the ordering to the statement about to open: the chosen columns if there are any, otherwise
// the primary key where that is enabled. If neither applies, the statement is left as it is.
void TKBXGrid::AggiungiOrderBy(lp::Query& query)
{
    const kbx::StatoOrdinamento stato = StatoOrdinamentoAttuale();
    if (!kbx::SenzaColonneOrdinamento(stato)) {
        // A listed personalized field needs no origin: the origins are read only when needed.
        const bool soloPersonalizzati =
            stato.modo == 1 ? kbx::indiceDi(CampiPersonalizzati, stato.campo) >= 0
                            : std::all_of(stato.lista.begin(), stato.lista.end(), [this](const VoceOrdinamento& v) {
                                  return kbx::indiceDi(CampiPersonalizzati, v.NomeCampo) >= 0;
                              });
        query.sql << kbx::OrderByColonne(stato, CampiPersonalizzati, soloPersonalizzati ? QStringList() : OriginiSQLIniziale());
        return;
    }
    // No ordering column in the mode in force: the main table's primary key.
    if (!OrdinaPerChiavePrimaria || TabellaPrincipale.isEmpty() || !query.database)
        return;
    query.sql << kbx::OrderByChiavePrimaria(TabellaPrincipale, ChiavePrimaria(*query.database));
}
