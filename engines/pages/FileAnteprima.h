#pragma once
// The preview file of a report: its pages stored one after the other as they are laid out
// (text runs, lines and rectangles; free drawings are not stored), read back whole by the
// preview window. The file appears whole at chiudi() or not at all.

#include "engines/pages/DestinazionePagine.h"

#include <QDataStream>
#include <optional>

namespace pagine {

class FileAnteprima : public DestinazionePagine {
public:
    FileAnteprima(QString percorso, QString titolo);
    ~FileAnteprima() override;
    bool aggiungi(const Pagina& pagina) override;
    bool chiudi() override;

    // The pages of a preview file; nothing when the file is missing or not a preview file.
    static std::optional<Documento> leggi(const QString& percorso);

private:
    bool apri();
    QString m_percorso;
    QString m_titolo;
    std::unique_ptr<QSaveFile> m_file;
    QDataStream m_flusso;
    bool m_fallito = false;
};

} // namespace pagine
