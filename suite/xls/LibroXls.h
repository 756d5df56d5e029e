#pragma once
// A workbook of the older spreadsheet format (BIFF8 records in a compound file), written as it
// goes: the cells of each sheet go to a temporary file at once, only the table of shared texts
// stays in memory, up to a number of distinct texts (further new texts are written in their
// cells' own records, so memory stays bounded); salva() assembles the file. Sheets are written one after the other, and the
// cells of a sheet in any order. Rows run from 0 to 65,535, columns from 0 to 255.

#include <QHash>
#include <QString>
#include <QStringView>
#include <QTemporaryFile>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace xls {

inline constexpr int RigheFoglio = 65536;
inline constexpr int ColonneFoglio = 256;
inline constexpr int LunghezzaMassimaTesto = 32767;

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
    void booleano(int riga, int colonna, bool valore);

    // Ends the last sheet and writes the whole file to out. False when anything failed on the way.
    bool salva(QIODevice& out);
    bool ok() const { return m_ok; }
    // The system's error number (errno) of the first write that failed; 0 when none did (a cell
    // refused, for one).
    int erroreSistema() const { return m_erroreSistema; }
    // Distinct texts kept in the shared table (262,144 unless changed).
    void impostaMassimoTestiCondivisi(qsizetype massimo) { m_massimoTestiCondivisi = massimo; }
    int fogli() const { return int(m_fogli.size()); }

private:
    struct Foglio {
        QString nome;
        std::uint64_t inizio = 0;   // offset in the sheets' temporary file
    };
    std::uint16_t indiceStile(Stile stile) const;
    bool cella(int riga, int colonna);
    void scrivi(const QByteArray& record);
    void svuota();
    void scritturaFallita();
    void chiudiFoglio();
    QByteArray globali(std::uint64_t baseFogli) const;
    // The text's place in the shared table; nothing when it goes in its cell's own record.
    std::optional<std::uint32_t> indiceTesto(QStringView valore);

    std::unique_ptr<QTemporaryFile> m_celle;
    QByteArray m_buffer;
    std::uint64_t m_scritti = 0;         // bytes of the sheets' stream so far
    std::vector<Foglio> m_fogli;
    bool m_foglioAperto = false;
    std::uint64_t m_posizioneDimensioni = 0;
    int m_ultimaRiga = -1;
    int m_ultimaColonna = -1;
    QHash<QString, std::uint32_t> m_indiceTesti;
    std::vector<QString> m_testi;
    std::uint32_t m_usiTesti = 0;
    qsizetype m_massimoTestiCondivisi = 1 << 18;
    bool m_ok = true;
    int m_erroreSistema = 0;
};

} // namespace xls
