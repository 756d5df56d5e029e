/*
 * Orders a grid's list by the titles double-clicked and turns that choice into ORDER BY lines. The
 * choice lives in Stato: modo 1 holds a single column, modo 2 a list of columns, and 0 is
 * undecided. A double-click changes Stato, checks that the column is admitted, stores the layout
 * and hands a key to the list. Before an opening, ApplicaOrdinamento fills Stato from the layout
 * rows and only then lets the list prepare its dataset. Reads made during an opening can share one
 * transaction, and the origins and primary key found are cached until the base SQL or the table
 * name changes.
 */
#include "grid/OrdinamentoGriglia.h"

#include "grid/ComandoGriglia.h"
#include "grid/KBXGrid.h"
#include "grid/ListaGriglia.h"
#include "grid/model/KBXGridTesti.h"
#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/FbStatement.h"
#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"

#include <QScopeGuard>

#include <algorithm>

namespace kbx {

void OrdinamentoGriglia::Azzera()
{
    Stato.campo.clear();
    Stato.colonna = -1;
    Stato.verso = 1;
    Stato.modo = 0;
    Stato.lista.clear();
    CtrlPremuto = false;
}

// --- the double-click on a title ---------------------------------------------------------------

bool OrdinamentoGriglia::DoppioClicSuTitolo()
{
    if (!m_griglia.OrdinamentoDaTitolo)
        return false;
    CtrlPremuto = m_griglia.lastMouseModifiers() & Qt::ControlModifier;
    if (CtrlPremuto && Stato.modo == 1) {
        Stato.modo = 2;
        // The single ordering becomes the first entry of the list, so a different title is added
        // after it: ordered by A, a Ctrl double-click on B gives A, B.
        Stato.lista = {{Stato.campo, Stato.espressione, Stato.colonna, Stato.verso}};
    } else if (!CtrlPremuto && Stato.modo == 2) {
        // Back to a single column: the first entry survives, and OrdinaDaTitolo then compares the
        // clicked title with it. From A (verso 1), B, a plain double-click on A gives A with verso
        // 2, while one on B gives B with verso 1.
        Stato.modo = 1;
        if (!Stato.lista.empty()) {
            const VoceOrdinamento& prima = Stato.lista.front();
            Stato.campo = prima.NomeCampo;
            Stato.espressione = prima.Espressione;
            Stato.colonna = prima.Colonna;
            Stato.verso = prima.Verso;
        }
        // Cleared last, because prima refers to an element inside this list.
        Stato.lista.clear();
    }
    const lp::GridCoord cella = m_griglia.mouseCoord(m_griglia.lastMousePress());
    if (cella.y != 0)
        return false;
    const int colonna = cella.x - 1;   // the record indicator is the grid's first column
    // The indicator's own title gives -1. The click is still on the title row, so it counts as
    // handled although nothing is ordered.
    if (colonna < 0 || colonna >= m_griglia.columnCount())
        return true;
    comando(&m_griglia, [&] { OrdinaDaTitolo(colonna); });
    return true;
}

// Tells whether a column may order the list, and shows the message itself when it may not. The
// limit applies just to lists that use indexes, and is lifted by TabellaPiccola,
// AbilitaRicF5Sempre or the column's presence in CampiIndicizzati. The callers change Stato before
// asking, so they must restore it on false.
bool OrdinamentoGriglia::CampoAmmesso(const QString& nomeCampo)
{
    if (!m_griglia.m_lista || !m_griglia.m_lista->UsaIndici())
        return true;
    if (m_griglia.TabellaPiccola || m_griglia.AbilitaRicF5Sempre || inLista(m_griglia.CampiIndicizzati, nomeCampo))
        return true;
    lp::messageBox(lp::MessageKind::Information, kCampoNonIndicizzato, lp::Buttons::Ok, &m_griglia);
    return false;
}

void OrdinamentoGriglia::OrdinaDaTitolo(int colonna)
{
    lp::Field* campo = m_griglia.column(colonna).field();
    const QString nome = campo->fieldName().toUpper();
    const QString origine = campo->origin.toUpper();
    std::vector<VoceOrdinamento>& lista = Stato.lista;
    if (Stato.modo == 2) {
        // The whole list is copied because the click may either flip an entry or append one; a
        // refusal undoes both in the same way.
        const std::vector<VoceOrdinamento> prima = lista;
        auto voce = std::find_if(lista.begin(), lista.end(), [&](const VoceOrdinamento& v) {
            return v.NomeCampo.compare(nome, Qt::CaseInsensitive) == 0;
        });
        // A column already listed keeps its place and just changes direction: with A 1, B 1, a
        // click on A gives A 2, B 1.
        if (voce != lista.end()) {
            voce->Verso = voce->Verso == 1 ? 2 : 1;
            voce->NomeCampo = nome;
            voce->Espressione = origine;
            voce->Colonna = colonna;
        } else {
            lista.push_back({nome, origine, colonna, 1});
            // push_back may move the elements, so the iterator is taken again before it is used
            // below.
            voce = lista.end() - 1;
        }
        // A refused column is not remembered, so that no later opening orders by it.
        if (!CampoAmmesso(voce->NomeCampo)) {
            lista = prima;
            return;
        }
        // Each name is followed by a semicolon, the last one included: A and B give "A;B;". The
        // direction passed along with this key is that of the first entry alone.
        QString chiave;
        for (const VoceOrdinamento& v : lista)
            chiave += v.NomeCampo + QLatin1Char(';');
        ApplicaSceltaTitolo(chiave, lista.front().Verso, colonna);
        ColoraTitoli(true);
        return;
    }
    Stato.modo = 1;
    const QString campoPrima = Stato.campo, espressionePrima = Stato.espressione;
    const int colonnaPrima = Stato.colonna, versoPrima = Stato.verso;
    // The direction flips from 1 to 2 when the same column is clicked again; another column, or a
    // third click, gives 1. This has to be worked out before Stato.campo is overwritten.
    Stato.verso = Stato.campo.compare(nome, Qt::CaseInsensitive) == 0 && Stato.verso == 1 ? 2 : 1;
    Stato.campo = nome;
    Stato.espressione = m_griglia.EspressioneDi(nome, origine);
    Stato.colonna = colonna;
    if (!CampoAmmesso(Stato.campo)) {
        Stato.campo = campoPrima;
        Stato.espressione = espressionePrima;
        Stato.colonna = colonnaPrima;
        Stato.verso = versoPrima;
        return;
    }
    ApplicaSceltaTitolo(Stato.campo, Stato.verso, colonna);
    ColoraTitoli(true);
}

void OrdinamentoGriglia::ApplicaSceltaTitolo(const QString& chiave, int verso, int colonna)
{
    // The layout is stored before the list reacts, so that the saved rows switched on next are
    // current. The guard switches them off again even when the list throws.
    m_griglia.m_aspetto.Salva();
    m_griglia.m_aspetto.UsaRigheSalvate(true);
    const auto fine = qScopeGuard([this] { m_griglia.m_aspetto.UsaRigheSalvate(false); });
    if (m_griglia.m_lista)
        m_griglia.m_lista->ApplicaSceltaTitolo(chiave, verso, colonna);
}

// --- the title colours -------------------------------------------------------------------------

void OrdinamentoGriglia::ColoraTitoli(bool ripristinaPrima)
{
    TKBXGrid& g = m_griglia;
    const int n = g.columnCount();
    // The colours are laid in layers, each over the one before: default, indexed columns, ordering
    // columns. An indexed column that also orders the list therefore shows the ordering colour.
    if (ripristinaPrima)
        for (int i = 0; i < n; ++i)
            g.column(i).setTitleColor(g.fixedColor());
    if (g.m_lista && g.m_lista->UsaIndici() && !g.CampiIndicizzati.isEmpty()) {
        for (const QString& nome : elementiLista(g.CampiIndicizzati))
            for (int i = 0; i < n; ++i)
                if (g.column(i).field()->fieldName().compare(nome, Qt::CaseInsensitive) == 0) {
                    g.column(i).setTitleColor(g.ColoreCampiIndic);
                    break;
                }
    }
    // The column position is kept apart from the grid's columns and may not fit their present
    // number, so it is checked before use.
    if (Stato.modo == 1) {
        if (!Stato.campo.isEmpty() && Stato.colonna >= 0 && Stato.colonna < n)
            g.column(Stato.colonna).setTitleColor(g.ColoreCampoOrd);
    } else if (Stato.modo == 2) {
        for (size_t j = 0; j < Stato.lista.size(); ++j) {
            const VoceOrdinamento& v = Stato.lista[j];
            if (v.NomeCampo.isEmpty() || v.Colonna < 0 || v.Colonna >= n)
                continue;
            // The first column of the list has the same colour as a single ordering, the second
            // has its own, and the third and later ones share another.
            g.column(v.Colonna).setTitleColor(j == 0 ? g.ColoreCampoOrd : j == 1 ? lp::ColorValue(0x00B4B4F3)
                                                                                  : lp::ColorValue(0x0077A4FF));
        }
    }
}

// --- before the list opens ---------------------------------------------------------------------

void OrdinamentoGriglia::ApplicaOrdinamento(lp::DataSet& dataSet)
{
    lp::Database* db = m_griglia.DatabaseSettaggi();
    // The opening's reads share one read-only transaction, started by the first read that needs
    // it and over when the list's statement is made.
    lp::Transaction lettura(db);
    lettura.params = lp::Transaction::readOnlyParams();
    m_letturaApertura = db ? &lettura : nullptr;
    // Declared after lettura, so it runs before lettura is destroyed: the member never points to a
    // dead transaction, even when a read throws.
    const auto fine = qScopeGuard([this] { m_letturaApertura = nullptr; });
    if (db) {
        const StatoOrdinamento letto =
            OrdinamentoDaRighe(m_griglia.m_aspetto.RigheDellApertura(*db, lettura), Stato.modo,
                               m_griglia.CampiPersonalizzati, m_griglia.CampiPersonalizzatiDecodifica);
        Stato.modo = letto.modo;
        if (Stato.modo == 1) {
            // No stored column: emptying the name is enough for ColoraTitoli to colour no ordering
            // title, whatever position is left in Stato.colonna.
            if (letto.campo.isEmpty()) {
                Stato.campo.clear();
            } else {
                Stato.verso = letto.verso;
                Stato.campo = letto.campo;
                Stato.espressione = letto.espressione;
                Stato.colonna = letto.colonna;
            }
        } else {
            Stato.lista = letto.lista;
        }
    } else if (Stato.modo == 0) {
        // Without a settings database there are no rows to decide the mode, so an undecided one
        // becomes single column. A mode already chosen stays, with its columns.
        Stato.modo = 1;
    }
    // Runs after Stato is settled and while m_letturaApertura is set, so that what the list adds
    // follows the ordering just read and its reads can join the opening's transaction.
    if (m_griglia.m_lista)
        m_griglia.m_lista->PrimaDiAprire(dataSet);
    if (lettura.inTransaction())
        lettura.commit();
}

void OrdinamentoGriglia::RicordaOrigini(lp::DataSet& dataSet)
{
    // Fields without an origin are skipped, so positions in m_origini do not match field
    // positions. The base SQL is kept beside them as the key that OriginiSQLIniziale compares.
    m_origini.clear();
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        if (!dataSet.field(i)->origin.isEmpty())
            m_origini << dataSet.field(i)->origin;
    m_sqlOrigini = m_griglia.SQLIniziale;
    m_originiNote = true;
}

QStringList OrdinamentoGriglia::OriginiSQLIniziale()
{
    const QStringList& base = m_griglia.SQLIniziale;
    // The cache holds while the base SQL is unchanged line by line; an empty result counts as
    // known too.
    if (m_originiNote && m_sqlOrigini == base)
        return m_origini;
    lp::Database* db = m_griglia.m_lista && m_griglia.m_lista->RiscriveSQL() ? m_griglia.m_lista->Database() : nullptr;
    if (!db)
        return {};
    // The origins are in the base statement's description: it is prepared, not run.
    lp::Transaction propria;
    {
        lp::FbStatement istruzione(*db, lp::Transaction::forReading(m_letturaApertura, *db, propria));
        // Prepared before the old origins are cleared: if it throws, the cache still matches the
        // SQL it was read for.
        istruzione.prepare(base.join(QLatin1Char('\n')));
        m_origini.clear();
        // Columns that come from no table, such as computed ones, are left out. A column NOME of
        // table CLIENTI gives "CLIENTI.NOME".
        for (const auto& c : istruzione.columns())
            if (!c.relation.isEmpty() && !c.sqlName.isEmpty())
                m_origini << c.relation + QLatin1Char('.') + c.sqlName;
    }
    // Just the local transaction is ended here; the opening's one is committed by
    // ApplicaOrdinamento.
    if (propria.inTransaction())
        propria.commit();
    m_sqlOrigini = base;
    m_originiNote = true;
    return m_origini;
}

QStringList OrdinamentoGriglia::ChiavePrimaria(lp::Database& db)
{
    const QString& tabella = m_griglia.TabellaPrincipale;
    // A table found to have no primary key is remembered as well, with an empty list, and is not
    // read again. An empty table name never matches the cache.
    if (m_tabellaChiave == tabella && !m_tabellaChiave.isEmpty())
        return m_colonneChiave;
    lp::Transaction propria;
    lp::Transaction& tr = lp::Transaction::forReading(m_letturaApertura, db, propria);
    lp::SqlStatement q(&db, &tr);
    q.sql = RigheChiavePrimaria(tabella);
    q.execQuery();
    QStringList colonne;
    for (; !q.eof(); q.next())
        colonne << q.value(0).toString();
    q.close();
    if (propria.inTransaction())
        propria.commit();
    // Stored after the read has succeeded, so a failed query is tried again at the next call.
    m_tabellaChiave = tabella;
    m_colonneChiave = colonne;
    return colonne;
}

void OrdinamentoGriglia::AggiungiOrderBy(lp::Query& query)
{
    const QStringList& personalizzati = m_griglia.CampiPersonalizzati;
    if (!SenzaColonneOrdinamento(Stato)) {
        // A listed personalized field needs no origin: the origins are read only when needed.
        const bool soloPersonalizzati =
            Stato.modo == 1 ? indiceDi(personalizzati, Stato.campo) >= 0
                            : std::all_of(Stato.lista.begin(), Stato.lista.end(), [&](const VoceOrdinamento& v) {
                                  return indiceDi(personalizzati, v.NomeCampo) >= 0;
                              });
        // One column outside CampiPersonalizzati is enough to need the origins, which may cost a
        // prepare.
        query.sql << OrderByColonne(Stato, personalizzati, soloPersonalizzati ? QStringList() : OriginiSQLIniziale());
        return;
    }
    // No ordering column in the mode in force: the main table's primary key.
    const QString& tabella = m_griglia.TabellaPrincipale;
    // The query then keeps its SQL as it stands, with no ORDER BY added here.
    if (!m_griglia.OrdinaPerChiavePrimaria || tabella.isEmpty() || !query.database)
        return;
    query.sql << OrderByChiavePrimaria(tabella, ChiavePrimaria(*query.database));
}

} // namespace kbx
