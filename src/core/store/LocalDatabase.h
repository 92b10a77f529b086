#pragma once

#include <QSqlDatabase>
#include <QString>

// Opening the register's SQLite file with the settings every connection to it needs.
namespace LocalDatabase {

// Opens an existing file and checks that it is a till database with every table and column the
// till reads, and that the file and its directory can be written; throws DbError with the
// engine's (or our) text otherwise. Writes nothing to a file it cannot use.
QSqlDatabase open(const QString &path, const QString &connectionName);
// Creates a new file with every table; refuses (DbError) when the file exists.
QSqlDatabase create(const QString &path, const QString &connectionName);
// Closes and forgets a connection.
void close(const QString &connectionName);

} // namespace LocalDatabase
