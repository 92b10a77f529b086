/*
 * Creates a register database in this object's temporary directory, opening it on a connection
 * name unique to the instance, and fills demo data dated today when asked. The helpers all go
 * through db(), which reopens the connection after release(). A test can therefore hand the file
 * to the program under test and inspect it again afterwards.
 */
#include "TestDatabase.h"

#include "store/DemoData.h"
#include "store/LocalDatabase.h"
#include "store/Schema.h"
#include "store/SqlStatement.h"

#include <QSqlRecord>

namespace {
// Makes each instance's connection name distinct: the first is "test1", the next "test2".
int serial = 0;
}

TestDatabase::TestDatabase(Content content, const QDate &today)
    : m_path(m_dir.filePath(QStringLiteral("tealux.mdb"))), m_connection(QStringLiteral("test%1").arg(++serial))
{
    QSqlDatabase db = LocalDatabase::create(m_path, m_connection);
    if (content == Content::Demo)
        DemoData::fill(db, today);
}

TestDatabase::~TestDatabase()
{
    release();
}

QSqlDatabase TestDatabase::db() const
{
    // After release() the connection is gone, so it is reopened here on the same name and path.
    if (!QSqlDatabase::contains(m_connection))
        return LocalDatabase::open(m_path, m_connection);
    return QSqlDatabase::database(m_connection);
}

void TestDatabase::release()
{
    if (QSqlDatabase::contains(m_connection))
        LocalDatabase::close(m_connection);
}

void TestDatabase::exec(const QString &sql) const
{
    SqlStatement(db(), sql).exec();
}

QVariant TestDatabase::scalar(const QString &sql) const
{
    SqlStatement q(db(), sql);
    q.exec();
    // A query that returns no row yields a null QVariant, not an error.
    return q.next() ? q.value(0) : QVariant();
}

QString TestDatabase::dump(const QStringList &except) const
{
    QString out;
    for (const Schema::Table &t : Schema::tables()) {
        if (except.contains(t.name))
            continue;
        // Ordering by rowid keeps rows in insertion order, so the same content always dumps the
        // same text.
        SqlStatement q(db(), QStringLiteral("select * from ") + t.name + QStringLiteral(" order by rowid"));
        q.exec();
        out += t.name + QLatin1Char('\n');
        while (q.next()) {
            for (int i = 0; i < q.query().record().count(); ++i)
                out += (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString()) + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}
