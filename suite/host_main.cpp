// lottipel-host: the suite's host program. It loads LottiPel.dll (liblottipel.so) from its own
// folder, records a VELCALOGFUNZ row for each window it opens, calls ShowLottiPelFormX and runs
// the event loop until the last window closes.
//
//   lottipel-host --user N [--window-id M] [--log FILE] [--quit-after-open]

#include "platform/Dialogs.h"
#include "platform/Language.h"
#include "platform/Paths.h"
#include "platform/TerminationRequests.h"
#include "platform/CartellaProgramma.h"
#include "platform/MotoreIncorporato.h"
#include "suite/ChiusuraOrdinata.h"
#include "suite/FinestraHost.h"
#include "suite/LibreriaPerNome.h"
#include "suite/RegistroFunzioni.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <cstdio>

Q_DECLARE_LOGGING_CATEGORY(lcHost)

namespace {

// The library's one entry as the host knows it, by name: the user and the window id in, 0 out,
// in the C calling convention of the platform (stdcall on Windows).
#if defined(_WIN32)
using ShowLottiPelFormXFunction = std::int32_t(__stdcall*)(std::int32_t utente, std::int32_t idFinestra);
#else
using ShowLottiPelFormXFunction = std::int32_t (*)(std::int32_t utente, std::int32_t idFinestra);
#endif
constexpr const char* ShowLottiPelFormXName = "ShowLottiPelFormX";

// Every line logged by the host and the library: on standard error, in the log file when one is
// given, and in the host's window.
struct Registro {
    QFile file;
    // Becomes null by itself when the window is destroyed, which is why scriviRiga tests it for
    // each line.
    QPointer<lp::FinestraHost> finestra;
};
// A Qt message handler is a plain function with no context argument, so it reaches main's local
// Registro through this pointer.
Registro* g_registro = nullptr;

// Installed by main as Qt's message handler. The log file and the window are optional, and a line
// goes to whichever of them exists at that moment, besides standard error.
void scriviRiga(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const char* level = "info";
    switch (type) {
    case QtDebugMsg: level = "debug"; break;
    case QtInfoMsg: level = "info"; break;
    case QtWarningMsg: level = "warning"; break;
    case QtCriticalMsg: level = "critical"; break;
    case QtFatalMsg: level = "fatal"; break;
    }
    // Gives lines such as "10:15:02.007 warning lottipel.plivacon: text". The four values go in
    // with one arg call, so a "%1" inside the message is left as it is.
    const QString line = QStringLiteral("%1 %2 %3: %4")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz")),
                                  QLatin1String(level),
                                  QLatin1String(context.category ? context.category : "default"), message);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    if (g_registro) {
        if (g_registro->file.isOpen()) {
            g_registro->file.write(line.toUtf8() + '\n');
            // Flushed line by line so that the log still holds the last messages if the process
            // dies, as it does after a fatal one.
            g_registro->file.flush();
        }
        if (g_registro->finestra)
            g_registro->finestra->aggiungiRiga(line);
    }
}

} // namespace

