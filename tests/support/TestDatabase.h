#pragma once

#include "QtPrinters.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

// A fresh register file in a temporary directory, open on its own connection.
class TestDatabase final
{
public:
    enum class Content { Empty, Demo };
    explicit TestDatabase(Content content = Content::Demo, const QDate &today = QDate(2026, 12, 12));
    ~TestDatabase();

    QSqlDatabase db() const;
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    // Closes the connection, leaving the file for a program under test to open.
    void release();
    // Runs one statement with no parameters (fixture set-up).
    void exec(const QString &sql) const;
    QVariant scalar(const QString &sql) const;
    // Every row of every table but `except`, as text: equal dumps mean an unchanged file.
    QString dump(const QStringList &except = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connection;
};
