#pragma once
// The folders of one export test: a temporary folder made the current one, the company ALFA's
// "Directory di lavoro", with its "out/" as ALFA's "Directory tabelle temporanee", both written in
// a settings file of its own ("plemora.ini" in the folder) that PLEMORA_INI names. The current
// folder and PLEMORA_INI come back when it goes.

#include "tests/support/SettingsFileScope.h"

#include <QString>
#include <QTemporaryDir>
#include <map>

namespace exportuitest {

class CartellaEsportazione {
public:
    CartellaEsportazione();
    ~CartellaEsportazione();
    CartellaEsportazione(const CartellaEsportazione&) = delete;
    CartellaEsportazione& operator=(const CartellaEsportazione&) = delete;

    // The folders made and the settings file written.
    bool pronta() const { return m_pronta; }
    // The folder, without a final "/".
    QString base() const { return m_cartella.path(); }
    // "out/" in the folder, with its final "/".
    const QString& uscita() const { return m_uscita; }
    const QString& impostazioni() const { return m_impostazioni; }

    // Writes the settings file anew: the two folders and these further keys of ALFA.
    bool imposta(const std::map<QString, QString>& chiavi = {});

private:
    QTemporaryDir m_cartella;
    QString m_uscita, m_impostazioni, m_precedente;
    lptest::SettingsFileScope m_file;
    bool m_pronta = false;
};

} // namespace exportuitest
