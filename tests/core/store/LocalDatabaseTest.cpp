#include "store/LocalDatabase.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each bad file is refused with the engine's (or our) text and left byte for byte as it was.
TEST(LocalDatabase, RefusesFilesItCannotUseAndLeavesThemUntouched)
{
    QTemporaryDir dir;
    TestDatabase good(TestDatabase::Content::Demo);
    good.release();
    const QByteArray database = contents(good.path());

    struct Case { const char *name; QByteArray bytes; const char *mentions; };
    const Case cases[] = {
        {"zero bytes", QByteArray(), "tl_001"},
        {"text file", QByteArray("this is not a database\n").repeated(200), "not a database"},
        {"truncated", database.left(database.size() / 3), ""},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".mdb"));
        write(path, c.bytes);
        try {
            LocalDatabase::open(path, QStringLiteral("bad"));
            FAIL() << c.name << " was opened";
        } catch (const DbError &e) {
            EXPECT_FALSE(e.text().isEmpty()) << c.name;
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.mentions))) << c.name << ": " << e.text().toStdString();
        }
        EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("bad"))) << c.name;
        EXPECT_EQ(contents(path), c.bytes) << c.name;
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal"))) << c.name;
    }
    EXPECT_THROW(LocalDatabase::open(dir.filePath(QStringLiteral("missing.mdb")), QStringLiteral("bad")), DbError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.mdb"))));
}

TEST(LocalDatabase, AFileLockedByAnotherWriterGivesAnErrorNotAHang)
{
    TestDatabase file;
    SqlStatement(file.db(), QStringLiteral("begin exclusive")).exec();
    try {
        LocalDatabase::open(file.path(), QStringLiteral("second"));
        FAIL() << "opened a locked file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("locked"))) << e.text().toStdString();
    }
    SqlStatement(file.db(), QStringLiteral("rollback")).exec();
}

TEST(LocalDatabase, CreateRefusesAnExistingFile)
{
    TestDatabase file;
    file.release();
    const QByteArray before = contents(file.path());
    EXPECT_THROW(LocalDatabase::create(file.path(), QStringLiteral("again")), DbError);
    EXPECT_EQ(contents(file.path()), before);
}

TEST(LocalDatabase, RunsWithARollbackJournalAndFullSync)
{
    TestDatabase file;
    EXPECT_EQ(file.scalar(QStringLiteral("pragma journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(file.scalar(QStringLiteral("pragma synchronous")).toInt(), 2);
}

// A child process writes and is killed; the parent then reads what survived.
int killedWriter(const QString &path, bool commitFirst)
{
    const pid_t pid = fork();
    if (pid == 0) {
        QSqlDatabase db = LocalDatabase::open(path, QStringLiteral("child"));
        Transaction tx(db);
        SqlStatement insert(db, QStringLiteral("insert into tl_lsb002(日期,流水号,上传标志,班次) values('2026-12-12',:n,'F','早班')"));
        for (int i = 0; i < 500; ++i)
            insert.bind(QStringLiteral("n"), QStringLiteral("20261212%1").arg(i, 4, 10, QLatin1Char('0'))).exec();
        if (commitFirst)
            tx.commit();
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(LocalDatabase, ACommittedTransactionSurvivesAKillAndAnOpenOneVanishes)
{
    TestDatabase file;
    file.release();
    ASSERT_EQ(killedWriter(file.path(), true), SIGKILL);
    EXPECT_EQ(file.scalar(QStringLiteral("select count(*) from tl_lsb002")).toInt(), 500);
    file.release();

    ASSERT_EQ(killedWriter(file.path(), false), SIGKILL);
    EXPECT_EQ(file.scalar(QStringLiteral("select count(*) from tl_lsb002")).toInt(), 500);
    EXPECT_EQ(file.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
}

} // namespace
