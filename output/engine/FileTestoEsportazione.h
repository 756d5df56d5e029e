#pragma once
// The text file of an export (text and CSV kinds): written to a temporary file beside the
// destination and put in its place only when every line was written, so a failure never leaves
// a half-written file under the destination's name.

#include "output/model/ColonnaEsportazione.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QSaveFile;

namespace lp {

class FileTestoEsportazione {
public:
    // Raises lp::Error when the temporary file cannot be created.
    explicit FileTestoEsportazione(const QString& percorso);
    ~FileTestoEsportazione();   // discards what was written unless completed
    FileTestoEsportazione(const FileTestoEsportazione&) = delete;
    FileTestoEsportazione& operator=(const FileTestoEsportazione&) = delete;

    void scrivi(const QByteArray& riga);
    // Where a line is appended in place of scrivi; rigaAggiunta() after each line.
    QByteArray& memoria() { return m_memoria; }
    void rigaAggiunta();
    // Writes what is held and renames the file; raises lp::Error on failure (full disk).
    void completa();

private:
    void svuota();
    QString m_percorso;
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_memoria;
};

// The text writer: the header line unless suppressed, then one line per row given by prossima
// (false after the last), with dopoRiga told each row's 1-based number.
void ScriviTestoEsportazione(const QString& percorso, const std::vector<ColonnaEsportazione>& colonne,
                             bool senzaIntestazioni, const ImpostazioniEsportazioneTesto& impostazioni,
                             const std::function<bool(std::vector<ValoreEsportazione>&)>& prossima,
                             const std::function<void(qint64)>& dopoRiga = {});

} // namespace lp
