#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

struct HeldLock
{
    int fd = -1;
    int users = 0;
};

// A second flock on a new descriptor would conflict with our own, so the process shares one.
QHash<QString, HeldLock> &heldLocks()
{
    static QHash<QString, HeldLock> held;
    return held;
}

QString key(const QString &dataFile)
{
    return QFileInfo(SingleInstance::dataLockPath(dataFile)).absoluteFilePath();
}

} // namespace

QString SingleInstance::lockPath(const QString &name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool SingleInstance::acquire(const QString &name)
{
    const QByteArray path = QFile::encodeName(lockPath(name));
    // Close-on-exec, or a child process would inherit the lock and outlive us holding it.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // the data file's lock, which never fails open, still guards the file
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true; // the descriptor stays open, and the lock held, until the process ends
}

QString SingleInstance::dataLockPath(const QString &dataFile)
{
    return dataFile + QStringLiteral(".lock");
}

SingleInstance::Lock SingleInstance::lockDataFile(const QString &dataFile, QString *error)
{
    const QString path = key(dataFile);
    HeldLock &held = heldLocks()[path];
    if (held.users > 0) {
        ++held.users;
        return Lock::Held;
    }
    const auto unavailable = [&](int code) {
        heldLocks().remove(path);
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        return Lock::Unavailable;
    };
    // Read-only is enough for flock, and 0666 under the umask lets a till of another user open it too.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return unavailable(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            heldLocks().remove(path);
            return Lock::Busy;
        }
        return unavailable(code);
    }
    held = {fd, 1};
    return Lock::Held;
}

void SingleInstance::releaseDataFile(const QString &dataFile)
{
    const QString path = key(dataFile);
    auto it = heldLocks().find(path);
    if (it == heldLocks().end())
        return;
    if (--it->users > 0)
        return;
    ::close(it->fd); // the lock file stays: removing it would let two tills lock two different files
    heldLocks().erase(it);
}
