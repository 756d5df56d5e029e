/*
 * Collects the export's lines in memory and passes them in large blocks to a QSaveFile, which
 * takes the destination's name only at completa(). Lines arrive through scrivi or are composed
 * directly in memoria() and followed by rigaAggiunta(); both apply the same threshold. An
 * exception before completion destroys the object and discards the temporary file.
 */
#include "output/engine/FileTestoEsportazione.h"

#include "output/model/CompositoreRigheEsportazione.h"
#include "output/model/RigheTestoEsportazione.h"
#include "platform/Error.h"
#include "platform/SaveFile.h"

#include <QSaveFile>

namespace lp {

namespace {
constexpr qsizetype Blocco = 1 << 16;
}

FileTestoEsportazione::FileTestoEsportazione(const QString& percorso)
    : m_percorso(percorso), m_file(std::make_unique<QSaveFile>(percorso))
{
    QString perche;
    if (!openForWriting(*m_file, &perche))
        throw Error(QStringLiteral("Impossibile creare il file %1\r\r%2").arg(percorso, perche));
    // Writing starts once 65536 bytes are held, so the last line may run past that; the extra 4096
    // bytes let it do so without moving the buffer.
    m_memoria.reserve(Blocco + 4096);
}

FileTestoEsportazione::~FileTestoEsportazione()
{
    if (m_file && m_file->isOpen())
        m_file->cancelWriting();
}

void FileTestoEsportazione::svuota()
{
    if (m_memoria.isEmpty())
        return;
    QString perche;
    if (!writeWhole(*m_file, m_memoria, &perche))
        throw Error(QStringLiteral("Impossibile scrivere il file %1\r\r%2").arg(m_percorso, perche));
    m_memoria.resize(0);   // its room kept for the next lines
}

void FileTestoEsportazione::scrivi(const QByteArray& riga)
{
    m_memoria += riga;
    if (m_memoria.size() >= Blocco)
        svuota();
}

void FileTestoEsportazione::rigaAggiunta()
{
    if (m_memoria.size() >= Blocco)
        svuota();
}

void FileTestoEsportazione::completa()
{
    // Whatever is still under the threshold goes out here. With 700 lines of 100 bytes, the first
    // 656 (65600 bytes) are written as a block and the other 44 wait for this call.
    svuota();
    QString perche;
    if (!commitWhole(*m_file, &perche))
        throw Error(QStringLiteral("Impossibile scrivere il file %1\r\r%2").arg(m_percorso, perche));
}

void ScriviTestoEsportazione(const QString& percorso, const std::vector<ColonnaEsportazione>& colonne,
                             bool senzaIntestazioni, const ImpostazioniEsportazioneTesto& impostazioni,
                             const std::function<bool(std::vector<ValoreEsportazione>&)>& prossima,
                             const std::function<void(qint64)>& dopoRiga)
{
    FileTestoEsportazione file(percorso);
    if (!senzaIntestazioni)
        file.scrivi(RigaIntestazioneEsportazione(colonne, impostazioni));
    const CompositoreRigheEsportazione righe(colonne, impostazioni);
    std::vector<ValoreEsportazione> valori;
    qint64 n = 0;
    // The same vector serves every row. With no rows the file is still completed, holding just the
    // header or nothing.
    while (prossima(valori)) {
        ++n;
        // Called before the row is composed; an exception from it abandons the export and leaves
        // the destination untouched.
        if (dopoRiga)
            dopoRiga(n);
        righe.aggiungi(file.memoria(), valori);
        file.rigaAggiunta();
    }
    file.completa();
}

} // namespace lp
