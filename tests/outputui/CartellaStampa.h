#pragma once
// The folders of one print test, in a temporary folder: the company ALFA's "Directory di lavoro"
// ("lavoro/") and "Directory bin" ("bin/", with its "Report" folder and, when a template is given,
// "report/" holding a copy of it), written in a settings file of its own ("plemora.ini") that
// PLEMORA_INI names, and "stampa.pdf", the PDF a test prints to. When it goes, every print preview
// still shown is closed and the current folder and PLEMORA_INI come back; with LP_KEEP set the
// folder stays.

#include "tests/query/SessioneQuery.h"
#include "tests/support/SettingsFileScope.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <map>

class QWidget;

namespace lp {
class TTitStForm;
}

namespace outputuitest {

class CartellaStampa {
public:
    // modelloTesto: a print engine template copied into "bin/report/" (none when empty).
    explicit CartellaStampa(const QString& modelloTesto = {});
    ~CartellaStampa();
    CartellaStampa(const CartellaStampa&) = delete;
    CartellaStampa& operator=(const CartellaStampa&) = delete;

    // The folders made, the template copied and the settings file written.
    bool pronta() const { return m_pronta; }
    // The folder, without a final "/".
    QString base() const { return m_cartella.path(); }
    // "lavoro/" and "bin/" in the folder, with their final "/".
    const QString& lavoro() const { return m_lavoro; }
    const QString& bin() const { return m_bin; }
    const QString& impostazioni() const { return m_impostazioni; }
    const QString& pdf() const { return m_pdf; }

    // Writes the settings file anew: the two folders and these further keys of ALFA.
    bool imposta(const std::map<QString, QString>& chiavi = {});

private:
    QTemporaryDir m_cartella;
    QString m_lavoro, m_bin, m_impostazioni, m_pdf, m_precedente;
    lptest::SettingsFileScope m_file;
    bool m_pronta = false;
};

// The print preview "STAMPA QUERY" shown, or null.
QWidget* anteprimaStampa();

// The next openings of "&Stampa"'s dialog in the session are worked by the script, which closes
// it (OK or Cancel).
void suDialogoStampa(querytest::SessioneQuery& s, std::function<void(lp::TTitStForm&)> script);

} // namespace outputuitest
