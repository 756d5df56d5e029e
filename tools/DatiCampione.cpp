/*
 * Fills a company database with repeatable sample rows. The fixed tables of articles and suppliers
 * are inserted first, then a loop invents the lots, each pointing at one article and one supplier,
 * and copies some of them into LOTTI. A single seeded generator is passed through all the choices,
 * so the order and number of draws shape the data: one draw more or less changes what follows it.
 * Dates are counted from the current day. The rows share one transaction, and the sequence is
 * moved in a second one after the commit.
 */
#include "tools/DatiCampione.h"

#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"

#include <QDate>
#include <QRandomGenerator>
#include <QVariant>

namespace demo {

namespace {

// Plain pointers to string literals, so nothing is owned or freed; the text is decoded as UTF-8
// when a row is inserted.
struct Articolo {
    const char* codice;
    const char* descrizione1;
    const char* descrizione2;
    const char* unita;
};

// Lots pick an article by its index here, so adding, removing or moving a row changes the data a
// given seed produces.
const Articolo Articoli[] = {
    {"BOV-GRZ-SAL", "PELLE BOVINA GREZZA SALATA", "INTERA CON TESTA", "PZ"},
    {"BOV-GRZ-FRE", "PELLE BOVINA GREZZA FRESCA", "REFRIGERATA", "PZ"},
    {"BOV-WB-1S", "PELLE BOVINA WET BLUE 1^ SCELTA", "SPACCATA FIORE", "MQ"},
    {"BOV-WB-2S", "PELLE BOVINA WET BLUE 2^ SCELTA", "SPACCATA FIORE", "MQ"},
    {"VIT-GRZ-SAL", "VITELLO GREZZO SALATO", "FINO A 9 KG", "PZ"},
    {"VIT-WB", "VITELLO WET BLUE", "PER CALZATURA", "MQ"},
    {"TOR-GRZ-PES", "TORO GREZZO SALATO PESANTE", "OLTRE 30 KG", "PZ"},
    {"SCO-GRZ-SAL", "SCOTTONA GREZZA SALATA", "MEDIA 22/27 KG", "PZ"},
    {"VAC-GRZ-SAL", "VACCA GREZZA SALATA", "PRODUZIONE NAZIONALE", "PZ"},
    {"VAC-CRU", "VACCHETTA CONCIA AL VEGETALE", "CRUST PER PELLETTERIA", "MQ"},
    {"CRO-WB", "CROSTA BOVINA WET BLUE", "PER SCAMOSCIATO", "KG"},
    {"CRO-SAL", "CROSTA SALATA", "DA SPACCO IN TRIPPA", "KG"},
    {"BOV-WW", "PELLE BOVINA WET WHITE", "SENZA CROMO", "MQ"},
    {"BOV-CRU-AN", "PELLE BOVINA CRUST ANILINA", "PER ARREDAMENTO", "MQ"},
    {"NAP-ARR", "NAPPA PER ARREDAMENTO", "SPESSORE 1,2/1,4", "MQ"},
    {"FIO-CALZ", "FIORE CORRETTO PER CALZATURA", "STAMPA CERVO", "MQ"},
};

struct Fornitore {
    const char* codice;
    const char* ragioneSociale;   // lines separated by "\r\n"; "´" where an apostrophe was typed
    const char* indirizzo;
    const char* citta;
    const char* nazione;
    const char* partitaIva;
};

// The nation decides more than an address: a lot whose supplier is not exactly "ITALIA" gets a
// container code and an exchange rate other than 1. Five of these twelve suppliers are foreign.
const Fornitore Fornitori[] = {
    {"F0001", "MACELLO CARNI VENETE S.R.L.\r\nSTABILIMENTO DI BASSANO", "VIA DELL´INDUSTRIA 12",
     "BASSANO DEL GRAPPA (VI)", "ITALIA", "IT01234560245"},
    {"F0002", "PELLAMI GREZZI DEL CHIAMPO S.P.A.", "VIA CONCERIE 4", "ARZIGNANO (VI)", "ITALIA", "IT02345670241"},
    {"F0003", "COOPERATIVA ALLEVATORI\r\nDELL´APPENNINO TOSCO-EMILIANO\r\nSOC. COOP. AGRICOLA", "LOC. PIANE 3",
     "CASTELNOVO NE´ MONTI (RE)", "ITALIA", "IT00987650353"},
    {"F0004", "FRIGOMACELLO SANTA CROCE S.R.L.", "VIA PROVINCIALE FRANCESCA NORD 120",
     "SANTA CROCE SULL´ARNO (PI)", "ITALIA", "IT01122330508"},
    {"F0005", "SALUMIFICIO E MACELLO\r\nF.LLI BERTOLDI S.N.C.", "VIA ROMA 77", "MONTECCHIO MAGGIORE (VI)", "ITALIA",
     "IT03344550249"},
    {"F0006", "HIDES & SKINS TRADING LTD\r\nC/O PORT OF FELIXSTOWE", "DOCK ROAD 5", "FELIXSTOWE", "REGNO UNITO",
     "GB123456789"},
    {"F0007", "CUEROS DEL PLATA S.A.", "AV. DEL LIBERTADOR 4500", "BUENOS AIRES", "ARGENTINA", "AR30712345679"},
    {"F0008", "BAYERISCHE HÄUTE GMBH\r\nNIEDERLASSUNG AUGSBURG", "INDUSTRIESTRASSE 18", "AUGSBURG", "GERMANIA",
     "DE812345678"},
    {"F0009", "ABATTOIR DU LIMOUSIN S.A.S.", "ZONE INDUSTRIELLE NORD", "LIMOGES", "FRANCIA", "FR45123456789"},
    {"F0010", "CONSORZIO MACELLI\r\nDELLA PIANURA PADANA", "VIA EMILIA PONENTE 210", "PARMA", "ITALIA",
     "IT02233440342"},
    {"F0011", "AGRI PELLI SARDEGNA S.R.L.", "ZONA INDUSTRIALE PREDDA NIEDDA", "SASSARI", "ITALIA", "IT02567890904"},
    {"F0012", "PIEL Y CUERO IBERICA S.L.\r\nDELEGACION VALENCIA", "CALLE DEL PUERTO 9", "VALENCIA", "SPAGNA",
     "ESB12345678"},
};

// The values of this array and the next two are read with fromLatin1, so they must stay plain
// ASCII; an accented letter saved as UTF-8 would turn into two wrong characters. The notes are
// read as UTF-8.
const char* const ScacchiPeso[] = {"18-", "20/24", "24/27", "27+", "23+", "20/27"};
const char* const Tipologie[] = {"BOVETTO", "TORO", "SCOTTONA", "VACCA"};
const char* const Selezioni[] = {"PRIME", "SECONDE", "TERZE", "90/10", "80/20", "70/30",
                                 "60/40", "50/50", "40/60", "30/70", "20/80", "10/90"};
const char* const Note[] = {
    "Pelli ben salate, nessun difetto di scuoiatura.",
    "Controllare marchiatura a fuoco sul groppone.\r\nSegnalati alcuni buchi di rogna.",
    "Arrivo in ritardo per sciopero al porto.",
    "Lotto misto: parte pesante da separare in magazzino.\r\nPesatura in contraddittorio con il caricatore.",
    "Reclamo aperto per pelli sotto scacco.",
    "Richiesta analisi cromo esavalente sul lotto.",
};

// Picks one element with a single draw. N is deduced from the array, so the index stays within 0
// to N-1 and a bare pointer does not compile. The result refers to the array's own element and
// lives as long as the array.
template <typename T, size_t N>
const T& scegli(QRandomGenerator& g, const T (&values)[N])
{
    return values[g.bounded(int(N))];
}

double arrotonda(double value, int decimals)
{
    // Only 2 and 3 are told apart; any other count rounds to one decimal. With 2, 2.347 becomes
    // 234.7, then 235, then 2.35.
    const double f = decimals == 2 ? 100.0 : decimals == 3 ? 1000.0 : 10.0;
    return std::round(value * f) / f;
}

// Runs one statement inside the caller's transaction, which must already be started; nothing is
// committed here, so a series of calls stands or falls together. Parameter names are given without
// the colon they carry in the SQL.
void esegui(lp::Database& db, lp::Transaction& tr, const QStringList& sql,
            const std::vector<std::pair<QString, QVariant>>& parametri = {})
{
    lp::SqlStatement st(&db, &tr);
    st.sql = sql;
    for (const auto& [nome, valore] : parametri)
        st.setParam(nome, valore);
    st.execQuery();
}

// The state of a lot follows from how long ago it arrived.
QString statoDelLotto(QRandomGenerator& g, int giorniDallArrivo)
{
    // A lot still to come returns before any draw, while the other two branches take one each.
    // Under 15 days, one lot in three is RINVERDITO.
    if (giorniDallArrivo < 0)
        return QStringLiteral("IN ARRIVO");
    if (giorniDallArrivo < 15)
        return g.bounded(3) == 0 ? QStringLiteral("RINVERDITO") : QStringLiteral("A MAGAZZINO");
    // CHIUSO is listed twice to double its weight: two old lots in five end up closed, against one
    // in five for each other state.
    static const char* const tardi[] = {"RINVERDITO", "PARZIALE", "VENDUTO", "CHIUSO", "CHIUSO"};
    return QLatin1String(scegli(g, tardi));
}

} // namespace

QStringList caricatori()
{
    return {"TRASPORTI BRENTA", "AUTOTR. ROSSETTO", "FRIGOTRASPORTI SUD", "LOGISTICA LIVORNO",
            "EUROCAMION VERONA", "SPED. MARITTIME GE", "TRANSALPINA S.R.L.", "CARICO DIRETTO"};
}

// Expects a connected database whose tables exist and hold none of these rows, since lot IDs start
// at 1 on each call. With lotti at 0 the articles and suppliers are still inserted and the
// sequence restarts at 0.
void riempiAzienda(lp::Database& db, int lotti, quint32 seme)
{
    QRandomGenerator g(seme);
    lp::Transaction tr(&db);
    tr.start();

    for (const Articolo& a : Articoli)
        esegui(db, tr, {"INSERT INTO ANAMAG (CODICE, DESCRIZIONE1, DESCRIZIONE2, UNITAMISURA)",
                        "VALUES (:CODICE, :DESCRIZIONE1, :DESCRIZIONE2, :UNITAMISURA)"},
               {{"CODICE", QString::fromUtf8(a.codice)}, {"DESCRIZIONE1", QString::fromUtf8(a.descrizione1)},
                {"DESCRIZIONE2", QString::fromUtf8(a.descrizione2)}, {"UNITAMISURA", QString::fromUtf8(a.unita)}});
    for (const Fornitore& f : Fornitori)
        esegui(db, tr, {"INSERT INTO FORNITO (CODICE, RAGSOC, INDIRIZZO, CITTA, NAZIONE, PARTITAIVA)",
                        "VALUES (:CODICE, :RAGSOC, :INDIRIZZO, :CITTA, :NAZIONE, :PARTITAIVA)"},
               {{"CODICE", QString::fromUtf8(f.codice)}, {"RAGSOC", QString::fromUtf8(f.ragioneSociale)},
                {"INDIRIZZO", QString::fromUtf8(f.indirizzo)}, {"CITTA", QString::fromUtf8(f.citta)},
                {"NAZIONE", QString::fromUtf8(f.nazione)}, {"PARTITAIVA", QString::fromUtf8(f.partitaIva)}});

    const QStringList loaders = caricatori();
    const QDate oggi = QDate::currentDate();
    // Each placeholder here needs an entry of the same name in the parameter list built for a lot;
    // a new column has to be added in both places.
    const QStringList insertLotto{
        "INSERT INTO LOTTIPEL (ID, NUMEROCONTRATTO, SIGLACONTAINER, NUMEROLOTTO, CAMION, DATAARRIVO,",
        "  NUMEROPELLI, SCACCOPESO, CARICATORE, TIPOLOGIA, SELEZIONE, PREZZOACQUISTO, TASSODICAMBIO,",
        "  DATARINVERDIMENTO, NUMEROPELLIPRESSA, SUPERFICIEMEDIA, NUMEROCROSTE, PESOMEDIOCROSTE,",
        "  PREZZOVENDITACROSTE, STATUS, INUSO, CODICEARTICOLO, CODICEFORNITORE, NOTE)",
        "VALUES (:ID, :NUMEROCONTRATTO, :SIGLACONTAINER, :NUMEROLOTTO, :CAMION, :DATAARRIVO,",
        "  :NUMEROPELLI, :SCACCOPESO, :CARICATORE, :TIPOLOGIA, :SELEZIONE, :PREZZOACQUISTO, :TASSODICAMBIO,",
        "  :DATARINVERDIMENTO, :NUMEROPELLIPRESSA, :SUPERFICIEMEDIA, :NUMEROCROSTE, :PESOMEDIOCROSTE,",
        "  :PREZZOVENDITACROSTE, :STATUS, :INUSO, :CODICEARTICOLO, :CODICEFORNITORE, :NOTE)"};
    static const char* const armatori[] = {"MSCU", "MAEU", "CMAU", "HLXU", "TGHU", "OOLU"};

    for (int id = 1; id <= lotti; ++id) {
        const Articolo& articolo = scegli(g, Articoli);
        // The draw runs from 0 to 729, so giorni goes from -10 to 719. A draw of 3 gives -7, and
        // subtracting it puts the arrival seven days ahead.
        const Fornitore& fornitore = scegli(g, Fornitori);
        // Arrivals spread over the last two years, the last few still to come.
        const int giorni = g.bounded(730) - 10;
        const QDate arrivo = oggi.addDays(-giorni);
        const QString stato = statoDelLotto(g, giorni);
        // The QByteArray makes this compare the text; two bare char pointers would compare
        // addresses.
        const bool estero = QByteArray(fornitore.nazione) != "ITALIA";
        const int pelli = 200 + g.bounded(2800);
        // True for the later states too, PARZIALE, VENDUTO and CHIUSO, because those lots have
        // been through this step. It decides whether the processing columns below are filled or
        // null.
        const bool rinverdito = stato != QLatin1String("IN ARRIVO") && stato != QLatin1String("A MAGAZZINO");
        // Between 60 and 99 percent of the hides, cut to a whole number: 1001 hides at 75 percent
        // give 75075 / 100 = 750.
        const int croste = rinverdito ? pelli * (60 + g.bounded(40)) / 100 : 0;
        // A new lot keeps only its key, article and supplier until someone saves it.
        const bool soloChiave = g.bounded(40) == 0;
        QVariant inUso;
        if (rinverdito)
            inUso = g.bounded(3) == 0 ? QVariant(1) : QVariant(0);
        else if (g.bounded(2) == 0)
            inUso = 0;   // the others stay null, as the suite leaves them

        // These three bypass the helper below, so they keep their values even in a lot that has
        // only its key.
        std::vector<std::pair<QString, QVariant>> p{
            {"ID", id},
            {"CODICEARTICOLO", QString::fromUtf8(articolo.codice)},
            {"CODICEFORNITORE", QString::fromUtf8(fornitore.codice)}};
        // The argument is worked out before soloChiave is looked at, so a key-only lot uses up the
        // same draws as a full one and the lots after it do not shift. Its columns are bound as
        // null rather than left out, which keeps all placeholders filled.
        auto valore = [&](const char* nome, const QVariant& v) { p.emplace_back(QString::fromLatin1(nome), soloChiave ? QVariant() : v); };
        // The number runs from 1 to 400 and then starts again: lot 399 gets 0400 and lot 400 gets
        // 0001.
        valore("NUMEROCONTRATTO", QStringLiteral("C%1/%2").arg(arrivo.year()).arg(1 + id % 400, 4, 10, QLatin1Char('0')));
        valore("SIGLACONTAINER", estero ? QVariant(QLatin1String(scegli(g, armatori))
                                                   + QStringLiteral("%1").arg(g.bounded(10000000), 7, 10, QLatin1Char('0')))
                                        : QVariant());
        // The letter follows the arrival year and the digits the ID: 2024 % 26 is 22, so lot 57
        // arriving that year is "W0057". From ID 10000 on the digits repeat.
        valore("NUMEROLOTTO", QStringLiteral("%1%2").arg(QChar(u'A' + (arrivo.year() % 26))).arg(id % 10000, 4, 10, QLatin1Char('0')));
        valore("CAMION", 1 + g.bounded(40));
        valore("DATAARRIVO", arrivo);
        valore("NUMEROPELLI", pelli);
        valore("SCACCOPESO", QString::fromLatin1(scegli(g, ScacchiPeso)));
        valore("CARICATORE", loaders.at(g.bounded(int(loaders.size()))));
        valore("TIPOLOGIA", QString::fromLatin1(scegli(g, Tipologie)));
        valore("SELEZIONE", QString::fromLatin1(scegli(g, Selezioni)));
        valore("PREZZOACQUISTO", arrotonda(1.2 + g.generateDouble() * 2.6, 2));
        valore("TASSODICAMBIO", estero ? arrotonda(1.05 + g.generateDouble() * 0.1, 3) : 1.0);
        valore("DATARINVERDIMENTO", rinverdito ? QVariant(arrivo.addDays(3 + g.bounded(18))) : QVariant());
        // Takes off at most a tenth of the hides: 250 gives a bound of 26, so 0 to 25 are removed.
        // The + 1 lets the full tenth be drawn.
        valore("NUMEROPELLIPRESSA", rinverdito ? QVariant(pelli - g.bounded(pelli / 10 + 1)) : QVariant());
        valore("SUPERFICIEMEDIA", rinverdito ? QVariant(arrotonda(3.4 + g.generateDouble() * 2.2, 2)) : QVariant());
        valore("NUMEROCROSTE", rinverdito ? QVariant(croste) : QVariant());
        valore("PESOMEDIOCROSTE", rinverdito ? QVariant(arrotonda(1.8 + g.generateDouble() * 4.0, 2)) : QVariant());
        valore("PREZZOVENDITACROSTE", rinverdito ? QVariant(arrotonda(0.4 + g.generateDouble() * 1.2, 2)) : QVariant());
        valore("STATUS", stato);
        valore("INUSO", inUso);
        valore("NOTE", g.bounded(4) == 0 ? QVariant(QString::fromUtf8(scegli(g, Note))) : QVariant());
        esegui(db, tr, insertLotto, p);

        // inUso still holds 1 for a key-only lot although its row got null, hence the first test;
        // such a row has no arrival date or lot number to copy. The SELECT reads the row just
        // inserted, so it must follow that insert in the same transaction.
        if (!soloChiave && inUso == QVariant(1))
            esegui(db, tr, {"INSERT INTO LOTTI (ID, ANNOCREAZIONE, CODICELOTTO, CODICEARTICOLO, CODICEFORNITORE)",
                            "SELECT ID, EXTRACT(YEAR FROM DATAARRIVO), NUMEROLOTTO, CODICEARTICOLO, CODICEFORNITORE",
                            "FROM LOTTIPEL WHERE ID = :ID"},
                   {{"ID", id}});
    }
    tr.commit();

    lp::Transaction ddl(&db);
    ddl.start();
    // The number is written into the text because a DDL statement takes no bound parameters. IDs
    // run from 1 to lotti, so lotti is also the last one used.
    esegui(db, ddl, {QStringLiteral("ALTER SEQUENCE IDLOTTICOUNTER RESTART WITH %1").arg(lotti)});
    ddl.commit();
}

} // namespace demo
