#include "suite/xls/TabellaFogli.h"

#include "platform/Conversions.h"
#include "platform/SaveFile.h"
#include "suite/xls/NumeroFoglio.h"

#include <QSaveFile>
#include <cmath>

namespace xls {

double numeroSeriale(const QDate& data)
{
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    if (!data.isValid() || data < QDate(1900, 3, 1))
        return -1;
    return double(data.toJulianDay() - base);
}

TabellaFogli::TabellaFogli(int righeFoglio, int colonneFoglio)
    : m_righeFoglio(righeFoglio), m_colonneFoglio(colonneFoglio)
{
}
TabellaFogli::~TabellaFogli() = default;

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

void TabellaFogli::data(int colonna, const QDate& valore)
{
    const double n = numeroSeriale(valore);
    if (n >= 0)
        scriviNumero(m_riga, colonna, n, Stile::Data);
    else if (valore.isValid())
        scriviTesto(m_riga, colonna, valore.toString(QStringLiteral("dd/MM/yyyy")), Stile::Generale);
}

void TabellaFogli::dataOra(int colonna, const QDateTime& valore)
{
    const double n = numeroSeriale(valore.date());
    if (n >= 0)
        scriviNumero(m_riga, colonna, n + valore.time().msecsSinceStartOfDay() / 86400000.0, Stile::DataOra);
    else if (valore.isValid())
        scriviTesto(m_riga, colonna, valore.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), Stile::Generale);
}

void TabellaFogli::ora(int colonna, const QTime& valore)
{
    if (valore.isValid())
        scriviNumero(m_riga, colonna, valore.msecsSinceStartOfDay() / 86400000.0, Stile::Ora);
}

void TabellaFogli::booleano(int colonna, bool valore) { scriviBooleano(m_riga, colonna, valore); }

struct TabellaXls::File {
    explicit File(const QString& nome) : file(nome) {}
    QSaveFile file;
};

TabellaXls::TabellaXls(const QString& file) : TabellaFogli(RigheFoglio, ColonneFoglio), m_file(std::make_unique<File>(file)) {}
TabellaXls::~TabellaXls() = default;

bool TabellaXls::apri() { return lp::openForWriting(m_file->file, &m_errore); }

bool TabellaXls::chiudi()
{
    if (!m_file->file.isOpen()) {
        m_errore = QStringLiteral("file non aperto");
        return false;
    }
    assicuraFoglio();
    if (!m_libro.salva(m_file->file)) {
        // A write the system refused says why; otherwise the workbook refused a cell.
        m_errore = m_libro.erroreSistema() != 0 ? lp::writeFailureReason(m_file->file, m_libro.erroreSistema())
                                                 : QStringLiteral("scrittura del foglio non riuscita");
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
void TabellaXls::scriviBooleano(int riga, int colonna, bool valore) { m_libro.booleano(riga, colonna, valore); }

} // namespace xls
