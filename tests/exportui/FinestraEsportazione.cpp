/*
 * Drives the query window and its export dialog with mouse and key events, and reads the results
 * with external programs. suRisultato runs the query and hands the window to a script, which calls
 * esporta. That one registers a handler for the dialog, clicks the export button and plays a
 * Copione, such as one built by tipoENome, at each opening.
 */
#include "tests/exportui/FinestraEsportazione.h"

#include "grid/RadioGroup.h"

#include <QCheckBox>
#include <QPushButton>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace exportuitest {

void clic(QAbstractButton* b)
{
    QVERIFY(b);
    const bool casella = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    // A null point means the centre, which on a wide check box may lie outside the clickable part;
    // 6 pixels from the left hits the indicator.
    QTest::mouseClick(b, Qt::LeftButton, {}, casella ? QPoint(6, b->height() / 2) : QPoint());
    QCoreApplication::processEvents();
}

void digita(QLineEdit* e, const QString& testo)
{
    e->setFocus();
    e->selectAll();
    // Deletes first, so typing an empty text still clears the field.
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, testo);
}

void scegliTipo(lp::TQIBEspForm& d, int tipo) { clic(d.EditTipoExport->Bottone(tipo)); }

bool suRisultato(querytest::SessioneQuery& s, const std::function<void(query::TIBLQueryForm&)>& script)
{
    bool eseguita = false;
    const bool mostrata = s.apri([&](query::TIBLQueryForm& f) {
        clic(f.ButtonEseguiQuery);
        if (!f.Panel2->isVisible())
            return;
        eseguita = true;
        script(f);
    });
    return mostrata && eseguita;
}

int esporta(querytest::SessioneQuery& s, query::TIBLQueryForm& f, std::vector<Copione> copioni)
{
    // Shared with the handler, which stays in s.dialoghi after this function returns.
    auto aperture = std::make_shared<int>(0);
    s.dialoghi[QStringLiteral("QIBEspForm")] = [copioni, aperture](QDialog& d) {
        auto* e = qobject_cast<lp::TQIBEspForm*>(&d);
        if (!e)
            return int(QDialog::Rejected);
        // With two scripts, openings 1, 2 and 3 play scripts 0, 1 and 1. "copioni" must not be
        // empty, or size() - 1 wraps round.
        const Copione& c = copioni[std::min<size_t>(size_t(*aperture), copioni.size() - 1)];
        ++*aperture;
        c(*e);
        return d.result();
    };
    clic(f.ButtonEsporta);
    return *aperture;
}

Copione tipoENome(int tipo, const QString& cartella, const QString& nome, const Copione& prima)
{
    return [=](lp::TQIBEspForm& d) {
        scegliTipo(d, tipo);
        // An empty folder keeps the one the dialog shows.
        if (!cartella.isEmpty())
            digita(d.EditPercorso, cartella);
        digita(d.EditNomeFile, nome);
        if (prima)
            prima(d);
        clic(d.OKBtn);
    };
}

QString leggiConIconv(const QString& file)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8"), file});
    if (!iconv.waitForFinished(60000) || iconv.exitStatus() != QProcess::NormalExit || iconv.exitCode() != 0)
        return QString();
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

QString isql(const QString& database, const QString& password, const QString& script)
{
    QProcess p;
    QStringList argomenti{QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")};
    if (!password.isEmpty())
        argomenti << QStringLiteral("-password") << password;
    argomenti << database;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("isql-fb"), argomenti);
    if (!p.waitForStarted(30000))
        return QStringLiteral("<isql-fb not started>");
    p.write(script.toUtf8());
    // The end of input lets isql-fb finish even if the script has no QUIT.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        return QStringLiteral("<isql-fb did not finish>");
    }
    return QString::fromUtf8(p.readAll());
}

} // namespace exportuitest
