#include "ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace ProgramDir {

QString fromInvocation(const QByteArray &argv0, const QString &workingDir, const QByteArray &searchPath)
{
    if (argv0.isEmpty())
        return {};
    const QString invoked = QFile::decodeName(argv0);
    // A name with a slash is a path; cleanPath drops "." and ".." by name, never following a link.
    if (argv0.contains('/'))
        return QFileInfo(QDir::cleanPath(QDir(workingDir).absoluteFilePath(invoked))).path();
    // A bare name was found in PATH the way the shell finds it: the first directory holding it executable.
    for (const QByteArray &entry : searchPath.split(':')) {
        const QString dir = QDir(workingDir).absoluteFilePath(entry.isEmpty() ? QStringLiteral(".") : QFile::decodeName(entry));
        const QString candidate = QDir(dir).filePath(invoked);
        if (::access(QFile::encodeName(candidate).constData(), X_OK) == 0 && !QFileInfo(candidate).isDir())
            return QDir::cleanPath(dir);
    }
    return {};
}

} // namespace ProgramDir
