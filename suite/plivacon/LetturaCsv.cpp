/*
 * Splits CSV text into records, one character at a time, and recognises numbers and dates in
 * single fields. LetturaCsv keeps its state, the current field and the fields gathered so far
 * between calls of aggiungi, so the text may arrive in pieces cut at any point. fine has to follow
 * the last piece, or a record without a final line break would be lost. The two recognisers use
 * nothing of the reader's state.
 */
#include "suite/plivacon/LetturaCsv.h"

#include "suite/xls/NumeroFoglio.h"

namespace plivacon {

LetturaCsv::LetturaCsv(QChar separatore) : m_separatore(separatore) {}

bool LetturaCsv::chiudiRecord(const Ricevitore& ricevi)
{
    m_campi << m_campo;
    m_campo.clear();
    // The reader is back in its initial state before the receiver runs, and the receiver gets a
    // list that is no longer the reader's own.
    const QStringList campi = std::exchange(m_campi, {});
    m_recordIniziato = false;
    m_stato = Stato::InizioCampo;
    return ricevi(campi);
}

bool LetturaCsv::aggiungi(QStringView testo, const Ricevitore& ricevi)
{
    for (QChar c : testo) {
        // A CR has already closed its record, so an LF right after it must not close an empty one.
        // Being a state, this holds even when the LF opens the next piece.
        if (m_stato == Stato::DopoCr) {
            m_stato = Stato::InizioCampo;
            if (c == u'\n')
                continue;   // the LF of a CR LF pair
        }
        switch (m_stato) {
        case Stato::TraVirgolette:
            if (c == u'"')
                m_stato = Stato::VirgolettaInTesto;
            else
                m_campo.append(c);
            continue;
        // A quote within a quoted field is undecided until the next character: "a""b" gives a"b,
        // while "a"b gives ab.
        case Stato::VirgolettaInTesto:
            if (c == u'"') {
                m_campo.append(c);
                m_stato = Stato::TraVirgolette;
                continue;
            }
            m_stato = Stato::Campo;   // the closing quote; what follows it is kept as it is
            break;
        case Stato::InizioCampo:
            if (c == u'"') {
                // Set here because the field may stay empty: a text that ends after "" still
                // yields a record with one empty field.
                m_recordIniziato = true;
                m_stato = Stato::TraVirgolette;
                continue;
            }
            break;
        default:
            break;
        }
        if (c == m_separatore) {
            m_campi << m_campo;
            m_campo.clear();
            m_recordIniziato = true;
            m_stato = Stato::InizioCampo;
        } else if (c == u'\r' || c == u'\n') {
            // An empty line also closes a record, which then has one empty field; "a;" gives two
            // fields, the second empty.
            const bool cr = c == u'\r';
            if (!chiudiRecord(ricevi))
                return false;
            if (cr)
                m_stato = Stato::DopoCr;
        } else {
            m_campo.append(c);
            m_recordIniziato = true;
            m_stato = Stato::Campo;
        }
    }
    return true;
}

bool LetturaCsv::fine(const Ricevitore& ricevi)
{
    // After a final line break all three are clear, so no extra record is delivered.
    if (m_recordIniziato || !m_campo.isEmpty() || !m_campi.isEmpty())
        return chiudiRecord(ricevi);
    return true;
}

QList<QStringList> leggiCsv(QStringView testo, QChar separatore)
{
    QList<QStringList> out;
    LetturaCsv l(separatore);
    const auto ricevi = [&](const QStringList& campi) {
        out << campi;
        return true;
    };
    l.aggiungi(testo, ricevi);
    l.fine(ricevi);
    return out;
}

std::optional<double> numeroDaTesto(QStringView testo)
{
    const QStringView t = testo.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && t[i] == u'-') {
        negativo = true;
        ++i;
    }
    auto cifra = [&](qsizetype k) { return k < t.size() && t[k] >= u'0' && t[k] <= u'9'; };
    // Integer part: plain digits, or groups of three after a first group of one to three.
    QString cifre;
    qsizetype inizio = i;
    while (cifra(i))
        cifre.append(t[i++]);
    const qsizetype primoGruppo = i - inizio;
    if (primoGruppo == 0)
        return std::nullopt;
    bool raggruppato = false;
    while (i < t.size() && t[i] == u'.') {
        // Each point needs exactly three digits after it: "1.234" passes, "1.23" and "1.2345" do
        // not, nor does "1234.567", whose first group is too long.
        if (primoGruppo > 3 || !cifra(i + 1) || !cifra(i + 2) || !cifra(i + 3) || cifra(i + 4))
            return std::nullopt;
        cifre.append(t.mid(i + 1, 3));
        i += 4;
        raggruppato = true;
    }
    // A single zero is allowed, so "0,5" is a number, while "0.123" is refused like any other
    // leading zero.
    if (cifre.size() > 1 && cifre[0] == u'0')
        return std::nullopt;   // a code such as "00123"
    (void)raggruppato;
    QString decimali;
    if (i < t.size() && t[i] == u',') {
        ++i;
        while (cifra(i))
            decimali.append(t[i++]);
        if (decimali.isEmpty())
            return std::nullopt;
    }
    // Anything left over, as in "12 kg", makes the field a text. The limit counts decimals and
    // their trailing zeros too: "1.234,50" has six digits.
    if (i != t.size() || cifre.size() + decimali.size() > 15)
        return std::nullopt;
    // Only a number that a spreadsheet's number holds exactly (with fifteen digits it always
    // is): the same rule as the export library's.
    const QByteArray decimale = (negativo ? QByteArray("-") : QByteArray()) + cifre.toLatin1()
                                + (decimali.isEmpty() ? QByteArray() : '.' + decimali.toLatin1());
    return xls::numeroEsatto(std::string_view(decimale.constData(), size_t(decimale.size())));
}

std::optional<QDate> dataDaTesto(QStringView testo)
{
    const QStringView t = testo.trimmed();
    if (t.size() != 10 || t[2] != u'/' || t[5] != u'/')
        return std::nullopt;
    // Checked one by one because toInt would also accept a sign, as in "+1/03/2024".
    for (int k : {0, 1, 3, 4, 6, 7, 8, 9})
        if (t[k] < u'0' || t[k] > u'9')
            return std::nullopt;
    const QDate d(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.mid(0, 2).toInt());
    // Refuses days that the calendar lacks, such as "31/02/2024".
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace plivacon
