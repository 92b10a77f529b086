/*
 * Checks that LocalDatabase::open refuses files it cannot use (empty, not a database, truncated,
 * missing a table or column, unwritable, locked). Each refusal throws DbError with text naming the
 * problem, leaves no connection registered under the requested name and leaves the file's bytes
 * unchanged. Each test builds its file through TestDatabase, calls release() before handing the
 * path to the code under test, and compares the file's contents before and after. The permission
 * and crash tests fork a child process: one drops root so that mode bits apply, the other kills
 * itself mid-write so the parent can check what SQLite kept.
 */
#include "store/LocalDatabase.h"
#include "store/SqlStatement.h"
#include "store/Transaction.h"

#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// If the open fails, readAll on the unopened file gives an empty array, so a missing file compares
// equal to an empty one.
QByteArray contents(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// ASSERT_TRUE in a void helper returns only from this helper, so the calling test carries on after
// a failed open.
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
    // A real demo database supplies the bytes for the truncated case, which keeps only the first
    // third of the file.
    TestDatabase good(TestDatabase::Content::Demo);
    good.release();
    const QByteArray database = contents(good.path());

    struct Case { const char *name; QByteArray bytes; const char *mentions; };
    // An empty "mentions" matches any text, since contains("") is true, so the truncated case only
    // requires that some message is given.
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
        // A failed open must not leave a connection named "bad" behind, or the next case reusing
        // the name would find a stale one.
        EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("bad"))) << c.name;
        EXPECT_EQ(contents(path), c.bytes) << c.name;
        // SQLite writes a "-journal" file beside the database while writing, so its absence shows
        // that nothing was started on the refused file.
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal"))) << c.name;
    }
    // Opening a path that does not exist throws rather than creating a new empty database there.
    EXPECT_THROW(LocalDatabase::open(dir.filePath(QStringLiteral("missing.mdb")), QStringLiteral("bad")), DbError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.mdb"))));
}

// A file missing a table or a column the till reads is refused at start-up, naming what is
// missing, rather than reading it as empty later.
TEST(LocalDatabase, RefusesAFileMissingATableOrColumnAndNamesIt)
{
    struct Case { const char *damage; QStringList named; };
    const Case cases[] = {
        {"alter table pos_login drop column usepass", {QStringLiteral("pos_login.usepass")}},
        {"alter table tl_lsb drop column 备注7", {QStringLiteral("tl_lsb.备注7")}},
        {"alter table tl_sales rename column ic卡 to ic", {QStringLiteral("tl_sales.ic卡")}},
        {"drop table tl_105", {QStringLiteral("tl_105")}},
        {"alter table tl_012 drop column 促销终止日期; drop table tl_503",
         {QStringLiteral("tl_012.促销终止日期"), QStringLiteral("tl_503")}},
    };
    for (const Case &c : cases) {
        // Empty content gives the full schema with no rows, so the only defect is the damage
        // applied below.
        TestDatabase file(TestDatabase::Content::Empty);
        // Splitting on ';' runs each statement separately; the last case makes two defects and
        // expects both to be named.
        for (const QString &statement : QString::fromUtf8(c.damage).split(QLatin1Char(';')))
            file.exec(statement);
        file.release();
        const QByteArray before = contents(file.path());
        try {
            LocalDatabase::open(file.path(), QStringLiteral("damaged"));
            // ADD_FAILURE rather than FAIL keeps the loop running, so the connection and byte
            // checks below still run for this case.
            ADD_FAILURE() << c.damage << ": opened";
        } catch (const DbError &e) {
            // Every listed name must appear, so a message that reported only the first missing
            // item would fail the two-defect case.
            for (const QString &name : c.named)
                EXPECT_TRUE(e.text().contains(name)) << c.damage << ": " << e.text().toStdString();
        }
        EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("damaged"))) << c.damage;
        EXPECT_EQ(contents(file.path()), before) << c.damage;
    }
}