// Sets up logging, reads the options, loads the library, opens the first window and runs the event
// loop. Returns 2 for a malformed number, 1 when the library or its entry point cannot be had,
// otherwise the event loop's code.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // From the start, and before the client library installs its own reaction to them.
    lp::TerminationRequests richiesteFine;
    QApplication::setApplicationName(QStringLiteral("lottipel-host"));
    lp::installProgramLanguage();
    Registro registro;
    g_registro = &registro;
    qInstallMessageHandler(scriviRiga);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Host della suite: apre la finestra LottiPel per un utente."));
    parser.addHelpOption();
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Numero dell'utente (CODICE di UTENTI)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption windowId(QStringLiteral("window-id"),
                                      QStringLiteral("IDFINESTRA della riga VELCALOGFUNZ della prima finestra."),
                                      QStringLiteral("M"));
    const QCommandLineOption logFile(QStringLiteral("log"), QStringLiteral("File in cui scrivere il registro."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption quitAfterOpen(QStringLiteral("quit-after-open"),
                                           QStringLiteral("Esce appena aperta la prima finestra (per le prove)."));
    parser.addOptions({user, windowId, logFile, quitAfterOpen});
    // Ends the program by itself for --help and for unknown options.
    parser.process(app);

    bool ok = false;
    // Without --user the default "1" applies. Text that is not a number, or one too large for 32
    // bits, clears ok.
    const qint32 utente = parser.value(user).toInt(&ok);
    if (!ok) {
        std::fprintf(stderr, "lottipel-host: --user wants a number\n");
        return 2;
    }
    // Stays empty without --window-id, which is different from asking for window 0.
    std::optional<qint32> primoId;
    if (parser.isSet(windowId)) {
        primoId = parser.value(windowId).toInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "lottipel-host: --window-id wants a number\n");
            return 2;
        }
    }
    // A log file that cannot be opened does not stop the program. The warning then reaches
    // standard error alone, as the window does not exist yet.
    if (parser.isSet(logFile)) {
        registro.file.setFileName(parser.value(logFile));
        if (!registro.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            qCWarning(lcHost).noquote() << "registro non scrivibile:" << parser.value(logFile);
    }

    // Before the client library is first used: the suite's own engine configuration.
    lp::applicaConfigurazioneMotore(lp::cartellaProgramma());

    // Locals are destroyed in reverse order, so libreria outlives finestra, chiusura and funzioni
    // declared below.
    lp::Library libreria;
    if (!lp::caricaLibreriaPerNome(libreria, QStringLiteral("LottiPel.dll"), lp::executableFolder())) {
        qCCritical(lcHost).noquote() << libreria.errorString();
        lp::messageBox(lp::MessageKind::Error, QStringLiteral("Impossibile caricare LottiPel.dll:\r\n") + libreria.errorString());
        return 1;
    }
    const auto showLottiPelFormX = libreria.resolveAs<ShowLottiPelFormXFunction>(ShowLottiPelFormXName);
    if (!showLottiPelFormX) {
        qCCritical(lcHost).noquote() << libreria.errorString();
        lp::messageBox(lp::MessageKind::Error, libreria.errorString());
        return 1;
    }
    qCInfo(lcHost).noquote() << "libreria caricata:" << libreria.fileName();

    lp::FinestraHost finestra(utente);
    // From here log lines also appear in the window; those written earlier are not in it.
    registro.finestra = &finestra;
    lp::ChiusuraOrdinata chiusura(&finestra);
    // Requests to end the program are passed to chiusura, which works on the host window, instead
    // of ending the process on the spot.
    QObject::connect(&richiesteFine, &lp::TerminationRequests::requested, &chiusura, &lp::ChiusuraOrdinata::richiedi);
    lp::RegistroFunzioni funzioni(lp::cartellaProgramma());

    // Opens one LottiPel window: registers it to get its id, calls the library with that id, then
    // looks up the handle under the same id. When registering gives no id, 0 is passed on. The
    // handle, not the returned value, decides whether the log says that a window was opened.
    auto apriFinestra = [&](std::optional<qint32> idRichiesto) {
        const std::optional<qint32> id = funzioni.registraFinestra(utente, QStringLiteral("LottiPel"), idRichiesto);
        const qint32 idFinestra = id.value_or(0);
        qCInfo(lcHost) << "ShowLottiPelFormX utente" << utente << "finestra" << idFinestra;
        const std::int32_t risultato = showLottiPelFormX(utente, idFinestra);
        const QString handle = funzioni.handleFinestra(idFinestra);
        if (handle.isEmpty())
            qCInfo(lcHost) << "ShowLottiPelFormX ha reso" << risultato << "- nessuna finestra aperta";
        else
            qCInfo(lcHost).noquote() << "ShowLottiPelFormX ha reso" << risultato << "- handle della finestra" << handle;
    };
    // Further windows ask for no particular id; --window-id counts for the first one alone. The
    // lambda uses main's locals by reference, which exist for as long as the event loop runs.
    QObject::connect(&finestra, &lp::FinestraHost::nuovaFinestraRichiesta, &finestra,
                     [&] { apriFinestra(std::nullopt); });

    // Shown before the first window is opened, so that the messages of that opening can be
    // followed in it.
    finestra.show();
    apriFinestra(primoId);
    // The client library has made its first connection by now.
    richiesteFine.takeOver();
    if (parser.isSet(quitAfterOpen)) {
        // A zero timer fires once exec is running. Calling quit directly here would have no
        // effect, because the loop has not started.
        QTimer::singleShot(0, &app, [] {
            qCInfo(lcHost) << "uscita richiesta dopo l'apertura";
            QApplication::closeAllWindows();
            QApplication::quit();
        });
    }
    const int codice = QApplication::exec();
    // Done while libreria and funzioni still exist, since both are destroyed only when main
    // returns.
    chiusura.rilasciaFinestre();
    // The handler is detached before registro and finestra go out of scope, so messages from the
    // destructors that follow go to Qt's own handler and not to dead objects.
    registro.finestra = nullptr;
    qInstallMessageHandler(nullptr);
    g_registro = nullptr;
    return codice;
}
