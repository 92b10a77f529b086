#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A real PostgreSQL server on loopback for the back-office tests: one per test binary, started on
// first use in a temporary directory and stopped when the binary ends. When it cannot start,
// instance() throws with the server's log, so a test fails instead of passing unseen.
class PgServer final
{
public:
    enum class Content { Schema, Demo };

    static PgServer &instance();
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // A new database holding the back-office tables (and the demo shop), cloned from a template.
    QString createDatabase(Content content = Content::Demo);

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString user() const { return QStringLiteral("tealux"); }
    QString odbcConnectionString(const QString &db) const;
    // An ODBC connection through the "PostgreSQL Unicode" driver with exact decimals; throws DbError.
    QSqlDatabase open(const QString &connectionName, const QString &db) const;

    // Runs SQL through psql (several statements allowed); throws std::runtime_error with its output.
    void exec(const QString &db, const QString &sql) const;
    // The result of one query through psql, unaligned: fields split by '|', rows by '\n'.
    QString query(const QString &db, const QString &sql) const;
    // Ends every other session on the database, as a server restart or an administrator would.
    void terminateBackends(const QString &db) const;

    // The psql command line (program first) for a database, for benchmarks that copy rows in bulk.
    QStringList psqlCommand(const QString &db) const;
    // The folder with the back-office schema and demo scripts.
    static QString backOfficeDir();

private:
    PgServer();
    void start();
    QString run(const QStringList &command, const QByteArray &input, bool asServerUser) const;
    QString log() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;
    int m_port = 0;
    qint64 m_postmaster = 0;
    int m_databases = 0;
};
