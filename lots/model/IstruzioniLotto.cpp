/*
 * Turns plain values into the lines of SQL that read, save, create, delete, lock and put in use a
 * lot, and checks those values beforehand. Nothing here touches the database or keeps state
 * between calls. For a save, PrimoErroreLotto comes first and IstruzioneMemorizzaLotto second,
 * because the latter writes unreadable numbers and dates as NULL. Two functions work the other way
 * round and inspect a list statement to learn how it is ordered; they rely on the exact lines of
 * IstruzioneListaLotti.
 */
#include "lots/model/IstruzioniLotto.h"

#include "lots/model/CampiLotto.h"
#include "platform/Conversions.h"
#include "services/ValoriSql.h"

#include <QRegularExpression>

namespace lp {

namespace {
// The id is joined in without quotes or checks, so it must be the text of an integer: "57" gives "
// ID=57". An empty id would leave the condition incomplete.
QString chiave(const QString& id) { return QStringLiteral("  ID=") + id; }

// Gives the SQL form of one box's text according to the field's type. Numbers and dates that
// cannot be read become NULL here without any message.
QString valoreColonna(const CampoLotto& campo, const QString& testo)
{
    switch (campo.tipo) {
    case TipoCampoLotto::Intero: {
        // The value read, not the text: the integer reading also takes forms ("$1F", "+5") that
        // are no integer literal of SQL.
        const auto numero = strToInt(testo);
        return numero ? QString::number(*numero) : QStringLiteral("NULL");
    }
    case TipoCampoLotto::Data: {
        const auto data = testo.isEmpty() ? std::nullopt : strToDate(testo);
        return data ? DataONull(*data) : QStringLiteral("NULL");
    }
    case TipoCampoLotto::Decimale:
        // The reading only decides between NULL and a value; DecimaleONull receives the typed
        // text, not the number read.
        return testo.isEmpty() || !strToFloat(testo) ? QStringLiteral("NULL") : DecimaleONull(testo);
    default:
        // Plain text, drop-down and code fields end up here. The id, the check box and the memo do
        // not, as IstruzioneMemorizzaLotto deals with them itself.
        return TestoUtenteONull(testo);
    }
}
} // namespace

QString PrimoErroreLotto(const ValoriLotto& valori)
{
    enum Tipo { Intero, Data, Decimale };
    // The list names every integer, date and decimal column of campiLotto. A new column of those
    // types needs an entry here as well, or its invalid text would be saved as NULL without a
    // warning. The order of the entries decides which message appears when several fields are
    // wrong.
    const struct {
        const char* colonna;
        Tipo tipo;
        const char* messaggio;
    } controlli[] = {
        {"CAMION", Intero, "Specificare un camion valido"},
        {"DATAARRIVO", Data, "Specificare una data valida"},
        {"NUMEROPELLI", Intero, "Specificare un n\u00B0 pelli valido"},
        {"PREZZOACQUISTO", Decimale, "Specificare un prezzo acquisto valido"},
        {"TASSODICAMBIO", Decimale, "Specificare un tasso di cambio"},
        {"DATARINVERDIMENTO", Data, "Specificare una data rinverdimento valida"},
        {"NUMEROPELLIPRESSA", Intero, "Specificare un n\u00B0 pelli pressa valido"},
        {"SUPERFICIEMEDIA", Decimale, "Specificare una superficie media valida"},
        {"NUMEROCROSTE", Intero, "Specificare un n\u00B0 croste valido"},
        {"PESOMEDIOCROSTE", Decimale, "Specificare un peso medio croste valido"},
        {"PREZZOVENDITACROSTE", Decimale, "Specificare un perzzo vendita croste valido"},
    };
    for (const auto& c : controlli) {
        const QString testo = valori.testo(QLatin1String(c.colonna));
        // An empty box is allowed, since it is saved as NULL.
        if (testo.isEmpty())
            continue;
        // These are the same readings valoreColonna uses, so text it would turn into NULL is
        // reported here first.
        const bool valido = c.tipo == Intero ? strToInt(testo).has_value()
                            : c.tipo == Data ? strToDate(testo).has_value()
                                             : strToFloat(testo).has_value();
        if (!valido)
            return QString::fromUtf8(c.messaggio);
    }
    return QString();
}

IstruzioneSql IstruzioneMemorizzaLotto(const ValoriLotto& valori, const QString& id)
{
    IstruzioneSql istruzione;
    QStringList& righe = istruzione.righe;
    righe << QStringLiteral("UPDATE LOTTIPEL SET");
    // Follows the table's order. Each continue goes on to the next column, not just out of the
    // switch.
    for (const CampoLotto& campo : campiLotto()) {
        const QString nome = QString::fromLatin1(campo.colonna);
        switch (campo.tipo) {
        case TipoCampoLotto::Id:
            // The id is the key of the WHERE, not a value to change.
            continue;
        case TipoCampoLotto::Spunta:
            righe << (valori.inUso ? QStringLiteral("INUSO=1,") : QStringLiteral("INUSO=0,"));
            continue;
        case TipoCampoLotto::Memo: {
            // The memo's lines end with CR LF, as the suite stores them.
            QString note = valori.testo(nome);
            // An empty note becomes a literal NULL, and parametri then stays empty.
            if (note.isEmpty()) {
                righe << nome + QStringLiteral("=NULL");
                continue;
            }
            // Every line end is first reduced to LF and then widened, so an existing CR LF does
            // not gain a second CR: "a", CR LF, "b", LF, "c" ends with CR LF in both places.
            note.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1String("\n"), QLatin1String("\r\n"));
            // The placeholder and the name stored in parametri must match; both come from the
            // column name.
            righe << nome + QStringLiteral("=:") + nome;
            istruzione.parametri.emplace_back(nome, AccentoAlPostoDellApostrofo(note));
            continue;
        }
        default:
            // A Camion box holding "12" gives "CAMION=12,", an empty one "CAMION=NULL,".
            righe << nome + QLatin1Char('=') + valoreColonna(campo, valori.testo(nome)) + QLatin1Char(',');
        }
    }
    righe << QStringLiteral("WHERE") << chiave(id);
    return istruzione;
}

