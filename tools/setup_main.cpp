// tealux-setup [--demo] FILE: creates a new register database, optionally with a demo menu.
// tealux-setup --register DIR [--demo]: creates a register directory around the installed till.
#include "DatabaseFile.h"
#include "RegisterDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: tealux-setup [--demo] FILE\n"
                 "       tealux-setup --register DIR [--demo]\n"
                 "The first creates FILE as a new register database with every table; --demo also fills\n"
                 "a demo menu and two cashiers. An existing FILE is never touched.\n"
                 "The second creates the register directory DIR: its tealux.mdb, a Setup.ini to edit and\n"
                 "a link DIR/tealux to the till; start the till as DIR/tealux from DIR. A DIR that holds a\n"
                 "tealux.mdb already is refused.\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    const bool registerDir = args.removeAll(QStringLiteral("--register")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-')))
        return usage();
    const QString path = args.first();
    if (registerDir) {
        // The till lies beside this tool, wherever a link on the PATH points to it from.
        const QString till = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tealux"));
        const RegisterDir::Outcome outcome = RegisterDir::create(path, demo, till);
        std::fprintf(outcome.ok ? stdout : stderr, "%s%s\n", outcome.ok ? "" : "tealux-setup: ",
                     qPrintable(outcome.message));
        return outcome.ok ? 0 : 1;
    }
    QString why;
    if (!DatabaseFile::create(path, demo, &why)) {
        std::fprintf(stderr, "tealux-setup: %s\n", qPrintable(why));
        return 1;
    }
    std::printf("%s %s\n", qPrintable(path), demo ? "created with demo data" : "created");
    return 0;
}
