#include "platform/Language.h"

#include "platform/CodePageGuard.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lp {

namespace {
const QString kTranslatorName = QStringLiteral("lpQtItalian");
} // namespace

void installQtTranslations()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Found by name: a library and its host each have a copy of the platform.
    if (!app->findChild<QObject*>(kTranslatorName, Qt::FindDirectChildrenOnly)) {
        auto* translator = new QTranslator(app);
        // A name of its own: the translator outlives a library that made it and is unloaded,
        // and a literal's text would go with that library.
        translator->setObjectName(QString(kTranslatorName.constData(), kTranslatorName.size()));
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
