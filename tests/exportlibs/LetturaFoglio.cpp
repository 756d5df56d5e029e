/*
 * Gives the export tests an independent view of a spreadsheet. A Python script turns the file into
 * JSON, which is unpacked into sheets, rows and cells; asking for a cell outside them gives an
 * empty one. LibreOffice can also convert the file to another format. Each reader runs as a
 * separate process with a time limit, so tests first ask whether it is installed and skip if not.
 */
#include "tests/exportlibs/LetturaFoglio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace exporttest {

// Rows may differ in length, so the column is checked against its own row. Negative indexes are
// rejected before the casts to size_t, which would turn them into huge values. The shared empty
// cell has an empty tipo, just like a blank cell in the file.
const Cella& Foglio::cella(int riga, int colonna) const
{
    static const Cella vuota;
    if (riga < 0 || size_t(riga) >= righe.size() || colonna < 0 || size_t(colonna) >= righe[size_t(riga)].size())
        return vuota;
    return righe[size_t(riga)][size_t(colonna)];
}

std::optional<std::vector<Foglio>> leggiFoglio(const QString& file, QString* errore)
{
    // Holds the script's JSON output and is deleted with it on return, so everything needed is
    // copied into fogli first.
    QTemporaryDir dir;
    const QString uscita = dir.filePath(QStringLiteral("fogli.json"));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(LP_LEGGI_FOGLIO), file, uscita});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (errore)
            *errore = QString::fromUtf8(p.readAllStandardError());
        return std::nullopt;
    }
    QFile f(uscita);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject radice = QJsonDocument::fromJson(f.readAll()).object();
    std::vector<Foglio> fogli;
    for (const QJsonValue& jf : radice.value(QStringLiteral("sheets")).toArray()) {
        Foglio foglio;
        foglio.nome = jf[QStringLiteral("name")].toString();
        for (const QJsonValue& jr : jf[QStringLiteral("rows")].toArray()) {
            std::vector<Cella> riga;
            for (const QJsonValue& jc : jr.toArray()) {
                Cella c;
                // A blank cell is not a JSON object; it is still added, with default values, so
                // that later cells keep their column index.
                if (jc.isObject()) {
                    c.tipo = jc[QStringLiteral("t")].toString();
                    c.valore = jc[QStringLiteral("v")].toVariant();
                    c.grassetto = jc[QStringLiteral("bold")].toBool();
                    c.formato = jc[QStringLiteral("fmt")].toString();
                }
                riga.push_back(c);
            }
            foglio.righe.push_back(std::move(riga));
        }
        fogli.push_back(std::move(foglio));
    }
    return fogli;
}

bool lettoreDisponibile(const QString& file)
{
    // Only the extension counts; the file need not exist, and the tests pass a bare name before
    // exporting.
    const QString modulo = file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? QStringLiteral("openpyxl")
                                                                                         : QStringLiteral("xlrd");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ") + modulo});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString programmaLibreOffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QString convertiConLibreOffice(const QString& file, const QString& formato, const QString& cartella)
{
    const QString programma = programmaLibreOffice();
    if (programma.isEmpty())
        return QString();
    // A profile of its own keeps this run apart from a LibreOffice the user may have open.
    QTemporaryDir profilo;
    QProcess p;
    p.start(programma, {QStringLiteral("-env:UserInstallation=file://") + profilo.path(), QStringLiteral("--headless"),
                        QStringLiteral("--convert-to"), formato, QStringLiteral("--outdir"), cartella, file});
    if (!p.waitForFinished(180000) || p.exitCode() != 0)
        return QString();
    const QString base = QFileInfo(file).completeBaseName();
    // The format may carry filter options after a colon: for "lo.xls" and "csv:Text - ..." the
    // extension is "csv" and the expected file "lo.csv".
    const QString ext = formato.section(u':', 0, 0);
    const QString uscita = QDir(cartella).filePath(base + u'.' + ext);
    return QFileInfo::exists(uscita) ? uscita : QString();
}

} // namespace exporttest
