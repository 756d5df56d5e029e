// lp_table_holder FOLDER FILE: claims the local table FILE in FOLDER, prints "ready" (or "busy"
// and exits with 1 when it cannot), and holds it until its standard input closes.

#include "platform/LocalTable.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: lp_table_holder FOLDER FILE\n");
        return 2;
    }
    lp::LocalTable table(args[1], args[2]);
    if (!table.openExclusive()) {
        std::printf("busy\n");
        std::fflush(stdout);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    table.close();
    return 0;
}
