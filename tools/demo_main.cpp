// lottipel-demo create DIR [--lots N] [--group GROUP]: a demo suite in DIR (missing or empty), with
// the programs of the installation this program belongs to (or of the build it lies in).

#include "platform/Paths.h"
#include "tools/CartellaSuite.h"
#include "tools/SuiteDemo.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {
int uso()
{
    std::fprintf(stderr, "uso: lottipel-demo create DIR [--lots N] [--group GRUPPO]\n");
    return 2;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2 || args.at(0) != QLatin1String("create"))
        return uso();

    demo::OpzioniSuite opzioni;
    opzioni.cartella = args.at(1);
    opzioni.cartellaProgrammi = installazione::cartellaProgrammiInstallati();
    opzioni.impostazioni = installazione::impostazioniSpediteInstallate();
    for (int i = 2; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--lots") && i + 1 < args.size()) {
            bool ok = false;
            opzioni.lotti = args.at(++i).toInt(&ok);
            if (!ok || opzioni.lotti < 0)
                return uso();
        } else if (args.at(i) == QLatin1String("--group") && i + 1 < args.size()) {
            opzioni.gruppo = args.at(++i);
        } else {
            return uso();
        }
    }

    QString errore;
    if (!demo::creaSuiteDemo(opzioni, errore)) {
        std::fprintf(stderr, "lottipel-demo: %s\n", errore.toLocal8Bit().constData());
        return 1;
    }
    std::printf("Suite demo creata in %s: utenti 1 ROSSI e 2 BIANCHI (ALFA), 3 VERDI (BETA), %d lotti ALFA.\n",
                opzioni.cartella.toLocal8Bit().constData(), opzioni.lotti);
    return 0;
}
