/*
 * Implements the sheet table's storage on a workbook of the newer format, written through a
 * QSaveFile. apri opens the file and then creates the workbook on it; chiudi ends the workbook
 * first and commits the file only if that succeeded. The sheet and cell overrides hand their
 * values to the workbook and do nothing while there is none.
 */
#include "suite/halvorin/TabellaXlsx.h"

#include "platform/SaveFile.h"

#include <QSaveFile>

namespace halvorin {

struct TabellaXlsx::File {
    explicit File(const QString& nome) : file(nome) {}
    QSaveFile file;
};

TabellaXlsx::TabellaXlsx(const QString& file)
    : xls::TabellaFogli(xls::RigheFoglioXlsx, xls::ColonneFoglioXlsx), m_file(std::make_unique<File>(file))
{
}

// The workbook goes before the file, whose temporary file it writes into.
TabellaXlsx::~TabellaXlsx() { m_libro.reset(); }

bool TabellaXlsx::apri()
{
    if (!lp::openForWriting(m_file->file, &m_errore))
        return false;
    m_libro = std::make_unique<xls::LibroXlsx>(m_file->file);
    return true;
}

bool TabellaXlsx::chiudi()
{
    // The workbook exists only after a successful apri, so a failed opening also ends here, before
    // the commit.
    if (!m_libro) {
        m_errore = QStringLiteral("file non aperto");
        return false;
    }
    assicuraFoglio();
    if (!m_libro->chiudi()) {
        // A write the system refused says why; otherwise the workbook refused a cell.
        m_errore = m_libro->erroreSistema() != 0 ? lp::writeFailureReason(m_file->file, m_libro->erroreSistema())
                                                 : QStringLiteral("scrittura del foglio non riuscita");
        // After cancelWriting the commit returns false instead of replacing the destination, so a
        // file already there keeps its content.
        m_file->file.cancelWriting();
        m_file->file.commit();   // discards the temporary file
        return false;
    }
    return lp::commitWhole(m_file->file, &m_errore);
}

void TabellaXlsx::apriFoglio(const QString& nome, const std::vector<int>& larghezze)
{
    if (m_libro)
        m_libro->nuovoFoglio(nome, larghezze);
}

void TabellaXlsx::scriviNumero(int riga, int colonna, double valore, xls::Stile stile)
{
    if (m_libro)
        m_libro->numero(riga, colonna, valore, stile);
}

void TabellaXlsx::scriviTesto(int riga, int colonna, QStringView valore, xls::Stile stile)
{
    if (m_libro)
        m_libro->testo(riga, colonna, valore, stile);
}

void TabellaXlsx::scriviBooleano(int riga, int colonna, bool valore)
{
    if (m_libro)
        m_libro->booleano(riga, colonna, valore);
}

} // namespace halvorin
