/*
 * Gives a print test its own folders and settings, and reaches the windows printing opens. The
 * constructor builds the paths and folders, then calls imposta(), which tests may call again with
 * other keys. suDialogoStampa() must run before the dialog opens; anteprimaStampa() finds the
 * preview afterwards and serves the destructor too.
 */
#include "tests/outputui/CartellaStampa.h"

#include "output/ui/TTitStForm.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace outputuitest {

CartellaStampa::CartellaStampa(const QString& modelloTesto) : m_precedente(QDir::currentPath())
{
    // Without a temporary folder the paths stay empty and pronta() stays false.
    if (!m_cartella.isValid())
        return;
    const QString b = m_cartella.path() + u'/';
    m_lavoro = b + QStringLiteral("lavoro/");
    m_bin = b + QStringLiteral("bin/");
    m_impostazioni = b + QStringLiteral("plemora.ini");
    m_pdf = b + QStringLiteral("stampa.pdf");
    m_file.use(m_impostazioni);
    bool fatto = QDir().mkpath(m_lavoro) && QDir().mkpath(m_bin + QStringLiteral("Report"));
    if (fatto && !modelloTesto.isEmpty())
        fatto = QDir().mkpath(m_bin + QStringLiteral("report")) &&
                QFile::copy(modelloTesto, m_bin + QStringLiteral("report/") + QFileInfo(modelloTesto).fileName());
    m_pronta = fatto && imposta();
}

CartellaStampa::~CartellaStampa()
{
    // Searches again after each close, so several open previews all go.
    for (QWidget* w = anteprimaStampa(); w; w = anteprimaStampa())
        w->close();
    // Leaves the folder before m_cartella, destroyed after this body, removes it.
    QDir::setCurrent(m_precedente);
    if (qEnvironmentVariableIsSet("LP_KEEP"))
        m_cartella.setAutoRemove(false);
}

bool CartellaStampa::imposta(const std::map<QString, QString>& chiavi)
{
    // Starting from no file keeps keys of an earlier call from surviving.
    QFile::remove(m_impostazioni);
    lp::IniFile ini(m_impostazioni);
    bool scritto = ini.writeString(QStringLiteral("ALFA"), QStringLiteral("Directory di lavoro"), m_lavoro) &&
                   ini.writeString(QStringLiteral("ALFA"), QStringLiteral("Directory bin"), m_bin);
    // After one failed write the remaining keys are skipped.
    for (const auto& [chiave, valore] : chiavi)
        scritto = scritto && ini.writeString(QStringLiteral("ALFA"), chiave, valore);
    return scritto;
}

QWidget* anteprimaStampa()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String("STAMPA QUERY"))
            return w;
    return nullptr;
}

void suDialogoStampa(querytest::SessioneQuery& s, std::function<void(lp::TTitStForm&)> script)
{
    // The handler stays registered after a dialog closes, so it also answers later openings.
    s.dialoghi[QStringLiteral("TitStForm")] = [script = std::move(script)](QDialog& d) {
        auto* t = qobject_cast<lp::TTitStForm*>(&d);
        if (!t)
            return int(QDialog::Rejected);
        script(*t);
        return d.result();
    };
}

} // namespace outputuitest
