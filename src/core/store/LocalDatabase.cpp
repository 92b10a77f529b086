#include "LocalDatabase.h"

#include "Schema.h"
#include "SqlStatement.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace LocalDatabase {

namespace {

constexpr int kBusyTimeoutMs = 3000;

QSqlDatabase connect(const QString &path, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // Waits up to kBusyTimeoutMs (3 s) for a lock held by another connection before a statement
    // fails as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        const QString text = db.lastError().text();
        // The handle is dropped before removeDatabase, which expects no live QSqlDatabase copies
        // of the connection.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(text);
    }
    return db;
}

void configure(const QSqlDatabase &db)
{
    SqlStatement(db, QStringLiteral("pragma journal_mode=DELETE")).exec();
    // EXTRA, not FULL: FULL leaves the journal's deletion unsynced, so a power cut can undo a commit.
    SqlStatement(db, QStringLiteral("pragma synchronous=EXTRA")).exec();
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Found here rather than at the first sale: a file or directory the till cannot write.
void checkWritable(const QString &path)
{
    // AT_EACCESS tests with the effective user and group, the ones the open itself will run as.
    // errno supplies the cause shown in the message.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK | W_OK, AT_EACCESS) != 0)
        throw DbError(QStringLiteral("数据库文件不能写入: ") + path + QStringLiteral(" (") + systemError(errno)
                      + QLatin1Char(')'));
    const QString dir = QFileInfo(path).absolutePath();
    // The directory needs write and search rights because SQLite creates and deletes its rollback
    // journal beside the database file.
    if (::faccessat(AT_FDCWD, QFile::encodeName(dir).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        throw DbError(QStringLiteral("数据库文件所在目录不能写入(日志文件要建在这里): ") + dir + QStringLiteral(" (")
                      + systemError(errno) + QLatin1Char(')'));
}

QSet<QString> names(SqlStatement &q)
{
    QSet<QString> found;
    q.exec();
    while (q.next())
        found.insert(q.value(0).toString().toLower()); // SQLite matches names without regard to case
    return found;
}

void checkTables(const QSqlDatabase &db)
{
    SqlStatement tables(db, QStringLiteral("select name from sqlite_master where type='table'"));
    const QSet<QString> present = names(tables);
    SqlStatement columns(db, QStringLiteral("select name from pragma_table_info(:table)"));
    QStringList missingTables;
    QStringList missingColumns;
    // Every missing table and column is collected before throwing, so one message lists them all,
    // joined by CR LF. A table that is absent entirely is not also listed column by column.
    for (const Schema::Table &t : Schema::tables()) {
        if (!present.contains(t.name.toLower())) {
            missingTables << t.name;
            continue;
        }
        const QSet<QString> has = names(columns.bind(QStringLiteral("table"), t.name));
        for (const Schema::Column &c : t.columns)
            if (!has.contains(c.name.toLower()))
                missingColumns << t.name + QLatin1Char('.') + c.name;
    }
    QStringList problems;
    if (!missingTables.isEmpty())
        problems << QStringLiteral("文件中缺少数据表: ") + missingTables.join(QStringLiteral(", "));
    if (!missingColumns.isEmpty())
        problems << QStringLiteral("数据表中缺少列: ") + missingColumns.join(QStringLiteral(", "));
    if (!problems.isEmpty())
        throw DbError(problems.join(QStringLiteral("\r\n")));
}

} // namespace

QSqlDatabase open(const QString &path, const QString &connectionName)
{
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("找不到文件: ") + path);
    // This runs before connecting, so an unwritable file is refused before SQLite opens it.
    checkWritable(path);
    QSqlDatabase db = connect(path, connectionName);
    try {
        // Reading the catalogue first makes a damaged, foreign, incomplete or locked file fail before anything is set.
        checkTables(db);
        configure(db);
    } catch (const DbError &) {
        db = QSqlDatabase(); // drop our handle so the connection can be removed
        close(connectionName);
        throw;
    }
    return db;
}

QSqlDatabase create(const QString &path, const QString &connectionName)
{
    // Any existing path is refused, whether file or directory. Connecting then creates the new
    // file.
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("文件已存在: ") + path);
    QSqlDatabase db = connect(path, connectionName);
    try {
        configure(db);
        Schema::create(db);
    } catch (const DbError &) {
        db = QSqlDatabase(); // drop our handle so the connection can be removed
        close(connectionName);
        throw;
    }
    return db;
}

void close(const QString &connectionName)
{
    {
        // The handle is fetched without opening, in its own scope, so this copy is destroyed
        // before removeDatabase. An unknown name gives an invalid handle that isOpen rejects.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace LocalDatabase
