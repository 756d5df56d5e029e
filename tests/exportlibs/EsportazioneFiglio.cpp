// An export run by the export library in a process of its own, for the tests that stop it half
// way: it loads "Halvorin.dll" from beside itself, as the program does, and calls one export.
//   lp_esportazione_figlio FUNZIONE SQL DATABASE CARTELLA NOME
// prints the result and, on the lines after it, the reason of a failure on the standard output,
// and exits with 0 (2 when the library or the function cannot be found, 1 for wrong arguments).
// With LP_LIMITE_FILE set, no file the process writes may grow beyond that many bytes (the
// system refuses the write, as on a full disk).

#include "platform/CodePage.h"
#include "platform/Library.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (const QByteArray limite = qgetenv("LP_LIMITE_FILE"); !limite.isEmpty()) {
        std::signal(SIGXFSZ, SIG_IGN);   // the refused write fails with EFBIG instead
        const rlimit r{rlim_t(limite.toULongLong()), rlim_t(limite.toULongLong())};
        setrlimit(RLIMIT_FSIZE, &r);
    }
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
    using UltimoErrore = std::int32_t (*)(char*, std::int32_t);
    const auto ultimoErrore = halvorin.resolveAs<UltimoErrore>("UltimoErroreExportAnsi");
    const int esito = esporta(sql.constData(), database.constData(), cartella.constData(), nome.constData(), nullptr);
    QByteArray motivo(ultimoErrore ? ultimoErrore(nullptr, 0) + 1 : 1, '\0');
    if (ultimoErrore)
        ultimoErrore(motivo.data(), std::int32_t(motivo.size()));
    std::printf("%d\n%s\n", esito, lp::fromWin1252(motivo.constData(), motivo.size() - 1).toUtf8().constData());
    return 0;
}
