#include "app/DataModule.h"
#include "app/SingleInstance.h"
#include "store/SqlStatement.h"

#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
