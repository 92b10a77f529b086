#include "app/DataModule.h"
#include "app/ExitCode.h"
#include "app/SingleInstance.h"
#include "store/SqlStatement.h"

#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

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

// A file in the working directory but none beside the program: refused, and no lock file is left
// beside the program (an installed till outside any register).
TEST(Startup, NoFileBesideTheProgramLeavesNoLockThere)
{
    TestDatabase cwdFile;
    cwdFile.release();
    QTemporaryDir program;
    WorkingDirectory cwd(cwdFile.dir());
    ScriptedPrompter prompter;
    DataModule dm(program.path());
    EXPECT_EQ(dm.refusal(), ExitCode::FileUnusable);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().first().text.startsWith(QStringLiteral("数据库打开失败!,请检查数据库文件是否有误!\r\n")));
    EXPECT_TRUE(QDir(program.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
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
    EXPECT_EQ(second.exitCode(), exitStatus(ExitCode::AnotherTill));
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
    EXPECT_EQ(second.exitCode(), exitStatus(ExitCode::AnotherTill));
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

// A keyboard on the till's screen from outside: the till runs on Qt's VNC platform on a loopback
// port and this client sends key presses the way a viewer would (RFB 3.3, no authentication).
class VncKeyboard final
{
public:
    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // Connects once the till listens; false when it ended first or never listened.
    bool connectTo(quint16 port, QProcess &till)
    {
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired() && till.state() == QProcess::Running;) {
            m_socket.connectToHost(QHostAddress::LocalHost, port);
            if (m_socket.waitForConnected(1000) && handshake())
                return true;
            m_socket.abort();
            till.waitForFinished(100);
        }
        return false;
    }

    void press(quint32 keysym)
    {
        for (const quint8 down : {1, 0}) {
            QByteArray event(8, '\0');
            event[0] = 4; // KeyEvent
            event[1] = static_cast<char>(down);
            qToBigEndian(keysym, event.data() + 4);
            m_socket.write(event);
        }
        m_socket.waitForBytesWritten(1000);
    }

private:
    QByteArray read(qsizetype n)
    {
        QByteArray got;
        while (got.size() < n && (m_socket.bytesAvailable() > 0 || m_socket.waitForReadyRead(5000)))
            got += m_socket.read(n - got.size());
        return got;
    }

    bool handshake()
    {
        if (!read(12).startsWith("RFB "))
            return false;
        m_socket.write("RFB 003.003\n");
        if (read(4) != QByteArray("\0\0\0\1", 4)) // no authentication
            return false;
        m_socket.write("\1"); // shared
        const QByteArray init = read(24);
        if (init.size() != 24)
            return false;
        read(qFromBigEndian<quint32>(init.constData() + 20)); // the desktop's name
        return true;
    }

    QTcpSocket m_socket;
};

constexpr quint32 kReturn = 0xff0d;
constexpr quint32 kEscape = 0xff1b;

// Each refusal at start ends the process with its own code once its message is answered; a
// cancelled login is a normal end. The answer key is pressed until the till ends: one that
// arrives before the box is up is simply lost.
TEST(ExitCodes, EachRefusalAtStartEndsWithItsOwnCode)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &dir)> prepare; // the register directory, holding a demo tealux.mdb
        quint32 answer;
        ExitCode expected;
    };
    const auto remove = [](const QString &dir) { QFile::remove(QDir(dir).filePath(DataModule::fileName())); };
    const auto damage = [](const QString &dir) {
        QFile file(QDir(dir).filePath(DataModule::fileName()));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QByteArray("not a database\n").repeated(64));
    };
    const auto blockLock = [](const QString &dir) {
        QDir().mkdir(SingleInstance::dataLockPath(QDir(dir).filePath(DataModule::fileName())));
    };
    const Case cases[] = {
        {"no tealux.mdb in the working directory", remove, kReturn, ExitCode::MissingFile},
        {"a file that is no database", damage, kReturn, ExitCode::FileUnusable},
        {"a lock file that cannot be opened", blockLock, kReturn, ExitCode::FileUnusable},
        {"the login cancelled", [](const QString &) {}, kEscape, ExitCode::Normal},
    };
    for (const Case &c : cases) {
        TestDatabase data;
        data.release();
        c.prepare(data.dir());
        QTemporaryDir runtime;
        const quint16 port = VncKeyboard::freePort();
        QProcess till;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=1024x768:port=%1").arg(port));
        till.setProcessEnvironment(env);
        till.setWorkingDirectory(data.dir());
        const QString program = QDir(data.dir()).filePath(QStringLiteral("tealux"));
        ASSERT_TRUE(QFile::link(QStringLiteral(TEALUX_BINARY), program));
        till.start(program, {});
        ASSERT_TRUE(till.waitForStarted()) << c.name;
        VncKeyboard keyboard;
        ASSERT_TRUE(keyboard.connectTo(port, till)) << c.name << ": " << till.readAllStandardError().toStdString();
        for (QDeadlineTimer deadline(60000); till.state() == QProcess::Running && !deadline.hasExpired();) {
            keyboard.press(c.answer);
            till.waitForFinished(300);
        }
        if (till.state() == QProcess::Running) {
            till.kill();
            till.waitForFinished();
            ADD_FAILURE() << c.name << ": the till did not end";
            continue;
        }
        EXPECT_EQ(till.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(till.exitCode(), exitStatus(c.expected)) << c.name;
    }
}

// A register is a directory holding a link to the installed till: started through the link, the
// till takes the link's directory for its own and works on the file there.
TEST(ProgramDirectory, ALinksDirectoryNotItsTargetsHoldsTheFile)
{
    TestDatabase data;
    data.release();
    // Beside the link's target lies no register file at all: were it followed, the start would stop.
    QTemporaryDir installed;
    const QString target = QDir(installed.path()).filePath(QStringLiteral("tealux"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEALUX_BINARY), target));
    const QString link = QDir(data.dir()).filePath(QStringLiteral("tealux"));
    ASSERT_TRUE(QFile::link(target, link));
    QTemporaryDir runtime;
    QProcess till;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    till.setProcessEnvironment(env);
    till.setWorkingDirectory(data.dir());
    till.start(QStringLiteral("./tealux"), {});
    ASSERT_TRUE(till.waitForStarted());
    bool held = false;
    for (QDeadlineTimer deadline(60000); !held && !deadline.hasExpired() && till.state() == QProcess::Running;) {
        held = holdsFlock(till.processId(), SingleInstance::dataLockPath(data.path()));
        if (!held)
            till.waitForFinished(50);
    }
    EXPECT_TRUE(held) << "the till did not take the register's file: " << till.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(SingleInstance::dataLockPath(QDir(installed.path()).filePath(DataModule::fileName()))));
    till.kill();
    till.waitForFinished();
}

} // namespace
