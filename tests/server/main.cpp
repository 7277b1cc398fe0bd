// pelvo-testserver: the loopback test server as a program. With --demo it
// serves the demo business, for trying the application without an account.
#include "tests/server/DemoClock.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Checks the command line in full before any server exists, then sets up the demo's clock, the
// service and the server in that order, and stays in the event loop. A bad argument ends the
// program with 2, a port that cannot be had with 1. The address goes to stderr only once the
// server listens.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelvo-testserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves HTTP on 127.0.0.1. With --demo, a demo business to try the program with; "
        "without it, every request gets 404."));
    parser.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Serve the demo business."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on (0: any free port)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption today(QStringLiteral("today"),
                                   QStringLiteral("The demo's calendar day (YYYY-MM-DD; default: today in Israel, or "
                                                  "PELVO_DEMO_TODAY). The demo's clock runs on from there."),
                                   QStringLiteral("DATE"));
    const QCommandLineOption slow(QStringLiteral("slow"),
                                  QStringLiteral("Answer every request late, after LEAST to MOST milliseconds picked "
                                                 "for each (\"800\" for 0 to 800): a slow server."),
                                  QStringLiteral("[LEAST-]MOST"));
    parser.addOption(demo);
    parser.addOption(slow);
    parser.addOption(port);
    parser.addOption(today);
    // Ends the process itself on --help or an unknown option, so the code below sees only options
    // declared above.
    parser.process(app);

    // The option wins over the environment variable, even when given empty; an empty day leaves
    // the clock unset.
    const QString day = parser.isSet(today) ? parser.value(today) : qEnvironmentVariable("PELVO_DEMO_TODAY");
    if (!day.isEmpty()) {
        const std::optional<QDate> start = DemoClock::parseDay(day);
        if (!start) {
            std::fprintf(stderr, "pelvo-testserver: --today takes a date as YYYY-MM-DD\n");
            return 2;
        }
        DemoClock::startOn(*start);
    }

    bool ok = false;
    // "abc" and "-1" also convert to 0, so only `ok` tells them from a real 0. The upper bound
    // matters for the narrowing at start(): 65536 would wrap to 0 and mean any free port.
    const uint wanted = parser.value(port).toUInt(&ok);
    if (!ok || wanted > 65535) {
        std::fprintf(stderr, "pelvo-testserver: --port takes a number from 0 to 65535\n");
        return 2;
    }

    int slowLeast = 0;
    int slowMost = 0;
    if (parser.isSet(slow)) {
        const QStringList bounds = parser.value(slow).split(u'-');
        // Starts true because a lone bound never parses a least: "800" leaves 0 to 800, while
        // "200-800" sets both. "-5" splits into an empty part and "5", and the empty part fails.
        bool leastOk = true;
        bool mostOk = false;
        if (bounds.size() == 2)
            slowLeast = bounds.first().toInt(&leastOk);
        slowMost = bounds.last().toInt(&mostOk);
        if (bounds.size() > 2 || !leastOk || !mostOk || slowLeast < 0 || slowMost < slowLeast) {
            std::fprintf(stderr, "pelvo-testserver: --slow takes milliseconds as MOST or LEAST-MOST\n");
            return 2;
        }
    }

    // The service outlives the server whose handlers point at it.
    DemoService service;
    TestServer server;
    server.setLogging(true);
    server.setSlowAnswers(slowLeast, slowMost);
    service.bankLocked = false; // a backup dropped in the demo imports
    service.datedQuotes();
    if (parser.isSet(demo))
        service.install(server);
    // Comes after the scripting, since handlers may run on the server's thread as soon as it
    // listens.
    if (!server.start(quint16(wanted))) {
        std::fprintf(stderr, "pelvo-testserver: cannot listen on 127.0.0.1:%u\n", wanted);
        return 1;
    }
    std::fprintf(stderr, "pelvo-testserver: %s on %s\n",
                 parser.isSet(demo) ? "demo business" : "no routes",
                 server.baseUrl().toUtf8().constData());
    std::fflush(stderr);
    // Requests are answered on the server's own thread; this loop keeps `service` and `server`
    // alive meanwhile.
    return app.exec();
}