// Mode bits do not stop root, so the open runs in a child that has given up root.
TEST(LocalDatabase, RefusesAFileOrDirectoryItCannotWriteAtOpen)
{
    // A null refusal marks the case that must open; the other two expect the named refusal text.
    struct Case { const char *name; mode_t file; mode_t dir; const char *refusal; };
    const Case cases[] = {
        {"read-only file", 0444, 0777, "数据库文件不能写入"},
        {"read-only directory", 0666, 0555, "目录不能写入"},
        {"writable", 0666, 0777, nullptr},
    };
    for (const Case &c : cases) {
        TestDatabase file(TestDatabase::Content::Empty);
        file.release();
        const QByteArray before = contents(file.path());
        // The file and directory modes are set separately so that each case makes exactly one of
        // them unwritable.
        ASSERT_EQ(::chmod(QFile::encodeName(file.path()).constData(), c.file), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file.dir()).constData(), c.dir), 0);
        // The child's error text, or "opened", travels back through this pipe, because
        // expectations checked in the forked child would not reach the parent's test result.
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            ::close(channel[0]);
            // setgid must come before setuid, because once the uid is no longer root the process
            // cannot change its group. Exit code 3 marks a failure to drop root.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            QByteArray said = "opened";
            try {
                LocalDatabase::open(file.path(), QStringLiteral("child"));
                // Closing in the child checks that a successful open can be shut down cleanly by
                // name.
                LocalDatabase::close(QStringLiteral("child"));
            } catch (const DbError &e) {
                said = e.text().toUtf8();
            }
            // _exit skips atexit handlers and test teardown in the child; exit code 4 marks a
            // short write, so the parent's status check catches a message that was cut off.
            const bool written = ::write(channel[1], said.constData(), static_cast<size_t>(said.size())) == said.size();
            ::_exit(written ? 0 : 4);
        }
        ::close(channel[1]);
        // The read loop ends at end of file, which comes only after the child exits, because the
        // parent closed its own copy of the write end just before.
        QByteArray said;
        char buffer[512];
        for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        ::close(channel[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Status 0 means the child dropped root if it needed to and sent its whole message.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
        const QString text = QString::fromUtf8(said);
        if (c.refusal) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.refusal))) << c.name << ": " << said.toStdString();
            // The read-only file case must name the file's path, and the read-only directory case
            // must name the directory.
            EXPECT_TRUE(text.contains(c.file == 0444 ? file.path() : file.dir())) << c.name;
        } else {
            EXPECT_EQ(text, QStringLiteral("opened")) << c.name;
        }
        // After this check the directory is set back to 0700 so that the temporary files can be
        // removed.
        EXPECT_EQ(contents(file.path()), before) << c.name;
        ::chmod(QFile::encodeName(file.dir()).constData(), 0700);
    }
}

TEST(LocalDatabase, AFileLockedByAnotherWriterGivesAnErrorNotAHang)
{
    TestDatabase file;
    // An exclusive transaction on the test's own connection holds the write lock, so the second
    // open must fail with "locked" once the busy timeout runs out, rather than wait forever.
    SqlStatement(file.db(), QStringLiteral("begin exclusive")).exec();
    try {
        LocalDatabase::open(file.path(), QStringLiteral("second"));
        FAIL() << "opened a locked file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("locked"))) << e.text().toStdString();
    }
    // Rolling back releases the lock before the TestDatabase is destroyed.
    SqlStatement(file.db(), QStringLiteral("rollback")).exec();
}

TEST(LocalDatabase, CreateRefusesAnExistingFile)
{
    TestDatabase file;
    file.release();
    const QByteArray before = contents(file.path());
    // create must throw on an existing path without truncating or rewriting it, which the byte
    // comparison checks.
    EXPECT_THROW(LocalDatabase::create(file.path(), QStringLiteral("again")), DbError);
    EXPECT_EQ(contents(file.path()), before);
}

TEST(LocalDatabase, RunsWithARollbackJournalSyncedThroughItsDeletion)
{
    TestDatabase file;
    // In delete mode the rollback journal is removed at commit, and no write-ahead log file is
    // used.
    EXPECT_EQ(file.scalar(QStringLiteral("pragma journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(file.scalar(QStringLiteral("pragma synchronous")).toInt(), 3); // EXTRA
    // SQLite's busy_timeout is in milliseconds, so a locked file is retried for 3 seconds before
    // the error that the locked-file test expects.
    EXPECT_EQ(file.scalar(QStringLiteral("pragma busy_timeout")).toInt(), 3000);
}

// A child process writes and is killed; the parent then reads what survived.
int killedWriter(const QString &path, bool commitFirst)
{
    // Returns the signal that ended the child, or -1 if it exited normally. The child inserts 500
    // rows inside one transaction, commits only if asked, then sends itself SIGKILL so that no
    // destructor or rollback runs.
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
    // A child that returned normally instead of dying from the signal yields -1, which fails the
    // caller's ASSERT_EQ against SIGKILL.
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(LocalDatabase, ACommittedTransactionSurvivesAKillAndAnOpenOneVanishes)
{
    TestDatabase file;
    file.release();
    // The committed run must leave all 500 rows after the kill.
    ASSERT_EQ(killedWriter(file.path(), true), SIGKILL);
    EXPECT_EQ(file.scalar(QStringLiteral("select count(*) from tl_lsb002")).toInt(), 500);
    // The path is released again so that the second child can open it.
    file.release();

    // The second child dies with its transaction open, so on the next read SQLite rolls back from
    // the leftover journal: the count stays at 500 and the integrity check passes.
    ASSERT_EQ(killedWriter(file.path(), false), SIGKILL);
    EXPECT_EQ(file.scalar(QStringLiteral("select count(*) from tl_lsb002")).toInt(), 500);
    EXPECT_EQ(file.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
}

} // namespace
