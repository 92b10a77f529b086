#include "app/DataModule.h"
#include "app/SingleInstance.h"
#include "store/SqlStatement.h"

#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs with a chosen working directory and restores the old one.
class WorkingDirectory final
{
public:
    explicit WorkingDirectory(const QString &dir) : m_old(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~WorkingDirectory() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

TEST(Startup, NoFileInTheWorkingDirectoryShowsTheMissingFileMessage)
{
    QTemporaryDir empty;
    WorkingDirectory cwd(empty.path());
    ScriptedPrompter prompter;
    DataModule dm(empty.path());
    EXPECT_TRUE(dm.endRequested());
    ASSERT_EQ(prompter.messages().size(), 1);
    const Prompter::Message &m = prompter.messages().first();
    EXPECT_EQ(m.text, QStringLiteral("对不起,当前目录下找不到tealux.mdb文件!程序不能继续!"));
    EXPECT_EQ(m.caption, QStringLiteral("提示"));
    EXPECT_EQ(m.icon, Prompter::Icon::Warning);
    EXPECT_FALSE(dm.pos().isOpen());
}

TEST(Startup, ABadFileShowsTheOpenFailedMessageWithTheEnginesText)
{
    QTemporaryDir dir;
    QFile bad(dir.filePath(QStringLiteral("tealux.mdb")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray("not a database at all, just some text\n").repeated(100));
    bad.close();
    WorkingDirectory cwd(dir.path());
    ScriptedPrompter prompter;
    DataModule dm(dir.path());
    EXPECT_TRUE(dm.endRequested());
    ASSERT_EQ(prompter.messages().size(), 1);
    const Prompter::Message &m = prompter.messages().first();
    const QString head = QStringLiteral("数据库打开失败!,请检查数据库文件是否有误!\r\n");
    EXPECT_TRUE(m.text.startsWith(head)) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("not a database"))) << m.text.toStdString();
    EXPECT_EQ(m.caption, QStringLiteral("提示"));
    EXPECT_EQ(m.icon, Prompter::Icon::Information);
}

TEST(Startup, TheFileBesideTheProgramIsOpenedWhateverTheWorkingDirectoryHolds)
{
    TestDatabase beside;   // the program's directory
    TestDatabase elsewhere; // the working directory, with a file that only passes the existence test
    beside.exec(QStringLiteral("insert into tl_101(编码,杯量) values('99','特大杯')"));
    beside.release();
    elsewhere.release();
    WorkingDirectory cwd(elsewhere.dir());
    ScriptedPrompter prompter;
    {
        DataModule dm(beside.dir());
        ASSERT_FALSE(dm.endRequested());
        EXPECT_TRUE(dm.pos().isOpen());
        SqlStatement q(dm.pos(), QStringLiteral("select count(*) from tl_101 where 编码='99'"));
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    // Ending without ever connecting to the back office shows nothing.
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_FALSE(QSqlDatabase::contains(DataModule::localName()));
}

TEST(Startup, TheTillsOwnConnectionSyncsTheJournalsDeletionAndWaitsForALockedFile)
{
    TestDatabase beside;
    beside.release();
    WorkingDirectory cwd(beside.dir());
    ScriptedPrompter prompter;
    DataModule dm(beside.dir());
    ASSERT_FALSE(dm.endRequested());
    const auto pragma = [&](const char *name) {
        SqlStatement q(dm.pos(), QStringLiteral("pragma ") + QString::fromUtf8(name));
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    };
    EXPECT_EQ(pragma("journal_mode").toString(), QStringLiteral("delete"));
    EXPECT_EQ(pragma("synchronous").toInt(), 3); // EXTRA
    EXPECT_EQ(pragma("busy_timeout").toInt(), 3000);
}

TEST(Startup, AMissingColumnShowsTheOpenFailedMessageNamingIt)
{
    TestDatabase beside;
    beside.exec(QStringLiteral("alter table pos_login drop column usepass"));
    beside.release();
    WorkingDirectory cwd(beside.dir());
    ScriptedPrompter prompter;
    DataModule dm(beside.dir());
    EXPECT_TRUE(dm.endRequested());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().first().text.startsWith(QStringLiteral("数据库打开失败!,请检查数据库文件是否有误!\r\n")));
    EXPECT_TRUE(prompter.messages().first().text.contains(QStringLiteral("pos_login.usepass")));
    EXPECT_FALSE(dm.pos().isOpen());
}

// Holds a data file's lock the way another till's process would: its own descriptor.
class ForeignLock final
{
public:
    explicit ForeignLock(const QString &dataFile)
        : m_fd(::open(QFile::encodeName(SingleInstance::dataLockPath(dataFile)).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666))
    {
    }
    ~ForeignLock() { ::close(m_fd); }
    ForeignLock(const ForeignLock &) = delete;
    ForeignLock &operator=(const ForeignLock &) = delete;
    bool take() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }

private:
    int m_fd;
};

