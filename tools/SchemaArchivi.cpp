/*
 * Holds the schema of the two databases as SQL text and offers two ways to use it. companyDatabase
 * and usersDatabase return lists of statements, each one a list of lines; create executes such a
 * list, and descrivi turns a single statement into an Oggetto that can be compared or listed. The
 * text is therefore data as well as SQL: descrivi relies on its layout, so a change in how the
 * lines are written can alter what it reads even if the database would accept it.
 */
#include "tools/SchemaArchivi.h"

#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"

#include <QRegularExpression>

namespace schema {

// Keep the layout when adding to the list: CREATE TABLE, the name and the opening parenthesis on
// the first line, then one column per line, with the table's constraint on a line that begins with
// CONSTRAINT. descrivi takes the first word of each later line as a column name, so two columns on
// one line would count as one.
std::vector<QStringList> companyDatabase()
{
    // Order matters where an index follows its table, since create runs the statements one by one.
    // No foreign keys are declared: the database does not check CODICEARTICOLO against ANAMAG or
    // CODICEFORNITORE against FORNITO. In STOASP1 the key ends with POSIZIONE and not NOMECAMPO,
    // so a position is unique within a project, situation and user, while a field name may occur
    // twice.
    return {
        {"CREATE TABLE LOTTIPEL (",
         "  ID INTEGER NOT NULL,",
         "  NUMEROCONTRATTO VARCHAR(20),",
         "  SIGLACONTAINER VARCHAR(11),",
         "  NUMEROLOTTO VARCHAR(5),",
         "  CAMION INTEGER,",
         "  DATAARRIVO DATE,",
         "  NUMEROPELLI INTEGER,",
         "  SCACCOPESO VARCHAR(10),",
         "  CARICATORE VARCHAR(20),",
         "  TIPOLOGIA VARCHAR(20),",
         "  SELEZIONE VARCHAR(20),",
         "  PREZZOACQUISTO DOUBLE PRECISION,",
         "  TASSODICAMBIO DOUBLE PRECISION,",
         "  DATARINVERDIMENTO DATE,",
         "  NUMEROPELLIPRESSA INTEGER,",
         "  SUPERFICIEMEDIA DOUBLE PRECISION,",
         "  NUMEROCROSTE INTEGER,",
         "  PESOMEDIOCROSTE DOUBLE PRECISION,",
         "  PREZZOVENDITACROSTE DOUBLE PRECISION,",
         "  STATUS VARCHAR(20),",
         "  INUSO SMALLINT,",
         "  CODICEARTICOLO VARCHAR(30),",
         "  CODICEFORNITORE VARCHAR(10),",
         "  NOTE BLOB SUB_TYPE TEXT SEGMENT SIZE 80,",
         "  CONSTRAINT PK_LOTTIPEL PRIMARY KEY (ID))"},
        {"CREATE INDEX IX_LOTTIPEL_NUMEROLOTTO ON LOTTIPEL (NUMEROLOTTO)"},
        {"CREATE INDEX IX_LOTTIPEL_DATAARRIVO ON LOTTIPEL (DATAARRIVO)"},
        // A second double-click on a title orders descending, and a search with "Upper" compares
        // and orders UPPER(column): an index for each, so that neither sorts the whole table.
        {"CREATE DESCENDING INDEX IX_LOTTIPEL_ID_DESC ON LOTTIPEL (ID)"},
        {"CREATE DESCENDING INDEX IX_LOTTIPEL_NUMEROLOTTO_DESC ON LOTTIPEL (NUMEROLOTTO)"},
        {"CREATE DESCENDING INDEX IX_LOTTIPEL_DATAARRIVO_DESC ON LOTTIPEL (DATAARRIVO)"},
        {"CREATE INDEX IX_LOTTIPEL_NUMEROLOTTO_UPPER ON LOTTIPEL COMPUTED BY (UPPER(NUMEROLOTTO))"},
        {"CREATE DESCENDING INDEX IX_LOTTIPEL_NUMEROLOTTO_UPPERD ON LOTTIPEL COMPUTED BY (UPPER(NUMEROLOTTO))"},
        {"CREATE GENERATOR IDLOTTICOUNTER"},
        {"CREATE TABLE LOTTI (",
         "  ID INTEGER NOT NULL,",
         "  ANNOCREAZIONE SMALLINT,",
         "  CODICELOTTO VARCHAR(20),",
         "  CODICEARTICOLO VARCHAR(30),",
         "  CODICEFORNITORE VARCHAR(10),",
         "  CONSTRAINT PK_LOTTI PRIMARY KEY (ID))"},
        {"CREATE TABLE ANAMAG (",
         "  CODICE VARCHAR(30) NOT NULL,",
         "  DESCRIZIONE1 VARCHAR(60),",
         "  DESCRIZIONE2 VARCHAR(60),",
         "  UNITAMISURA VARCHAR(3),",
         "  CONSTRAINT PK_ANAMAG PRIMARY KEY (CODICE))"},
        {"CREATE DESCENDING INDEX IX_ANAMAG_CODICE_DESC ON ANAMAG (CODICE)"},
        {"CREATE INDEX IX_ANAMAG_CODICE_UPPER ON ANAMAG COMPUTED BY (UPPER(CODICE))"},
        {"CREATE DESCENDING INDEX IX_ANAMAG_CODICE_UPPERD ON ANAMAG COMPUTED BY (UPPER(CODICE))"},
        {"CREATE TABLE FORNITO (",
         "  CODICE VARCHAR(10) NOT NULL,",
         "  RAGSOC BLOB SUB_TYPE TEXT SEGMENT SIZE 80,",
         "  INDIRIZZO VARCHAR(60),",
         "  CITTA VARCHAR(40),",
         "  NAZIONE VARCHAR(30),",
         "  PARTITAIVA VARCHAR(20),",
         "  CONSTRAINT PK_FORNITO PRIMARY KEY (CODICE))"},
        {"CREATE DESCENDING INDEX IX_FORNITO_CODICE_DESC ON FORNITO (CODICE)"},
        {"CREATE INDEX IX_FORNITO_CODICE_UPPER ON FORNITO COMPUTED BY (UPPER(CODICE))"},
        {"CREATE DESCENDING INDEX IX_FORNITO_CODICE_UPPERD ON FORNITO COMPUTED BY (UPPER(CODICE))"},
        {"CREATE TABLE STOPOS1 (",
         "  CODICEPROGETTO INTEGER NOT NULL,",
         "  CODICESITUAZIONE INTEGER NOT NULL,",
         "  CODICEUTENTE INTEGER NOT NULL,",
         "  POSX INTEGER,",
         "  POSY INTEGER,",
         "  DIMX INTEGER,",
         "  DIMY INTEGER,",
         "  INFO1 INTEGER,",
         "  INFO2 INTEGER,",
         "  INFO3 INTEGER,",
         "  INFO4 INTEGER,",
         "  CONSTRAINT PK_STOPOS1 PRIMARY KEY (CODICEPROGETTO, CODICESITUAZIONE, CODICEUTENTE))"},
        {"CREATE TABLE SETGRID (",
         "  CODICEPROGETTO INTEGER NOT NULL,",
         "  CODICEUTENTE INTEGER NOT NULL,",
         "  COLORERECORDSELEZ INTEGER,",
         "  COLORECAMPIINDIC INTEGER,",
         "  COLORECAMPOORD INTEGER,",
         "  ABILITATIMERRIC INTEGER,",
         "  ABILITARICF5SEMPRE INTEGER,",
         "  CONSTRAINT PK_SETGRID PRIMARY KEY (CODICEPROGETTO, CODICEUTENTE))"},
        {"CREATE TABLE STOASP1 (",
         "  CODICEPROGETTO INTEGER NOT NULL,",
         "  CODICESITUAZIONE INTEGER NOT NULL,",
         "  CODICEUTENTE INTEGER NOT NULL,",
         "  NOMECAMPO VARCHAR(31) NOT NULL,",
         "  LARGHEZZA INTEGER,",
         "  POSIZIONE INTEGER NOT NULL,",
         "  NOMECOLONNA VARCHAR(25),",
         "  ORDINAMENTO INTEGER,",
         "  VISIBILE INTEGER,",
         "  COLORECOLONNA INTEGER,",
         "  ORIGINE VARCHAR(63),",
         "  CONSTRAINT PK_STOASP1 PRIMARY KEY (CODICEPROGETTO, CODICESITUAZIONE, CODICEUTENTE, POSIZIONE))"},
        {"CREATE TABLE TABX (",
         "  NOME VARCHAR(64) NOT NULL,",
         "  TESTO VARCHAR(128),",
         "  UTENTE INTEGER NOT NULL,",
         "  CONSTRAINT PK_TABX PRIMARY KEY (NOME, UTENTE))"},
    };
}

std::vector<QStringList> usersDatabase()
{
    // UTENTI.DITTA and TABPLEMORA.INTESTAZIONE have the same length because the suite check
    // matches one with the other to find a user's parameters. The key of TABPLEMORA allows one
    // value for each parameter of a user within a company. DITTA may be null, but INTESTAZIONE may
    // not.
    return {
        {"CREATE TABLE UTENTI (",
         "  CODICE INTEGER NOT NULL,",
         "  NOMEUTENTE VARCHAR(15) NOT NULL,",
         "  PASSWORD VARCHAR(15),",
         "  DITTA VARCHAR(30),",
         "  CONSTRAINT PK_UTENTI PRIMARY KEY (CODICE))"},
        {"CREATE TABLE TABPLEMORA (",
         "  UTENTE INTEGER NOT NULL,",
         "  INTESTAZIONE VARCHAR(30) NOT NULL,",
         "  PARAMETRO VARCHAR(64) NOT NULL,",
         "  VALORE VARCHAR(255),",
         "  CONSTRAINT PK_TABPLEMORA PRIMARY KEY (UTENTE, INTESTAZIONE, PARAMETRO))"},
        {"CREATE TABLE VELCALOGFUNZ (",
         "  IDFINESTRA INTEGER NOT NULL,",
         "  FUNZIONE VARCHAR(64),",
         "  UTENTE INTEGER,",
         "  DATAORA TIMESTAMP,",
         "  HANDLEFINESTRA VARCHAR(20),",
         "  CONSTRAINT PK_VELCALOGFUNZ PRIMARY KEY (IDFINESTRA))"},
        {"CREATE GENERATOR IDFINESTRACOUNTER"},
    };
}

// Tries the three patterns in turn and fills in the fields that belong to the kind found. A
// statement that fits none returns with an empty nome and with tipo still at its default, Tabella,
// so the name is what tells whether it was understood.
Oggetto descrivi(const QStringList& statement)
{
    Oggetto o;
    o.righe = statement;
    // The lines are joined and runs of spaces reduced to one, so the patterns can expect single
    // spaces wherever the lines were broken. The original lines stay in o.righe.
    const QString testo = statement.join(u' ').simplified();
    // The patterns are static so that they are compiled once. They match the whole text in
    // capitals, without a closing semicolon.
    static const QRegularExpression tabella(QStringLiteral("^CREATE TABLE (\\w+) \\((.*)\\)$"));
    // Groups: 1 is the descending mark, 2 the index, 3 its table, 4 a computed expression, 5 a
    // list of columns. Only one of the last two takes part in a match. For IX_ANAMAG_CODICE_UPPERD
    // group 4 is "(UPPER(CODICE))", with its outer parentheses.
    static const QRegularExpression indice(
        QStringLiteral("^CREATE (DESCENDING )?INDEX (\\w+) ON (\\w+) (?:COMPUTED BY (.*)|\\((.*)\\))$"));
    static const QRegularExpression generatore(QStringLiteral("^CREATE GENERATOR (\\w+)$"));
    if (const auto m = tabella.match(testo); m.hasMatch()) {
        o.tipo = Oggetto::Tipo::Tabella;
        o.nome = o.tabella = m.captured(1);
        // Columns come from the separate lines, not from the joined text, where the comma in a
        // type such as NUMERIC(9,2) would look like the end of a column. The first line holds only
        // the table's name.
        for (const QString& riga : statement.mid(1)) {
            // "  ID INTEGER NOT NULL," gives "ID"; the line of the primary key gives "CONSTRAINT"
            // and is left out.
            const QString colonna = riga.trimmed().section(u' ', 0, 0);
            if (!colonna.isEmpty() && colonna != QLatin1String("CONSTRAINT"))
                o.colonne.append(colonna);
        }
    } else if (const auto m = indice.match(testo); m.hasMatch()) {
        o.tipo = Oggetto::Tipo::Indice;
        o.discendente = !m.captured(1).isEmpty();
        o.nome = m.captured(2);
        o.tabella = m.captured(3);
        o.espressione = m.captured(4);
        // An empty group 4 means a plain index, whose columns are split at the commas: "A, B"
        // gives A and B. Splitting a computed expression this way could break it inside a
        // function's arguments.
        if (o.espressione.isEmpty())
            for (const QString& colonna : m.captured(5).split(u','))
                o.colonne.append(colonna.trimmed());
    } else if (const auto m = generatore.match(testo); m.hasMatch()) {
        o.tipo = Oggetto::Tipo::Generatore;
        o.nome = m.captured(1);
    }
    return o;
}

void create(lp::Database& database, const std::vector<QStringList>& statements)
{
    // Each statement finds the objects of the earlier ones already committed. If one throws, the
    // loop ends there and the earlier objects remain, so a caller that wants all or nothing must
    // remove the database itself. The statement is declared after its transaction and so is
    // destroyed before it.
    for (const QStringList& lines : statements) {
        lp::Transaction transaction(&database);
        transaction.start();
        lp::SqlStatement statement(&database, &transaction);
        statement.sql = lines;
        statement.execQuery();
        transaction.commit();
    }
}

} // namespace schema
