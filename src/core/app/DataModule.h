#pragma once

#include <QSqlDatabase>
#include <QString>

// The register's two connections: `pos`, the local file, opened at start-up; `posmis`, the
// back office, opened only by the connect command.
class DataModule final
{
public:
    static QString fileName() { return QStringLiteral("tealux.mdb"); }
    static QString localName() { return QStringLiteral("pos"); }
    static QString backOfficeName() { return QStringLiteral("posmis"); }

    // Looks for tealux.mdb in the working directory, then opens the one in programDir.
    // On failure it shows the start-up message and requests the end of the program.
    explicit DataModule(const QString &programDir);
    // Closes the back office (with a message if that fails) and the local file.
    ~DataModule();
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;

    bool endRequested() const { return m_endRequested; }
    QSqlDatabase pos() const;
    QSqlDatabase posmis() const;

private:
    bool m_endRequested = false;
};
