/*
 * Compares the tables, indexes and generators a company database should have with those in its
 * Firebird system tables, and creates the absent ones. mancanzeAzienda reads the catalogue once,
 * parses the schema's statements into Oggetto values and sorts each shortfall into one of three
 * lists. aggiungiMancanze takes that result and acts only on its list of objects: columns lacking
 * in existing tables, and indexes that depend on them, are reported and not repaired. Catalogue
 * names are trimmed and in capitals, so schema names are put in capitals before they are compared
 * with them.
 */
#include "tools/AggiornamentoSchema.h"

#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace schema {

namespace {

// The server's names: blank-padded CHAR columns.
QString nome(const QVariant& valore) { return valore.toString().trimmed().toUpper(); }

// An expression as the server keeps its source: letters in capitals, no blanks, without the
// outer parentheses, so that "(UPPER(CODICE))" and "( upper (codice) )" are the same.
QString espressioneNormale(QString testo)
{
    testo = testo.toUpper();
    // Blanks go before the parentheses are looked at, so that the loop sees the expression's true
    // first and last characters.
    testo.remove(u' ');
    testo.remove(u'\t');
    testo.remove(u'\r');
    testo.remove(u'\n');
    while (testo.startsWith(u'(') && testo.endsWith(u')')) {
        // A leading "(" and a trailing ")" need not be a pair. The depth is counted up to the last
        // character but one: if it falls to zero there, the first parenthesis closes early.
        // "(A)+(B)" reaches zero at index 2 and stays whole, while "((A))" never does and loses
        // one pair per round until "A" is left.
        int profondita = 0;
        bool esterne = true;
        for (qsizetype i = 0; i < testo.size() - 1; ++i) {
            if (testo[i] == u'(')
                ++profondita;
            else if (testo[i] == u')' && --profondita == 0) {
                esterne = false;
                break;
            }
        }
        if (!esterne)
            break;
        testo = testo.mid(1, testo.size() - 2);
    }
    return testo;
}

struct IndiceEsistente {
    QString nome;
    QString tabella;
    bool discendente = false;
    // In key order; empty for an index without segment rows, as one on an expression is.
    QStringList colonne;
    // In the form espressioneNormale gives; empty for an index on plain columns.
    QString espressione;
};

struct Catalogo {
    QSet<QString> tabelle;
    QSet<QString> generatori;
    QHash<QString, QSet<QString>> colonne; // table -> its columns
    std::vector<IndiceEsistente> indici;
};

Catalogo leggiCatalogo(lp::Database& db)
{
    Catalogo c;
    lp::Transaction tr(&db);
    tr.params = lp::Transaction::readOnlyParams();
    tr.start();
    {
        // Each statement lives in its own block, so it is destroyed before the next one starts and
        // before the transaction commits.
        lp::SqlStatement st(&db, &tr);
        st.sql = QStringList{QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS")};
        for (st.execQuery(); !st.eof(); st.next())
            c.tabelle.insert(nome(st.value(0)));
    }
    {
        lp::SqlStatement st(&db, &tr);
        st.sql = QStringList{QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS")};
        for (st.execQuery(); !st.eof(); st.next())
            c.generatori.insert(nome(st.value(0)));
    }
    {
        lp::SqlStatement st(&db, &tr);
        st.sql = QStringList{QStringLiteral("SELECT RDB$RELATION_NAME, RDB$FIELD_NAME FROM RDB$RELATION_FIELDS")};
        for (st.execQuery(); !st.eof(); st.next())
            c.colonne[nome(st.value(0))].insert(nome(st.value(1)));
    }
    {
        lp::SqlStatement st(&db, &tr);
        // The LEFT JOIN keeps indexes that have no segments. The ordering serves twice: the loop
        // below needs the rows of one index side by side, and the columns must arrive in key order
        // to be compared as lists.
        st.sql = QStringList{
            QStringLiteral("SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, I.RDB$INDEX_TYPE, I.RDB$EXPRESSION_SOURCE,"),
            QStringLiteral("S.RDB$FIELD_NAME"),
            QStringLiteral("FROM RDB$INDICES I LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME"),
            QStringLiteral("ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION")};
        for (st.execQuery(); !st.eof(); st.next()) {
            const QString indice = nome(st.value(0));
            // A change of name opens a new entry, and later rows of the same index add only their
            // column. An index on (A, B) gives two rows and one entry with the columns A, B.
            if (c.indici.empty() || c.indici.back().nome != indice) {
                IndiceEsistente e;
                e.nome = indice;
                e.tabella = nome(st.value(1));
                // Type 1 marks a descending index; a null type converts to 0 and so counts as
                // ascending.
                e.discendente = st.value(2).toInt() == 1;
                e.espressione = espressioneNormale(st.value(3).toString());
                c.indici.push_back(e);
            }
            if (!st.value(4).isNull())
                c.indici.back().colonne.append(nome(st.value(4)));
        }
    }
    tr.commit();
    return c;
}

bool indicePresente(const Catalogo& c, const Oggetto& o)
{
    const QString espressione = espressioneNormale(o.espressione);
    QStringList colonne;
    for (const QString& colonna : o.colonne)
        colonne.append(colonna.toUpper());
    for (const IndiceEsistente& e : c.indici) {
        if (e.nome == o.nome.toUpper())
            return true;
        if (e.tabella != o.tabella.toUpper() || e.discendente != o.discendente)
            continue;
        // An index with an expression is matched by that text alone. One without needs an existing
        // index that has none either and lists the same columns in the same order, so (A, B) does
        // not stand in for (B, A).
        if (!espressione.isEmpty() ? e.espressione == espressione : e.espressione.isEmpty() && e.colonne == colonne)
            return true;
    }
    return false;
}

// The column names an expression such as "(UPPER(NUMEROLOTTO))" uses, among the table's.
QStringList colonneMancanti(const Catalogo& c, const Oggetto& o, const std::vector<Oggetto>& tutti)
{
    // value() returns a copy, and an empty set for an unknown table, so the inserts below leave
    // the catalogue as it was read.
    QSet<QString> note = c.colonne.value(o.tabella.toUpper());
    // A table the database lacks will be created from the schema, so its schema columns count as
    // known. For a table that exists, only the columns in the catalogue count.
    for (const Oggetto& t : tutti)
        if (t.tipo == Oggetto::Tipo::Tabella && t.nome == o.tabella && !c.tabelle.contains(t.nome.toUpper()))
            for (const QString& colonna : t.colonne)
                note.insert(colonna.toUpper());
    QStringList usate = o.colonne;
    // The columns an expression uses are found by trying each schema column of the table against
    // the text. The word boundaries keep a column LOTTO from being found inside
    // UPPER(NUMEROLOTTO).
    if (!o.espressione.isEmpty())
        for (const Oggetto& t : tutti)
            if (t.tipo == Oggetto::Tipo::Tabella && t.nome == o.tabella)
                for (const QString& colonna : t.colonne)
                    if (espressioneNormale(o.espressione).contains(QRegularExpression(
                            QStringLiteral("\\b") + QRegularExpression::escape(colonna.toUpper()) + QStringLiteral("\\b"))))
                        usate.append(colonna);
    QStringList mancanti;
    for (const QString& colonna : usate)
        if (!note.contains(colonna.toUpper()))
            mancanti.append(o.tabella + u'.' + colonna);
    return mancanti;
}

} // namespace

Mancanze mancanzeAzienda(lp::Database& database)
{
    const Catalogo c = leggiCatalogo(database);
    std::vector<Oggetto> tutti;
    for (const QStringList& statement : companyDatabase())
        tutti.push_back(descrivi(statement));

    Mancanze m;
    for (const Oggetto& o : tutti) {
        switch (o.tipo) {
        case Oggetto::Tipo::Tabella:
            if (!c.tabelle.contains(o.nome.toUpper())) {
                m.oggetti.push_back(o);
            } else {
                // An existing table is never queued for creation; its absent columns are only
                // listed.
                const QSet<QString> presenti = c.colonne.value(o.nome.toUpper());
                for (const QString& colonna : o.colonne)
                    if (!presenti.contains(colonna.toUpper()))
                        m.colonne.append(o.nome + u'.' + colonna);
            }
            break;
        case Oggetto::Tipo::Indice:
            if (!indicePresente(c, o)) {
                // The server would refuse an index on an absent column, and a refusal ends
                // aggiungiMancanze before the objects that follow. Such an index is therefore kept
                // out of the objects to create.
                const QStringList mancanti = colonneMancanti(c, o, tutti);
                if (mancanti.isEmpty())
                    m.oggetti.push_back(o);
                else
                    m.nonCreabili.append(o.nome + QStringLiteral(" (") + mancanti.join(QStringLiteral(", ")) + u')');
            }
            break;
        case Oggetto::Tipo::Generatore:
            if (!c.generatori.contains(o.nome.toUpper()))
                m.oggetti.push_back(o);
            break;
        }
    }
    return m;
}

QString descrizioneAggiunta(const Oggetto& o)
{
    switch (o.tipo) {
    case Oggetto::Tipo::Tabella:
        return QStringLiteral("aggiunta la tabella %1").arg(o.nome);
    case Oggetto::Tipo::Indice:
        return QStringLiteral("aggiunto l'indice %1 su %2").arg(o.nome, o.tabella);
    case Oggetto::Tipo::Generatore:
        return QStringLiteral("aggiunto il generatore %1").arg(o.nome);
    }
    return QString();
}

QStringList aggiungiMancanze(lp::Database& database, const Mancanze& mancanze)
{
    QStringList fatto;
    for (const Oggetto& o : mancanze.oggetti) {
        // One call per object keeps the additions separate, and the line is recorded only once
        // create has returned without raising.
        create(database, {o.righe});
        fatto.append(descrizioneAggiunta(o));
    }
    return fatto;
}

} // namespace schema
