#pragma once

#include <QString>

// Keeps a second copy of the till from running on this machine: an exclusive lock on a file
// named after the program, held until the process ends.
class SingleInstance final
{
public:
    static QString programName() { return QStringLiteral("茗岚系统ver2.1"); }

    // False when another process holds the lock.
    static bool acquire(const QString &name = programName());
    // Where the lock file lives: the user's runtime directory, else the system's temporary one.
    static QString lockPath(const QString &name);
};
