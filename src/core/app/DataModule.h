#pragma once

#include "app/ExitCode.h"

#include <QSqlDatabase>
#include <QString>

// The register's local file: `pos`, opened at start-up and held, with the lock that keeps every
// other till off the same file, for the whole run.
class DataModule final
{
public:
    static QString fileName() { return QStringLiteral("tealux.mdb"); }
    static QString localName() { return QStringLiteral("pos"); }

    // Looks for tealux.mdb in the working directory, then locks and opens the one in programDir.
    // On failure it shows the start-up message and requests the end of the program; when another
    // till holds the file it requests the end silently (anotherTill()).
    explicit DataModule(const QString &programDir);
    // Closes the local file and lets go of its lock.
    ~DataModule();
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;

    bool endRequested() const { return m_endRequested; }
    bool anotherTill() const { return m_anotherTill; }
    // Why the end was requested: Normal while the file is open.
    ExitCode refusal() const { return m_refusal; }
    QSqlDatabase pos() const;

private:
    QString m_path;
    bool m_locked = false;
    bool m_anotherTill = false;
    bool m_endRequested = false;
    ExitCode m_refusal = ExitCode::Normal;

    void refuse(ExitCode why);
};
