/*
 * Creates a register database file with every table, on a connection named "setup", optionally
 * filled with demo data dated by the shared clock.
 */
#include "DatabaseFile.h"

#include "store/Clock.h"
#include "store/DemoData.h"
#include "store/LocalDatabase.h"
#include "store/SqlStatement.h"

#include <QFile>
#include <QFileInfo>

namespace DatabaseFile {

bool create(const QString &path, bool demo, QString *why)
{
    // The existence check comes before opening anything, so an existing file is never overwritten.
    if (QFileInfo::exists(path)) {
        *why = path + QStringLiteral(" already exists; it is left untouched");
        return false;
    }
    const QString connection = QStringLiteral("setup");
    try {
        {
            // db lives in an inner scope so that no handle to the connection remains when it is
            // closed below.
            QSqlDatabase db = LocalDatabase::create(path, connection);
            if (demo)
                DemoData::fill(db, Clock::instance().today());
        }
        LocalDatabase::close(connection);
    } catch (const DbError &error) {
        LocalDatabase::close(connection);
        QFile::remove(path); // nothing half-made is left behind
        *why = error.text();
        return false;
    }
    return true;
}

} // namespace DatabaseFile
