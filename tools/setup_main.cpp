// tealux-setup [--demo] FILE: creates a new register database, optionally with a demo menu.
#include "store/Clock.h"
#include "store/DemoData.h"
#include "store/LocalDatabase.h"
#include "store/SqlStatement.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: tealux-setup [--demo] FILE\n"
                             "Creates FILE as a new register database with every table;\n"
                             "--demo also fills a demo menu and two cashiers. An existing FILE is never touched.\n");
        return 2;
    }
    const QString path = args.first();
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "tealux-setup: %s already exists; it is left untouched\n", qPrintable(path));
        return 1;
    }
    try {
        {
            QSqlDatabase db = LocalDatabase::create(path, QStringLiteral("setup"));
            if (demo)
                DemoData::fill(db, Clock::instance().today());
        }
        LocalDatabase::close(QStringLiteral("setup"));
    } catch (const DbError &error) {
        LocalDatabase::close(QStringLiteral("setup"));
        QFile::remove(path); // nothing half-made is left behind
        std::fprintf(stderr, "tealux-setup: %s\n", qPrintable(error.text()));
        return 1;
    }
    std::printf("%s %s\n", qPrintable(path), demo ? "created with demo data" : "created");
    return 0;
}