QStringList IstruzioneListaLotti()
{
    // codaDellaLista compares a list with these lines one by one, so another spelling or split of
    // the same SQL would no longer be recognised.
    return {QStringLiteral("SELECT"), QStringLiteral("  *"), QStringLiteral("FROM"), QStringLiteral("  LOTTIPEL"),
            QStringLiteral("WHERE"), QStringLiteral("  ID IS NOT NULL")};
}

QStringList IstruzioneRigaLotto(const QString& id)
{
    return {QStringLiteral("SELECT"), QStringLiteral("  *"), QStringLiteral("FROM"), QStringLiteral("  LOTTIPEL"),
            QStringLiteral("WHERE"), chiave(id)};
}

namespace {
// The lines a list has after the window's own six, blank ones left out; false when it does not
// start with them.
bool codaDellaLista(const QStringList& istruzione, QStringList& coda)
{
    const QStringList lista = IstruzioneListaLotti();
    // The comparison is exact, including case and leading blanks. On false, coda is left as the
    // caller passed it.
    if (istruzione.size() < lista.size() || istruzione.mid(0, lista.size()) != lista)
        return false;
    coda = istruzione.mid(lista.size());
    coda.removeIf([](const QString& riga) { return riga.trimmed().isEmpty(); });
    return true;
}

// "ORDER BY ID" in its forms: 1 ascending, 2 descending, 0 anything else.
int versoDellaChiave(const QString& riga)
{
    // The pattern covers the whole line, so "ORDER BY ID, CAMION" gives 0, and so does a line with
    // two blanks between the words. Case does not matter: "order by lottipel.id desc" gives 2.
    static const QRegularExpression perChiave(QStringLiteral("^ORDER BY (LOTTIPEL\\.)?ID( DESC| ASC)?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = perChiave.match(riga.trimmed());
    if (!m.hasMatch())
        return 0;
    // With no direction written, the second group is empty and the result is 1, as ascending is
    // SQL's default.
    return m.captured(2).trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0 ? 2 : 1;
}
} // namespace

bool ListaConOrdineDiChiave(const QStringList& istruzione)
{
    QStringList coda;
    if (!codaDellaLista(istruzione, coda))
        return false;
    // A list with no further line counts too, although it names no order. An added condition such
    // as "AND CAMION=3" makes the result false, even when an ORDER BY on the id follows it.
    return coda.isEmpty() || (coda.size() == 1 && versoDellaChiave(coda.first()) != 0);
}

bool ListaPerChiaveCrescente(const QStringList& istruzione)
{
    QStringList coda;
    // Here the order must be written out, so the bare list gives false. The first test fills coda,
    // which the other two then read, so it has to stay in front.
    return codaDellaLista(istruzione, coda) && coda.size() == 1 && versoDellaChiave(coda.first()) == 1;
}

QStringList IstruzioneUltimoLotto()
{
    // Descending order puts the highest id first and FIRST 1 keeps only that row; an empty table
    // gives no row.
    return {QStringLiteral("SELECT FIRST 1"), QStringLiteral("  CODICEARTICOLO,"), QStringLiteral("  CODICEFORNITORE"),
            QStringLiteral("FROM"), QStringLiteral("  LOTTIPEL"), QStringLiteral("ORDER BY"), QStringLiteral("  ID DESC")};
}

QStringList IstruzioneNuovoLotto(const QString& id, const QString& articolo, const QString& fornitore)
{
    // Values stand in the order of the columns, and the last one has no comma. The other columns
    // are not named, so the database gives them their defaults.
    return {QStringLiteral("INSERT INTO LOTTIPEL("), QStringLiteral("ID,"), QStringLiteral("CODICEARTICOLO,"),
            QStringLiteral("CODICEFORNITORE"), QStringLiteral(")"), QStringLiteral("VALUES("), id + QLatin1Char(','),
            TestoChiaveONull(articolo) + QLatin1Char(','), TestoChiaveONull(fornitore), QStringLiteral(")")};
}

QStringList IstruzioneLeggiNuovoLotto(const QString& id)
{
    return {QStringLiteral("SELECT"), QStringLiteral("  INUSO,"), QStringLiteral("  CODICEARTICOLO,"),
            QStringLiteral("  CODICEFORNITORE"), QStringLiteral("FROM"), QStringLiteral("  LOTTIPEL"),
            QStringLiteral("WHERE"), chiave(id)};
}

QStringList IstruzioneEliminaLotto(const QString& id)
{
    return {QStringLiteral("DELETE FROM LOTTIPEL"), QStringLiteral("WHERE"), chiave(id)};
}

QStringList IstruzioneLeggiInUso(const QString& id)
{
    return {QStringLiteral("SELECT"), QStringLiteral("  INUSO"), QStringLiteral("FROM"), QStringLiteral("  LOTTIPEL"),
            QStringLiteral("WHERE"), chiave(id)};
}

QStringList IstruzioneCopiaInLotti(const QString& id, const QString& numeroLotto, const QString& articolo,
                                   const QString& fornitore)
{
    // There is no MATCHING clause, so Firebird looks for the row by primary key: it updates the
    // one it finds and otherwise inserts a new one. Running it again for the same lot therefore
    // adds no second row. The year is the server's, taken when the statement runs. The five values
    // must keep the order of the five columns.
    return {QStringLiteral("UPDATE OR INSERT INTO LOTTI("), QStringLiteral("ID,"), QStringLiteral("ANNOCREAZIONE,"),
            QStringLiteral("CODICELOTTO,"), QStringLiteral("CODICEARTICOLO,"), QStringLiteral("CODICEFORNITORE"),
            QStringLiteral(")"), QStringLiteral("VALUES("), id + QLatin1Char(','),
            QStringLiteral("EXTRACT(YEAR FROM CURRENT_DATE),"), TestoChiaveONull(numeroLotto) + QLatin1Char(','),
            TestoChiaveONull(articolo) + QLatin1Char(','), TestoChiaveONull(fornitore), QStringLiteral(")")};
}

QStringList IstruzioneMettiInUso(const QString& id)
{
    // Only INUSO changes; STATUS keeps its value.
    return {QStringLiteral("UPDATE LOTTIPEL SET"), QStringLiteral("INUSO=1"), QStringLiteral("WHERE"), chiave(id)};
}

QStringList IstruzioneLockLotto(const QString& id)
{
    // The values stay the same, but the update holds the row until its transaction ends, so
    // another transaction's change to it conflicts meanwhile.
    return {QStringLiteral("UPDATE LOTTIPEL SET"), QStringLiteral("ID=ID"), QStringLiteral("WHERE"), chiave(id)};
}

QStringList IstruzioneDescrizione(TipoCodice tipo, const QString& codice)
{
    // One flag picks both the column and the table, which must change together. They are the same
    // pairs that RichiestaRicerca searches.
    const bool articolo = tipo == TipoCodice::Articolo;
    return {QStringLiteral("SELECT"), articolo ? QStringLiteral("  DESCRIZIONE1") : QStringLiteral("  RAGSOC"),
            QStringLiteral("FROM"), articolo ? QStringLiteral("  ANAMAG") : QStringLiteral("  FORNITO"),
            QStringLiteral("WHERE"), QStringLiteral("  CODICE=") + TestoUtenteSQL(codice)};
}

QString DescrizioneSuUnaRiga(QString testo)
{
    // The pair has to go first: replaced singly, CR and LF would leave two blanks where one is
    // wanted. The text is a copy, so the caller's stays as it was.
    testo.replace(QLatin1String("\r\n"), QLatin1String(" "));
    testo.replace(QLatin1Char('\r'), QLatin1Char(' '));
    testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return testo;
}

QString ControlloMettiInUso(const LottoDaMettereInUso& lotto)
{
    // Only the exact text "1" stops here; a null or "0" goes on to the other checks. They run in a
    // fixed order and the first failure wins, so a lot with neither number nor supplier gets the
    // message about the number.
    if (lotto.inUso == QLatin1String("1"))
        return QStringLiteral("Il lotto selezionato \u00E8 gi\u00E0 in uso");
    if (lotto.numeroLotto.isEmpty())
        return QStringLiteral("Il lotto selezionato non ha il numero assegnato");
    if (lotto.articolo.isEmpty())
        return QStringLiteral("Il lotto selezionato non ha l'articolo assegnato");
    if (lotto.fornitore.isEmpty())
        return QStringLiteral("Il lotto selezionato non ha il fornitore assegnato");
    return QString();
}

} // namespace lp
