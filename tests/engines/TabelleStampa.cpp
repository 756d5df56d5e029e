/*
 * Writes the work tables through LocalTable, finds and works the preview through Qt's widget list,
 * and reads a PDF back as text. A test writes its tables first, has the engine print, then drives
 * the preview or compares the pages; the tables are closed before the writers return.
 */
#include "tests/engines/TabelleStampa.h"

#include "platform/LocalTable.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace lptest {

namespace {
// Makes the folder first, so a path in a new folder works. The table itself is not created here:
// each writer does that with its own fields.
lp::LocalTable tabella(const QString& percorso)
{
    const lp::SplitPath parti = lp::splitPath(percorso);
    QDir().mkpath(parti.folder);
    return lp::LocalTable(parti.folder, parti.fileName);
}
} // namespace

void scriviElenco(const QString& percorsoPagine, const QString& percorsoRighe, const QList<QStringList>& pagine)
{
    lp::LocalTable testa = tabella(percorsoPagine);
    testa.create({{QStringLiteral("NumeroPagina"), lp::FieldKind::SmallInt}}, {QStringLiteral("NumeroPagina")});
    lp::LocalTable righe = tabella(percorsoRighe);
    righe.create({{QStringLiteral("NumeroPagina"), lp::FieldKind::SmallInt},
                  {QStringLiteral("NumeroRiga"), lp::FieldKind::Float},
                  {QStringLiteral("TipoRiga"), lp::FieldKind::SmallInt},
                  {QStringLiteral("Descrizione"), lp::FieldKind::String, 136}},
                 {QStringLiteral("NumeroPagina"), QStringLiteral("NumeroRiga")});
    for (int p = 0; p < pagine.size(); ++p) {
        testa.append({p + 1});
        for (int r = 0; r < pagine[p].size(); ++r)
            righe.append({p + 1, double(r + 1), QVariant(), pagine[p][r]});
    }
    testa.close();
    righe.close();
}

void scriviGrafico(const QString& percorso, const QList<QVariantList>& righe)
{
    lp::LocalTable t = tabella(percorso);
    t.create({{QStringLiteral("Descrizione1"), lp::FieldKind::String, 20},
              {QStringLiteral("Descrizione2"), lp::FieldKind::String, 20},
              {QStringLiteral("Valore"), lp::FieldKind::Float}});
    for (const QVariantList& r : righe)
        t.append(r);
    t.close();
}

QList<QWidget*> anteprime()
{
    QList<QWidget*> trovate;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("AnteprimaStampa") && w->isVisible())
            trovate << w;
    return trovate;
}

void chiudiAnteprime()
{
    for (QWidget* w : anteprime())
        w->close();
    // Runs pending deferred deletes now; a window set to delete itself on close would otherwise
    // stay until control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool premi(QWidget* finestra, const QString& bottone)
{
    auto* b = finestra ? finestra->findChild<QPushButton*>(bottone) : nullptr;
    // A null window, a missing button and a disabled one all give false, with no click sent.
    if (!b || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

QStringList testoPdf(const QString& percorso)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), percorso, QStringLiteral("-")});
    // The list is empty when the tool cannot start or takes over 30 seconds.
    if (!p.waitForFinished(30000))
        return {};
    QStringList pagine = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page.
    if (!pagine.isEmpty() && pagine.back().trimmed().isEmpty())
        pagine.removeLast();
    return pagine;
}

} // namespace lptest
