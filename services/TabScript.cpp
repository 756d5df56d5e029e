/*
 * Makes sure TABSCRIPT exists on the connection behind the statement object it receives. The
 * server's system catalogue is asked first, and the creation statement runs and is committed when
 * the table is missing. Both steps reuse the same Query, so whatever text or result it held before
 * is lost.
 */
#include "services/TabScript.h"

#include "platform/Dialogs.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

namespace lp {

QStringList creazioneTabScript()
{
    return {QStringLiteral("CREATE TABLE TABSCRIPT("),
            QStringLiteral("PROGETTO VARCHAR(15) NOT NULL,"),
            QStringLiteral("SCRIPTFORM VARCHAR(15) NOT NULL,"),
            QStringLiteral("CONTESTO SMALLINT NOT NULL,"),
            QStringLiteral("UTENTE VARCHAR(15) NOT NULL,"),
            QStringLiteral("DESCRIZIONESITUAZIONE BLOB,"),
            QStringLiteral("SCRIPT BLOB,"),
            QStringLiteral("MODIFICATODAUTENTE SMALLINT,"),
            QStringLiteral("DATAULTIMAMODIFICA DATE,"),
            QStringLiteral("STATUS SMALLINT,"),
            QStringLiteral("CONSTRAINT IXOTAB_CHIAVEPRIMARIA PRIMARY KEY (PROGETTO,SCRIPTFORM,CONTESTO,UTENTE));")};
}

void assicuraTabScript(Query& query)
{
    try {
        query.close();
        // The server keeps unquoted names in upper case, so the literal compared here must be
        // upper case too.
        query.sql = QStringList{QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"),
                                QStringLiteral("WHERE RDB$RELATION_NAME='TABSCRIPT'")};
        query.open();
        const bool esiste = !query.eof();
        query.close();
        if (esiste)
            return;
        query.sql = creazioneTabScript();
        query.execSql();
        // Table creation is part of the transaction in Firebird: without this commit a rollback
        // would take the new table away again.
        query.activeTransaction()->commit();
    } catch (const DatabaseError&) {
        messageBox(MessageKind::Error, QStringLiteral("Errore interno di CREATE: impossibile creare la tabella TABSCRIPT"));
    }
}

} // namespace lp
