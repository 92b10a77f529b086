#include "LocalDatabase.h"

#include "Schema.h"
#include "SqlStatement.h"

#include <QFileInfo>
#include <QSqlError>
#include <QStringList>

namespace LocalDatabase {

namespace {

constexpr int kBusyTimeoutMs = 3000;

QSqlDatabase connect(const QString &path, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(text);
    }
    return db;
}

void configure(const QSqlDatabase &db)
{
    // A rollback journal and full syncs: a committed ticket survives a power cut or a kill.
    SqlStatement(db, QStringLiteral("pragma journal_mode=DELETE")).exec();
    SqlStatement(db, QStringLiteral("pragma synchronous=FULL")).exec();
}

void checkTables(const QSqlDatabase &db)
{
    QStringList present;
    SqlStatement q(db, QStringLiteral("select name from sqlite_master where type='table'"));
    q.exec();
    while (q.next())
        present << q.value(0).toString();
    QStringList missing;
    for (const Schema::Table &t : Schema::tables())
        if (!present.contains(t.name))
            missing << t.name;
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("文件中缺少数据表: ") + missing.join(QStringLiteral(", ")));
}

} // namespace

QSqlDatabase open(const QString &path, const QString &connectionName)
{
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("找不到文件: ") + path);
    QSqlDatabase db = connect(path, connectionName);
    try {
        // Reading the catalogue first makes a damaged, foreign or locked file fail before anything is set.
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
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace LocalDatabase
