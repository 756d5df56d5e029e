#pragma once
// A workbook of the older spreadsheet format (BIFF8 records in a compound file), written as it
// goes: each cell's record is put straight into the sheets' buffer, which goes to a temporary
// file a block at a time; only the table of shared texts stays in memory, up to a number of
// distinct texts (further new texts are written in their cells' own records, so memory stays
// bounded); salva() assembles the file. Sheets are written one after the other, and the cells of
// a sheet in any order. Rows run from 0 to 65,535, columns from 0 to 255.

#include "suite/xls/RecordBiff.h"
#include "suite/xls/TestiCondivisi.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QTemporaryFile>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

namespace xls {

inline constexpr int RigheFoglio = 65536;
inline constexpr int ColonneFoglio = 256;
inline constexpr int LunghezzaMassimaTesto = 32767;

// In the order of the workbook's cell formats.
enum class Stile { Generale, Intestazione, Data, DataOra, Ora };

class LibroXls {
public:
    LibroXls();
    ~LibroXls();
    LibroXls(const LibroXls&) = delete;
    LibroXls& operator=(const LibroXls&) = delete;

    // Starts a sheet (ending the one before). The name is cut to 31 characters and freed of
    // the characters a sheet name cannot hold; larghezze are the column widths in characters.
    void nuovoFoglio(const QString& nome, const std::vector<int>& larghezze = {});

    // Cells of the current sheet; a cell outside the sheet is refused (ok() becomes false).
    void numero(int riga, int colonna, double valore, Stile stile = Stile::Generale);
    // Longer texts are cut to 32,767 characters, the most a cell holds.
    void testo(int riga, int colonna, QStringView valore, Stile stile = Stile::Generale);
    // The same of a text in the program's code page (Windows-1252 bytes), without making a
    // QString of it: the same cell as testo() of the text those bytes read as.
    void testoWin1252(int riga, int colonna, const char* valore, qsizetype lunghezza, Stile stile = Stile::Generale);
    void booleano(int riga, int colonna, bool valore);

    // Ends the last sheet and writes the whole file to out. False when anything failed on the
    // way. continua, when given, is asked every few megabytes written: when it answers false
    // the file is left unfinished (false, and interrotto() true).
    bool salva(QIODevice& out, const std::function<bool()>& continua = {});
    bool ok() const { return m_ok; }
    bool interrotto() const { return m_interrotto; }
    // The system's error number (errno) of the first write that failed; 0 when none did (a cell
    // refused, for one).
    int erroreSistema() const { return m_erroreSistema; }
    // Distinct texts kept in the shared table (262,144 unless changed).
    void impostaMassimoTestiCondivisi(qsizetype massimo) { m_testi.impostaMassimo(massimo); }
    int fogli() const { return int(m_fogli.size()); }

private:
    struct Foglio {
        QString nome;
        std::uint64_t inizio = 0;   // offset in the sheets' temporary file
    };
    // Cell formats after the fifteen style formats, in the order of Stile.
    static constexpr std::uint16_t XfGenerale = 15;
    static std::uint16_t indiceStile(Stile stile) { return std::uint16_t(XfGenerale + int(stile)); }
    static constexpr int BloccoScrittura = 1 << 16;
    // A block and the largest record after it.
    static constexpr qsizetype CapacitaBuffer = BloccoScrittura + 4 + MassimoDatiRecord;
    // True when the cell is in the current sheet, whose extent it extends; otherwise the cell is
    // refused (ok() becomes false).
    bool cella(int riga, int colonna)
    {
        if (!m_foglioAperto || unsigned(riga) >= unsigned(RigheFoglio) || unsigned(colonna) >= unsigned(ColonneFoglio)) {
            m_ok = false;
            return false;
        }
        if (riga > m_ultimaRiga)
            m_ultimaRiga = riga;
        if (colonna > m_ultimaColonna)
            m_ultimaColonna = colonna;
        return true;
    }
    // Room for a record of n bytes at the end of the buffer; fineRecord() after it is written.
    char* posto(qsizetype n)
    {
        char* p = m_buffer.get() + m_usati;
        m_usati += n;
        m_scritti += std::uint64_t(n);
        return p;
    }
    void fineRecord()
    {
        if (m_usati >= BloccoScrittura)
            svuota();
    }
    void scrivi(const QByteArray& record);
    // A text's cell, its characters as the format stores them.
    void testoInForma(int riga, int colonna, const char* forma, qsizetype byte, bool compresso, Stile stile);
    void svuota();
    void scritturaFallita();
    void chiudiFoglio();
    // The workbook's globals that come before the shared texts; the sheets' offsets are left 0,
    // posizioni says where they go.
    QByteArray globaliIniziali(std::vector<qsizetype>& posizioni) const;

    std::unique_ptr<QTemporaryFile> m_celle;
    std::unique_ptr<char[]> m_buffer;    // a block of the sheets' stream and room for one record
    qsizetype m_usati = 0;
    std::uint64_t m_scritti = 0;         // bytes of the sheets' stream so far
    std::vector<Foglio> m_fogli;
    bool m_foglioAperto = false;
    std::uint64_t m_posizioneDimensioni = 0;
    int m_ultimaRiga = -1;
    int m_ultimaColonna = -1;
    TestiCondivisi m_testi;
    QByteArray m_forma;                  // the stored form of the text being written
    bool m_ok = true;
    bool m_interrotto = false;
    int m_erroreSistema = 0;
};

} // namespace xls
