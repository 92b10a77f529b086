#pragma once

#include <QString>

// Keeps a second copy of the till from running: an exclusive lock on a file named after the
// program, and one on a lock file beside the data file, so that no two tills work on one file
// whatever their user or runtime directory. Both are held until the process ends or releases them.
class SingleInstance final
{
public:
    static QString programName() { return QStringLiteral("茗岚系统ver2.1"); }

    // False when another process holds the lock.
    static bool acquire(const QString &name = programName());
    // Where the lock file lives: the user's runtime directory, else the system's temporary one.
    static QString lockPath(const QString &name);

    enum class Lock {
        Held,        // this process holds it now
        Busy,        // another process holds it
        Unavailable, // the lock file cannot be opened or locked: the till must not start unguarded
    };
    // The lock file guarding a data file: its name with ".lock" appended, in the same directory.
    static QString dataLockPath(const QString &dataFile);
    // Takes the data file's lock, or joins it when this process holds it already (each call is
    // matched by a release). On Unavailable, *error says why.
    static Lock lockDataFile(const QString &dataFile, QString *error = nullptr);
    static void releaseDataFile(const QString &dataFile);
};
