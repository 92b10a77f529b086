/*
 * Opens the register's local file. The file name must exist in the working directory, and the copy
 * beside the program must be a file. That file's lock is taken through SingleInstance, and it is
 * then opened as the connection localName(). Every failure records its exit code through refuse
 * and returns with the object still alive, so the caller must check endRequested() before using
 * pos(). The destructor closes the connection and releases the lock only if this object took it.
 */
#include "DataModule.h"

#include "app/SingleInstance.h"
#include "store/LocalDatabase.h"
#include "store/Prompter.h"
#include "store/SqlStatement.h"

#include <QDir>
#include <QFileInfo>

DataModule::DataModule(const QString &programDir) : m_path(QDir(programDir).filePath(fileName()))
{
    // fileName() is relative, so this checks the working directory, not programDir. Started from
    // /tmp with the program in /opt/till, both /tmp/tealux.mdb and /opt/till/tealux.mdb must
    // exist.
    if (!QFileInfo::exists(fileName())) {
        Prompter::show(QStringLiteral("对不起,当前目录下找不到tealux.mdb文件!程序不能继续!"), QStringLiteral("提示"),
                       Prompter::Icon::Warning);
        refuse(ExitCode::MissingFile);
        return;
    }
    // Checked before the lock, which would otherwise leave a lock file beside a program with no register.
    if (!QFileInfo(m_path).isFile()) {
        Prompter::show(QStringLiteral("数据库打开失败!,请检查数据库文件是否有误!\r\n找不到文件: ") + m_path,
                       QStringLiteral("提示"), Prompter::Icon::Information);
        refuse(ExitCode::FileUnusable);
        return;
    }
    QString why;
    switch (SingleInstance::lockDataFile(m_path, &why)) {
    case SingleInstance::Lock::Held:
        // Recorded so that the destructor releases the lock exactly once, matching this one
        // counted lockDataFile call.
        m_locked = true;
        break;
    case SingleInstance::Lock::Busy:
        m_anotherTill = true; // ends silently, as a second copy does
        refuse(ExitCode::AnotherTill);
        return;
    case SingleInstance::Lock::Unavailable:
        Prompter::show(QStringLiteral("无法锁定数据库文件,程序不能继续!\r\n锁文件: ")
                           + QDir::toNativeSeparators(QFileInfo(SingleInstance::dataLockPath(m_path)).absoluteFilePath())
                           + QStringLiteral(" (") + why + QLatin1Char(')'),
                       QStringLiteral("提示"), Prompter::Icon::Warning);
        refuse(ExitCode::FileUnusable);
        return;
    }
    // When the open fails the lock stays held, with m_locked set, until the destructor releases
    // it.
    try {
        LocalDatabase::open(m_path, localName());
    } catch (const DbError &error) {
        Prompter::show(QStringLiteral("数据库打开失败!,请检查数据库文件是否有误!\r\n") + error.text(),
                       QStringLiteral("提示"), Prompter::Icon::Information);
        refuse(ExitCode::FileUnusable);
    }
}

void DataModule::refuse(ExitCode why)
{
    // Nothing ends here: the flags are only read by the caller, and each failing path calls this
    // once before returning.
    m_endRequested = true;
    m_refusal = why;
}

DataModule::~DataModule()
{
    LocalDatabase::close(localName());
    if (m_locked)
        SingleInstance::releaseDataFile(m_path);
}

QSqlDatabase DataModule::pos() const
{
    // Passing false returns the registered connection without trying to open it again.
    return QSqlDatabase::database(localName(), false);
}
