/*
 * Builds the demo suite by laying out the folder with its users and companies, filling the two
 * company databases, then sharing the folder with the group. creaSuiteDemo guards the folder and
 * cleans up; creaContenuto does the work and reports failure through errore.
 */
#include "tools/SuiteDemo.h"

#include "platform/GroupAccess.h"
#include "platform/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "tools/CartellaSuite.h"
#include "tools/SchemaArchivi.h"
#include "tools/DatiCampione.h"

#include <QDir>

namespace demo {

namespace {

void creaAzienda(const QString& cartella, const installazione::DittaSuite& ditta, int lotti, quint32 seme)
{
    lp::Database db;
    installazione::creaDatabaseSuite(db, installazione::archivioDitta(cartella, ditta), cartella,
                                     schema::companyDatabase());
    riempiAzienda(db, lotti, seme);
}

bool creaContenuto(const QString& cartella, const OpzioniSuite& opzioni, QString& errore)
{
    installazione::OpzioniCartella c;
    c.cartella = cartella;
    c.cartellaProgrammi = opzioni.cartellaProgrammi;
    c.impostazioni = opzioni.impostazioni;
    c.utenti = {{1, QStringLiteral("ROSSI"), QStringLiteral("ALFA")},
                {2, QStringLiteral("BIANCHI"), QStringLiteral("ALFA")},
                {3, QStringLiteral("VERDI"), QStringLiteral("BETA")}};
    c.ditte = {{QStringLiteral("ALFA"), QString()}, {QStringLiteral("BETA"), QString()}};
    if (!installazione::creaCartellaSuite(c, errore))
        return false;
    try {
        creaAzienda(cartella, c.ditte[0], opzioni.lotti, 20240527u);
        // A third of the lots, but at least one: 300 gives 100, while 2 / 3 is 0 and becomes 1.
        // The seeds are fixed, so each run yields the same data.
        creaAzienda(cartella, c.ditte[1], std::max(1, opzioni.lotti / 3), 527u);
    } catch (const lp::DatabaseError& e) {
        errore = e.message();
        return false;
    }
    // Comes last so that the databases just created are in the folder when it is shared.
    return installazione::condividiCartellaSuite(cartella, opzioni.gruppo.isEmpty() ? lp::primaryGroup() : opzioni.gruppo,
                                                 errore);
}

} // namespace

bool creaSuiteDemo(const OpzioniSuite& opzioni, QString& errore)
{
    const QString cartella = QDir(opzioni.cartella).absolutePath();
    // Hidden entries count as content. This test is what permits svuotaCartella below: without it,
    // a failure would delete files that were there before.
    if (QDir(cartella).exists() && !QDir(cartella).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        errore = QStringLiteral("la cartella %1 esiste e non è vuota").arg(cartella);
        return false;
    }
    if (creaContenuto(cartella, opzioni, errore))
        return true;
    installazione::svuotaCartella(cartella);
    return false;
}

} // namespace demo