// Whether the process holds an exclusive flock on the file, as the kernel lists it in /proc/locks
// ("1: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF").
bool holdsFlock(qint64 pid, const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 6 && f.at(1) == "FLOCK" && f.at(3) == "WRITE" && f.at(4).toLongLong() == pid
            && f.at(5).split(':').value(2).toULongLong() == static_cast<qulonglong>(info.st_ino))
            return true;
    }
    return false;
}

TEST(DataFileLock, AFileLockedByAnotherTillEndsTheStartSilently)
{
    TestDatabase beside;
    beside.release();
    ForeignLock other(beside.path());
    ASSERT_TRUE(other.take());
    WorkingDirectory cwd(beside.dir());
    ScriptedPrompter prompter;
    DataModule dm(beside.dir());
    EXPECT_TRUE(dm.endRequested());
    EXPECT_TRUE(dm.anotherTill());
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_FALSE(dm.pos().isOpen());
}

TEST(DataFileLock, IsHeldForTheRunAndSharedWithinTheProcess)
{
    TestDatabase beside;
    beside.release();
    WorkingDirectory cwd(beside.dir());
    ScriptedPrompter prompter;
    {
        ASSERT_EQ(SingleInstance::lockDataFile(beside.path()), SingleInstance::Lock::Held); // as main() does
        DataModule dm(beside.dir());
        ASSERT_FALSE(dm.endRequested());
        SingleInstance::releaseDataFile(beside.path());
        ForeignLock other(beside.path());
        EXPECT_FALSE(other.take()); // still held by the data module
    }
    ForeignLock other(beside.path());
    EXPECT_TRUE(other.take());
}

// A lock file that cannot be opened refuses the start, naming it: the guard never fails open.
// (A directory in its place stops root too.)
TEST(DataFileLock, ALockFileThatCannotBeOpenedRefusesTheStartNamingIt)
{
    TestDatabase beside;
    beside.release();
    const QString lockFile = SingleInstance::dataLockPath(beside.path());
    ASSERT_TRUE(QDir().mkdir(lockFile));
    WorkingDirectory cwd(beside.dir());
    ScriptedPrompter prompter;
    DataModule dm(beside.dir());
    EXPECT_TRUE(dm.endRequested());
    EXPECT_FALSE(dm.anotherTill());
    ASSERT_EQ(prompter.messages().size(), 1);
    const Prompter::Message &m = prompter.messages().first();
    EXPECT_TRUE(m.text.contains(lockFile)) << m.text.toStdString();
    EXPECT_EQ(m.caption, QStringLiteral("提示"));
    EXPECT_FALSE(dm.pos().isOpen());
}

TEST(SingleInstance, ASecondLockOnTheSameNameIsRefused)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_TRUE(SingleInstance::acquire(QStringLiteral("一号测试锁")));
    EXPECT_FALSE(SingleInstance::acquire(QStringLiteral("一号测试锁")));
    EXPECT_TRUE(SingleInstance::acquire(QStringLiteral("二号测试锁")));
    EXPECT_TRUE(SingleInstance::lockPath(QStringLiteral("x")).startsWith(runtime.path()));
}

TEST(SingleInstance, ASecondTillEndsAtOnceAndSilently)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    ASSERT_TRUE(SingleInstance::acquire()); // this test process plays the running till

    QTemporaryDir empty; // no tealux.mdb: were the guard to fail, the till would stop at a message box
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(empty.path());
    second.start(QStringLiteral(TEALUX_BINARY), {});
    ASSERT_TRUE(second.waitForStarted());
    const bool ended = second.waitForFinished(10000);
    if (!ended)
        second.kill();
    ASSERT_TRUE(ended) << "the second copy kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
}

// Two tills on one file, each with its own runtime directory (another user, another session):
// the second ends at once and silently while the first goes on.
TEST(SingleInstance, ASecondTillOnTheSameFileEndsWhateverItsRuntimeDirectory)
{
    TestDatabase data;
    data.release();
    const QString program = QDir(data.dir()).filePath(QStringLiteral("tealux"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEALUX_BINARY), program)); // the data file lies beside the program
    QTemporaryDir runtime1;
    QTemporaryDir runtime2;
    const auto start = [&](QProcess &till, const QString &runtime) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        till.setProcessEnvironment(env);
        till.setWorkingDirectory(data.dir());
        till.start(program, {});
        return till.waitForStarted();
    };
    QProcess first;
    ASSERT_TRUE(start(first, runtime1.path()));
    // Wait (not a timing check) until the first till holds the file; probing with a lock of our own
    // could itself turn the first till away.
    bool held = false;
    for (QDeadlineTimer deadline(60000); !held && !deadline.hasExpired() && first.state() == QProcess::Running;) {
        held = holdsFlock(first.processId(), SingleInstance::dataLockPath(data.path()));
        if (!held)
            first.waitForFinished(50);
    }
    ASSERT_TRUE(held) << "the first till never took the data file's lock: "
                      << first.readAllStandardError().toStdString();

    QProcess second;
    ASSERT_TRUE(start(second, runtime2.path()));
    const bool ended = second.waitForFinished(30000);
    if (!ended)
        second.kill();
    EXPECT_TRUE(ended) << "the second till kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

} // namespace
