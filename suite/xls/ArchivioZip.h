#pragma once
// A zip archive written as it goes into a seekable device: entries one after the other, each
// deflated as its bytes arrive, its checksum and sizes written back into its header when it ends,
// so that nothing but the deflate window is held in memory. An entry or an archive that passes
// 4 GiB gets the ZIP64 records.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

namespace xls {

class ArchivioZip {
public:
    explicit ArchivioZip(QIODevice& out);
    ~ArchivioZip();
    ArchivioZip(const ArchivioZip&) = delete;
    ArchivioZip& operator=(const ArchivioZip&) = delete;

    // Starts an entry (ending the one before) under that name, "/" between folders.
    void apriVoce(const QByteArray& nome);
    void scrivi(QByteArrayView dati);
    void chiudiVoce();
    // Ends the last entry and writes the central directory. False when any write failed.
    bool chiudi();
    bool ok() const { return m_ok; }
    // The system's error number (errno) of the first write that failed; 0 when none did.
    int erroreSistema() const { return m_erroreSistema; }

private:
    struct Voce {
        QByteArray nome;
        std::uint64_t inizio = 0;      // offset of the local header
        std::uint64_t compresso = 0;
        std::uint64_t originale = 0;
        std::uint32_t crc = 0;
    };
    void emetti(const QByteArray& byte);
    void comprimi(const char* dati, std::uint64_t dimensione, bool fine);
    void scritturaFallita();

    struct Compressore;
    QIODevice& m_out;
    std::unique_ptr<Compressore> m_compressore;
    std::vector<Voce> m_voci;
    bool m_voceAperta = false;
    std::uint64_t m_posizione = 0;
    std::uint16_t m_ora = 0;
    std::uint16_t m_data = 0;
    bool m_ok = true;
    int m_erroreSistema = 0;
};

} // namespace xls
