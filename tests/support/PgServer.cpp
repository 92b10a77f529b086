/*
 * Starts one throwaway PostgreSQL server for a test binary and hands out databases on it. start()
 * makes a temporary directory, runs initdb and pg_ctl, then builds two template databases from the
 * back-office scripts. createDatabase() clones one template per test. Every command goes through
 * run(), which throws with the command and its output on failure. psql always gets ON_ERROR_STOP,
 * so a failing statement fails the whole call.
 */
#include "PgServer.h"

#include "store/SqlStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QThread>

#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

// Binds a loopback socket to port 0, reads back the port the kernel picked and closes the socket.
// Returns 0 when the socket cannot be made or bound.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

QString templateName(PgServer::Content content)
{
    return content == PgServer::Content::Demo ? QStringLiteral("tealux_demo") : QStringLiteral("tealux_schema");
}

} // namespace

PgServer &PgServer::instance()
{
    static std::unique_ptr<PgServer> server;
    static QString failure;
    // The first failure is remembered, so later calls throw the same message at once without
    // trying again.
    if (!server && failure.isEmpty()) {
        // The server is kept only once start() succeeds. A half-started candidate is destroyed
        // here, which signals any server it had launched.
        auto candidate = std::unique_ptr<PgServer>(new PgServer);
        try {
            candidate->start();
            server = std::move(candidate);
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    if (!server)
        throw std::runtime_error("PostgreSQL test server did not start:\n" + failure.toStdString());
    return *server;
}

PgServer::PgServer() = default;

PgServer::~PgServer()
{
    // Immediate shutdown: the test data is thrown away with the directory.
    if (m_postmaster > 0 && ::kill(static_cast<pid_t>(m_postmaster), SIGQUIT) == 0) {
        // Signal 0 only checks that the process still exists. The loop polls every 25 ms for at
        // most 200 rounds, about five seconds.
        for (int i = 0; i < 200 && ::kill(static_cast<pid_t>(m_postmaster), 0) == 0; ++i)
            ::usleep(25000);
    }
}

QString PgServer::backOfficeDir()
{
    // Found from this source file's own path, two folders up.
    return QDir::cleanPath(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../backoffice"));
}

QString PgServer::run(const QStringList &command, const QByteArray &input, bool asServerUser) const
{
    QStringList args = command;
    QString program = args.takeFirst();
    // Only the commands that act on the data directory pass asServerUser; psql runs as the current
    // user.
    if (asServerUser && ::geteuid() == 0) {
        // The server refuses to run as root; its own system user runs it instead.
        args.prepend(program);
        args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + args;
        program = QStringLiteral("runuser");
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // UTF-8 client encoding and locale keep the Chinese table and column names intact through
    // psql.
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(m_dir ? m_dir->path() : QDir::tempPath());
    p.start(program, args);
    if (!p.waitForStarted(10000))
        throw std::runtime_error("cannot start " + program.toStdString());
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // A crash or any nonzero exit code throws with the full command line and both output streams.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(QString(program + QLatin1Char(' ') + args.join(QLatin1Char(' '))
                                         + QStringLiteral(" failed:\n") + out + err)
                                     .toStdString());
    return out;
}

QString PgServer::log() const
{
    QFile f(m_dir->filePath(QStringLiteral("server.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void PgServer::start()
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tealux-pg-XXXXXX"));
    if (!m_dir->isValid())
        throw std::runtime_error("no temporary directory");
    if (::geteuid() == 0) {
        const passwd *pw = ::getpwnam("postgres");
        if (!pw)
            throw std::runtime_error("running as root and there is no postgres user to run the server");
        // The server user must own the directory, because initdb and the server both write there.
        if (::chown(QFile::encodeName(m_dir->path()).constData(), pw->pw_uid, pw->pw_gid) != 0)
            throw std::runtime_error("cannot hand the temporary directory to the postgres user");
    }
    m_data = m_dir->filePath(QStringLiteral("data"));
    // Trust authentication lets every client connect as the given user without checking a
    // password, which the tests' connections rely on.
    run({kBin + QStringLiteral("initdb"), QStringLiteral("-D"), m_data, QStringLiteral("-A"), QStringLiteral("trust"),
         QStringLiteral("-U"), user(), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
         QStringLiteral("--no-sync")},
        {}, true);

    QString lastError;
    // The port is released before the server binds it, so another process may take it in between.
    // The start is retried up to three times, each time with a new port, and the last error
    // carries the server log.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freePort();
        const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                               "-c synchronous_commit=off -c full_page_writes=off "
                                               "-c max_connections=200 -c shared_buffers=32MB")
                                    .arg(m_port)
                                    .arg(m_dir->path());
        try {
            // -w makes pg_ctl wait up to 60 seconds for the server to accept connections before it
            // returns.
            run({kBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_data, QStringLiteral("-l"),
                 m_dir->filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options, QStringLiteral("-w"),
                 QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
                {}, true);
            lastError.clear();
            break;
        } catch (const std::exception &e) {
            lastError = QString::fromUtf8(e.what()) + QStringLiteral("\n") + log();
        }
    }
    if (!lastError.isEmpty())
        throw std::runtime_error(lastError.toStdString());
    QFile pid(m_data + QStringLiteral("/postmaster.pid"));
    if (pid.open(QIODevice::ReadOnly))
        m_postmaster = pid.readLine().trimmed().toLongLong();

    const QString dir = backOfficeDir();
    // Demo is built from schema.sql followed by demo.sql; Schema is built from schema.sql alone.
    for (const Content content : {Content::Schema, Content::Demo}) {
        const QString name = templateName(content);
        exec(QStringLiteral("postgres"), QStringLiteral("create database %1").arg(name));
        QStringList files{dir + QStringLiteral("/postgresql/schema.sql")};
        if (content == Content::Demo)
            files << dir + QStringLiteral("/postgresql/demo.sql");
        for (const QString &file : files) {
            QStringList command = psqlCommand(name);
            command << QStringLiteral("-f") << file;
            run(command, {}, false);
        }
    }
}

QStringList PgServer::psqlCommand(const QString &db) const
{
    return {kBin + QStringLiteral("psql"), QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
            QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), host(), QStringLiteral("-p"),
            QString::number(m_port), QStringLiteral("-U"), user(), QStringLiteral("-d"), db};
}

QString PgServer::createDatabase(Content content)
{
    // The name joins the process id and a counter. For example, the second call in process 4242
    // gives t4242_2.
    const QString name = QStringLiteral("t%1_%2").arg(::getpid()).arg(++m_databases);
    exec(QStringLiteral("postgres"), QStringLiteral("create database %1 template %2").arg(name, templateName(content)));
    return name;
}

QString PgServer::odbcConnectionString(const QString &db) const
{
    return QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD=test;")
        .arg(host())
        .arg(m_port)
        .arg(db, user());
}

QSqlDatabase PgServer::open(const QString &connectionName, const QString &db) const
{
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
    c.setDatabaseName(odbcConnectionString(db));
    c.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!c.open())
        throw DbError(c.lastError().text());
    return c;
}

void PgServer::exec(const QString &db, const QString &sql) const
{
    run(psqlCommand(db), sql.toUtf8(), false);
}

QString PgServer::query(const QString &db, const QString &sql) const
{
    QStringList command = psqlCommand(db);
    // -A and -t print bare values with no header or alignment. Only the final newline is removed,
    // so multiple rows stay separated by newlines.
    command << QStringLiteral("-A") << QStringLiteral("-t") << QStringLiteral("-c") << sql;
    QString out = run(command, {}, false);
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

void PgServer::terminateBackends(const QString &db) const
{
    // Leaves out its own backend, so only the other sessions on db are ended.
    query(QStringLiteral("postgres"),
          QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                         "where datname = '%1' and pid <> pg_backend_pid()")
              .arg(db));
}
