/*
 * Turns the cells handed over by the xls::TabellaFogli base into an xlsx workbook that appears at
 * its destination in one step. apri reserves a temporary file, opens the workbook on it and makes
 * the cell formats; the overrides then add sheets and write cells, and chiudi closes the workbook
 * and renames the file. Cell writers return nothing: the first library error is kept in m_ok and
 * m_errore, and chiudi turns it into a failure. m_libro is non-null just between a successful apri
 * and the close.
 */
#include "suite/halvorin/TabellaXlsx.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <xlsxwriter.h>

namespace halvorin {

TabellaXlsx::TabellaXlsx(const QString& file) : xls::TabellaFogli(RigheFoglioXlsx), m_file(file) {}

TabellaXlsx::~TabellaXlsx()
{
    if (m_libro) {
        // Never completed: the library still owns the workbook, which is written and thrown away.
        workbook_close(m_libro);
        m_libro = nullptr;
    }
    // Must come after the close above, which writes to the temporary path and would bring back a
    // file removed earlier. After a successful chiudi the name is empty and nothing is removed.
    elimina();
}

void TabellaXlsx::elimina()
{
    if (!m_temporaneo.isEmpty())
        QFile::remove(m_temporaneo);
    m_temporaneo.clear();
}

bool TabellaXlsx::apri()
{
    const QFileInfo destinazione(m_file);
    // The temporary file sits in the destination's folder so that the final rename stays within
    // one file system. For "/dati/lista.xlsx" the name is "/dati/.lista.xlsx." plus six characters
    // that Qt picks to make it unique.
    QTemporaryFile riserva(destinazione.absolutePath() + QStringLiteral("/.") + destinazione.fileName()
                           + QStringLiteral(".XXXXXX"));
    // The file has to outlive this local object, so from here on elimina is what removes it.
    riserva.setAutoRemove(false);
    if (!riserva.open()) {
        m_errore = riserva.errorString();
        return false;
    }
    // The name is final just after open, when the X's have been replaced.
    m_temporaneo = riserva.fileName();
    riserva.close();
    // The same encoded bytes serve the library here and the rename in chiudi, so both mean the
    // same path.
    m_nomeTemporaneo = QFile::encodeName(m_temporaneo);
    lxw_workbook_options opzioni{};
    // A row already flushed to disk cannot be changed, so cells must arrive with row numbers that
    // do not go back.
    opzioni.constant_memory = LXW_TRUE;
    opzioni.tmpdir = nullptr;
    opzioni.use_zip64 = LXW_TRUE;
    m_libro = workbook_new_opt(m_nomeTemporaneo.constData(), &opzioni);
    if (!m_libro) {
        m_errore = QStringLiteral("creazione del foglio non riuscita");
        elimina();
        return false;
    }
    // The formats belong to the workbook, which frees them when it closes; they must not be used
    // or freed after that.
    m_intestazione = workbook_add_format(m_libro);
    format_set_bold(m_intestazione);
    m_data = workbook_add_format(m_libro);
    format_set_num_format(m_data, "dd/mm/yyyy");
    m_dataOra = workbook_add_format(m_libro);
    format_set_num_format(m_dataOra, "dd/mm/yyyy hh:mm:ss");
    m_ora = workbook_add_format(m_libro);
    format_set_num_format(m_ora, "hh:mm:ss");
    return true;
}

// Keeps the first error, since later ones are often its consequences. Writing goes on after it,
// but chiudi will then discard the file.
void TabellaXlsx::controlla(int esito)
{
    if (esito != LXW_NO_ERROR && m_ok) {
        m_ok = false;
        m_errore = QString::fromUtf8(lxw_strerror(lxw_error(esito)));
    }
}

lxw_format* TabellaXlsx::formato(xls::Stile stile) const
{
    switch (stile) {
    case xls::Stile::Intestazione: return m_intestazione;
    case xls::Stile::Data: return m_data;
    case xls::Stile::DataOra: return m_dataOra;
    case xls::Stile::Ora: return m_ora;
    case xls::Stile::Generale: break;
    }
    // For the library a null format means the cell's default look.
    return nullptr;
}

void TabellaXlsx::apriFoglio(const QString& nome, const std::vector<int>& larghezze)
{
    if (!m_libro)
        return;
    m_foglio = workbook_add_worksheet(m_libro, nome.toUtf8().constData());
    // While m_foglio is null the cell writers do nothing, and the error recorded here makes chiudi
    // fail.
    if (!m_foglio) {
        controlla(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return;
    }
    for (size_t c = 0; c < larghezze.size(); ++c)
        controlla(worksheet_set_column(m_foglio, lxw_col_t(c), lxw_col_t(c), double(larghezze[c]), nullptr));
}

void TabellaXlsx::scriviNumero(int riga, int colonna, double valore, xls::Stile stile)
{
    if (m_foglio)
        controlla(worksheet_write_number(m_foglio, lxw_row_t(riga), lxw_col_t(colonna), valore, formato(stile)));
}

void TabellaXlsx::scriviTesto(int riga, int colonna, QStringView valore, xls::Stile stile)
{
    if (!m_foglio)
        return;
    // Characters that XML cannot carry (control characters other than tab and line breaks) are
    // left out; a cell holds at most 32,767 characters. The format writes a carriage return as
    // "_x000D_", so a text that holds such a sequence itself gets its "_" written as "_x005F_",
    // or readers would turn it into the character.
    const QStringView t = valore.left(xls::LunghezzaMassimaTesto);
    QString pulito;
    pulito.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        // Looks for the whole seven-character shape: underscore, x, four hex digits, underscore.
        // "_x0041_" becomes "_x005F_x0041_", which readers show as "_x0041_" again.
        if (ch == u'_' && i + 6 < t.size() && t[i + 1] == u'x' && t[i + 6] == u'_'
            && std::all_of(t.begin() + i + 2, t.begin() + i + 6, [](QChar h) { return isxdigit(h.unicode()) && h.unicode() < 0x80; }))
            pulito.append(QStringLiteral("_x005F_"));
        else if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r')
            pulito.append(ch);
    }
    m_utf8 = pulito.toUtf8();
    controlla(worksheet_write_string(m_foglio, lxw_row_t(riga), lxw_col_t(colonna), m_utf8.constData(), formato(stile)));
}

void TabellaXlsx::scriviBooleano(int riga, int colonna, bool valore)
{
    if (m_foglio)
        controlla(worksheet_write_boolean(m_foglio, lxw_row_t(riga), lxw_col_t(colonna), valore ? 1 : 0, nullptr));
}

bool TabellaXlsx::chiudi()
{
    // A message left by apri is kept. A second call after a successful one also ends here, as
    // m_libro is null by then.
    if (!m_libro) {
        if (m_errore.isEmpty())
            m_errore = QStringLiteral("file non aperto");
        return false;
    }
    assicuraFoglio();
    const lxw_error esito = workbook_close(m_libro);
    // The library frees the workbook even when closing fails, so the pointer is dropped at once;
    // otherwise the destructor would close it again.
    m_libro = nullptr;
    controlla(esito);
    // An error from an earlier cell counts as much as one from the close: a file with missing
    // cells does not reach the destination.
    if (!m_ok) {
        elimina();
        return false;
    }
    std::error_code errore;
    // Replaces an existing destination in one step, so the previous file stays intact until the
    // new one is complete. The error_code form reports a failure without throwing.
    std::filesystem::rename(std::filesystem::path(m_nomeTemporaneo.toStdString()),
                            std::filesystem::path(QFile::encodeName(m_file).toStdString()), errore);
    if (errore) {
        m_errore = QString::fromStdString(errore.message());
        elimina();
        return false;
    }
    // The temporary name no longer exists, so the destructor must have nothing to remove.
    m_temporaneo.clear();
    // The temporary file was private to its owner; the export is an ordinary file.
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther);
    return true;
}

} // namespace halvorin
