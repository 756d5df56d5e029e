#include "platform/Language.h"

#include "platform/CodePageGuard.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lp {

namespace {
// The names are made at run time: a literal's text stays in the library that wrote it, and a
// library may be unloaded while the application keeps the objects named.
QString translatorName() { return QString::fromLatin1("lpQtItalian"); }
} // namespace

void installQtTranslations()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Found by name: a library and its host each have a copy of the platform.
    if (!app->findChild<QObject*>(translatorName(), Qt::FindDirectChildrenOnly)) {
        auto* translator = new QTranslator(app);
        translator->setObjectName(translatorName());
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
            translator->load(QStringLiteral("qtbase_it"), folder))
            QCoreApplication::installTranslator(translator);
    }
}

void installProgramLanguage()
{
    installQtTranslations();
    CodePageGuard::install();
}

} // namespace lp
