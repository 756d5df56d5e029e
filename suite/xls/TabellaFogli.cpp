/*
 * Lays out a table row by row over as many sheets as it needs, and saves it as a workbook. The
 * caller sets the header, calls riga() before the cells of each row, then gives the cells by
 * column; they land on the shared current row m_riga. Each value is turned into a number, a styled
 * date or a text, and handed to the writing functions, which TabellaXls passes on to its workbook.
 * The file must be opened with apri() before chiudi() saves it.
 */
#include "suite/xls/TabellaFogli.h"

#include "platform/CodePage.h"
#include "platform/Conversions.h"
#include "platform/SaveFile.h"
#include "suite/xls/NumeroFoglio.h"

#include <QSaveFile>
#include <cmath>

namespace xls {

// Days counted from 30 December 1899, so 1 March 1900 is 61. Earlier dates give -1, which callers
// take as "write it as text": the format counts a 29 February 1900 that never existed, and numbers
// before it would show the wrong day.
double numeroSeriale(qint64 giornoGiuliano)
{
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    static const qint64 primo = QDate(1900, 3, 1).toJulianDay();
    if (giornoGiuliano < primo)
        return -1;
    return double(giornoGiuliano - base);
}

double numeroSeriale(const QDate& data) { return data.isValid() ? numeroSeriale(data.toJulianDay()) : -1; }

TabellaFogli::TabellaFogli(int righeFoglio, int colonneFoglio)
    : m_righeFoglio(righeFoglio), m_colonneFoglio(colonneFoglio)
{
}
TabellaFogli::~TabellaFogli() = default;

// Only kept here: nuovoFoglio() writes them, so a header set after a sheet was started appears
// from the next sheet on.
void TabellaFogli::intestazione(const QStringList& nomi, const std::vector<int>& larghezze)
{
    m_intestazione = nomi;
    m_larghezze = larghezze;
}

void TabellaFogli::nuovoFoglio()
{
    ++m_fogli;
    apriFoglio(QStringLiteral("Foglio") + QString::number(m_fogli), m_larghezze);
    m_riga = 0;
    if (!m_intestazione.isEmpty()) {
        for (int c = 0; c < m_intestazione.size(); ++c)
            scriviTesto(0, c, m_intestazione[c], Stile::Intestazione);
        m_riga = 1;
    }
}

void TabellaFogli::assicuraFoglio()
{
    if (m_fogli == 0)
        nuovoFoglio();
}

// Moves to the row that the next cells go to. With a limit of 1,000 rows the last index is 999,
// and the call after it starts a new sheet, where nuovoFoglio() has already set m_riga to 1, or to
// 0 without a header.
void TabellaFogli::riga()
{
    // A new sheet starts on the row after its header.
    if (m_fogli == 0 || m_riga + 1 >= m_righeFoglio)
        nuovoFoglio();
    else
        ++m_riga;
}

void TabellaFogli::numero(int colonna, double valore)
{
    if (std::isfinite(valore))
        scriviNumero(m_riga, colonna, valore, Stile::Generale);
    else
        scriviTesto(m_riga, colonna, lp::floatToStr(valore), Stile::Generale);
}

void TabellaFogli::decimale(int colonna, qint64 intero, int decimali)
{
    if (const auto n = numeroEsatto(intero, decimali))
        scriviNumero(m_riga, colonna, *n, Stile::Generale);
    else
        scriviTesto(m_riga, colonna, testoDecimale(intero, decimali), Stile::Generale);
}

void TabellaFogli::testo(int colonna, QStringView valore)
{
    if (!valore.isEmpty())
        scriviTesto(m_riga, colonna, valore, Stile::Generale);
}

void TabellaFogli::testoWin1252(int colonna, const char* valore, qsizetype lunghezza)
{
    if (lunghezza > 0)
        scriviTestoWin1252(m_riga, colonna, valore, lunghezza, Stile::Generale);
}

// The general way, through a converted string; TabellaXls has its own version that hands over the
// bytes as they are.
void TabellaFogli::scriviTestoWin1252(int riga, int colonna, const char* valore, qsizetype lunghezza, Stile stile)
{
    scriviTesto(riga, colonna, lp::fromWin1252(valore, lunghezza), stile);
}

void TabellaFogli::data(int colonna, const QDate& valore)
{
    if (valore.isValid())
        data(colonna, valore.toJulianDay());
}

void TabellaFogli::data(int colonna, qint64 giornoGiuliano)
{
    const double n = numeroSeriale(giornoGiuliano);
    if (n >= 0)
        scriviNumero(m_riga, colonna, n, Stile::Data);
    else
        scriviTesto(m_riga, colonna, QDate::fromJulianDay(giornoGiuliano).toString(QStringLiteral("dd/MM/yyyy")),
                    Stile::Generale);
}

// A local time that the machine's time zone skips is not a valid QDateTime, but its date and
// time are kept all the same.
void TabellaFogli::dataOra(int colonna, const QDateTime& valore)
{
    const QDate giorno = valore.date();
    // An invalid date and time is still written when its day has a serial number; with an older
    // day it leaves the cell empty.
    if (giorno.isValid() && (numeroSeriale(giorno) >= 0 || valore.isValid()))
        dataOra(colonna, giorno.toJulianDay(), valore.time().msecsSinceStartOfDay());
}

void TabellaFogli::dataOra(int colonna, qint64 giornoGiuliano, int millisecondi)
{
    const double n = numeroSeriale(giornoGiuliano);
    // The time is the fraction of the day: 18:00 on 1 March 1900 is 61 + 64,800,000 / 86,400,000 =
    // 61.75. The text form for older days drops the milliseconds.
    if (n >= 0)
        scriviNumero(m_riga, colonna, n + millisecondi / 86400000.0, Stile::DataOra);
    else
        scriviTesto(m_riga, colonna,
                    QDate::fromJulianDay(giornoGiuliano).toString(QStringLiteral("dd/MM/yyyy")) + u' '
                        + QTime::fromMSecsSinceStartOfDay(millisecondi).toString(QStringLiteral("hh:mm:ss")),
                    Stile::Generale);
}

void TabellaFogli::ora(int colonna, const QTime& valore)
{
    if (valore.isValid())
        ora(colonna, valore.msecsSinceStartOfDay());
}

void TabellaFogli::ora(int colonna, int millisecondi) { scriviNumero(m_riga, colonna, millisecondi / 86400000.0, Stile::Ora); }

void TabellaFogli::booleano(int colonna, bool valore) { scriviBooleano(m_riga, colonna, valore); }

struct TabellaXls::File {
    explicit File(const QString& nome) : file(nome) {}
    QSaveFile file;
};

TabellaXls::TabellaXls(const QString& file) : TabellaFogli(RigheFoglio, ColonneFoglio), m_file(std::make_unique<File>(file)) {}
// Defined here, where File is complete, because destroying the owned File needs its full type.
TabellaXls::~TabellaXls() = default;

bool TabellaXls::apri() { return lp::openForWriting(m_file->file, &m_errore); }

bool TabellaXls::chiudi()
{
    if (!m_file->file.isOpen()) {
        m_errore = QStringLiteral("file non aperto");
        return false;
    }
    // A table without rows still gets one sheet, with the header if there is one.
    assicuraFoglio();
    const auto continua = [this] { return m_avanzamento->ancora(); };
    // Without a progress object an empty function is passed, so the lambda, which dereferences
    // m_avanzamento, is never called on a null pointer.
    if (!m_libro.salva(m_file->file, m_avanzamento ? std::function<bool()>(continua) : std::function<bool()>())) {
        // A write the system refused says why; otherwise the caller stopped it, or the workbook
        // refused a cell.
        if (m_libro.interrotto())
            m_errore = QStringLiteral("esportazione interrotta");
        else
            m_errore = m_libro.erroreSistema() != 0 ? lp::writeFailureReason(m_file->file, m_libro.erroreSistema())
                                                     : QStringLiteral("scrittura del foglio non riuscita");
        // The cancel must come before the commit, which would otherwise put the partial workbook
        // in place of the existing file.
        m_file->file.cancelWriting();
        m_file->file.commit();   // discards the temporary file
        return false;
    }
    if (!lp::commitWhole(m_file->file, &m_errore))
        return false;
    return true;
}

void TabellaXls::apriFoglio(const QString& nome, const std::vector<int>& larghezze) { m_libro.nuovoFoglio(nome, larghezze); }
void TabellaXls::scriviNumero(int riga, int colonna, double valore, Stile stile) { m_libro.numero(riga, colonna, valore, stile); }
void TabellaXls::scriviTesto(int riga, int colonna, QStringView valore, Stile stile) { m_libro.testo(riga, colonna, valore, stile); }
void TabellaXls::scriviTestoWin1252(int riga, int colonna, const char* valore, qsizetype lunghezza, Stile stile)
{
    m_libro.testoWin1252(riga, colonna, valore, lunghezza, stile);
}
void TabellaXls::scriviBooleano(int riga, int colonna, bool valore) { m_libro.booleano(riga, colonna, valore); }

} // namespace xls
