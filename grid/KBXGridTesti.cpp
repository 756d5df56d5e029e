/*
 * Splits and searches field lists, writes the key lines of the settings statements and prepares
 * names and texts for SQL. The functions keep no state and return new values. Name lookups ignore
 * letter case, while the search for FROM does not.
 */
#include "grid/KBXGridTesti.h"

namespace kbx {

const QString kCampoNonIndicizzato = QStringLiteral(
    "Attenzione: Non è possibile eseguire la ricerca su un campo non indicizzato di una tabella di grandi dimensioni");

QString traVirgolette(const QString& nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }

QStringList righeChiave(int situazione, int utente, int progetto)
{
    return {QStringLiteral("WHERE (CodiceSituazione=") + QString::number(situazione) + QLatin1Char(')'),
            QStringLiteral("AND (CodiceUtente=") + QString::number(utente) + QLatin1Char(')'),
            QStringLiteral("AND (CodiceProgetto=") + QString::number(progetto) + QLatin1Char(')')};
}

QStringList elementiLista(const QString& lista)
{
    // The text "A; B;" gives A and B: the empty piece after the last ';' is dropped. An empty item
    // in the middle stays, and an empty list gives no items.
    QStringList elementi = lista.split(QLatin1Char(';'));
    for (QString& e : elementi)
        e.remove(QLatin1Char(' '));
    if (!elementi.isEmpty() && elementi.last().isEmpty())
        elementi.removeLast();
    return elementi;
}

bool inLista(const QString& lista, const QString& nome)
{
    for (const QString& e : elementiLista(lista))
        if (e.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int indiceDi(const QStringList& righe, const QString& nome)
{
    for (int i = 0; i < righe.size(); ++i)
        if (righe[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString nomeTabellaDaSQL(const QStringList& sql)
{
    // For SELECT * FROM "CLIENTI" C the result is CLIENTI. A missing FROM or a missing quote gives
    // an empty name.
    QString testo = sql.join(QString());
    const int from = testo.indexOf(QLatin1String("FROM"));
    if (from < 0)
        return QString();
    testo = testo.mid(from + 4);
    const int apertura = testo.indexOf(QLatin1Char('"'));
    if (apertura < 0)
        return QString();
    testo = testo.mid(apertura + 1);
    const int chiusura = testo.indexOf(QLatin1Char('"'));
    return chiusura < 0 ? QString() : testo.left(chiusura);
}

QString dentroLetterale(const QString& testo)
{
    // L'AQUILA becomes L''AQUILA; the surrounding apostrophes are left to the caller.
    QString fuori;
    fuori.reserve(testo.size() + 8);
    for (const QChar c : testo) {
        if (c == QChar(0))
            continue;
        fuori += c;
        if (c == QLatin1Char('\''))
            fuori += c;
    }
    return fuori;
}

QString maiuscoleAZ(const QString& testo)
{
    // Accented letters are left alone: caffè becomes CAFFè.
    QString fuori = testo;
    for (QChar& c : fuori)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return fuori;
}

} // namespace kbx
