// An export run by the export library in a process of its own, for the tests that stop it half
// way: it loads "Halvorin.dll" from beside itself, as the program does, and calls one export.
//   lp_esportazione_figlio FUNZIONE SQL DATABASE CARTELLA NOME
// prints the result on the standard output and exits with 0 (2 when the library or the function
// cannot be found, 1 for wrong arguments).

#include "platform/CodePage.h"
#include "platform/Library.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6)
        return 1;
    lp::Library halvorin;
    if (!halvorin.load(QStringLiteral("Halvorin.dll")))
        return 2;
    using Esporta = std::int32_t (*)(const char*, const char*, const char*, const char*, const char*);
    const auto esporta = halvorin.resolveAs<Esporta>(a[1].toLatin1().constData());
    if (!esporta)
        return 2;
    const QByteArray sql = lp::toWin1252(a[2]), database = lp::toWin1252(a[3]), cartella = lp::toWin1252(a[4]),
                     nome = lp::toWin1252(a[5]);
    std::printf("%d\n", int(esporta(sql.constData(), database.constData(), cartella.constData(), nome.constData(), nullptr)));
    return 0;
}
