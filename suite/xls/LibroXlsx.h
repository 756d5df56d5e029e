#pragma once
// A workbook of the newer spreadsheet format (the XML parts of a workbook in a zip archive),
// written as it goes into a seekable device: each sheet's rows are deflated into the archive as
// they come, so memory stays flat whatever the number of rows. Sheets are written one after the
// other, the cells of a sheet row after row and, in a row, column after column. Numbers are
// written with the digits that read back as the same double; texts inline, in UTF-8. Rows run
// from 0 to 1,048,575, columns from 0 to 16,383. A sheet has no dimension record (it would come
// before the rows): readers take the extent from the rows themselves.

#include "suite/xls/LibroXls.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

class QIODevice;

namespace xls {

inline constexpr int RigheFoglioXlsx = 1048576;
inline constexpr int ColonneFoglioXlsx = 16384;

class ArchivioZip;

class LibroXlsx {
public:
    explicit LibroXlsx(QIODevice& out);
    ~LibroXlsx();
    LibroXlsx(const LibroXlsx&) = delete;
    LibroXlsx& operator=(const LibroXlsx&) = delete;

    // Starts a sheet (ending the one before); name and widths as for LibroXls.
    void nuovoFoglio(const QString& nome, const std::vector<int>& larghezze = {});

    // Cells of the current sheet. A cell outside the sheet, before a cell already written, or a
    // number that is not finite is refused (ok() becomes false).
    void numero(int riga, int colonna, double valore, Stile stile = Stile::Generale);
    // Longer texts are cut to 32,767 characters, the most a cell holds; characters XML cannot
    // carry (control characters other than tab and line breaks) are left out.
    void testo(int riga, int colonna, QStringView valore, Stile stile = Stile::Generale);
    void booleano(int riga, int colonna, bool valore);

    // Ends the last sheet and writes the workbook's other parts. False when anything failed.
    bool chiudi();
    bool ok() const { return m_ok; }
    // The system's error number (errno) of the first write that failed; 0 when none did (a cell
    // refused, for one).
    int erroreSistema() const;

private:
    bool cella(int riga, int colonna, Stile stile, const char* tipo);
    void chiudiFoglio();
    void svuota();
    QByteArray parteLibro() const;
    QByteArray relazioniLibro() const;
    QByteArray tipiContenuto() const;

    std::unique_ptr<ArchivioZip> m_zip;
    QStringList m_fogli;
    bool m_foglioAperto = false;
    bool m_rigaAperta = false;
    int m_riga = -1;
    int m_colonna = -1;
    QByteArray m_buffer;
    QByteArray m_utf8;
    bool m_ok = true;
};

} // namespace xls
