/*
 * Registers Wine's Tahoma files with Qt when no installed family has that name.
 */
#include "platform/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

namespace lp {

void ensureSuiteFonts()
{
    static bool done = false;
    // Without a GUI application the flag stays unset, so a later call can still load.
    if (done || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    done = true;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
        return;
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
        if (QFile::exists(QLatin1String(file)))
            QFontDatabase::addApplicationFont(QLatin1String(file));
}

} // namespace lp
