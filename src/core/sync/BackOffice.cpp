/*
 * Manages the single named ODBC connection to the back office. connect() reads the server
 * settings, drops any earlier connection, builds the ODBC text through ConnectionText and opens
 * it. A failure there becomes the local status plus a message rather than an exception. close()
 * and the destructor both close the connection, but only close() reports a failure. online()
 * compares a status string with the online status to decide whether back-office work may run.
 */
#include "BackOffice.h"

#include "ConnectionText.h"
#include "ServerSettings.h"
#include "store/RegisterState.h"
#include "store/SqlStatement.h"

#include <QSqlError>

BackOffice::BackOffice(const QString &setupIniPath, int loginTimeoutSeconds)
    : m_setupIniPath(setupIniPath), m_loginTimeoutSeconds(loginTimeoutSeconds)
{
}

BackOffice::~BackOffice()
{
    // The inner block ends the db handle before removeDatabase, which expects no handle to the
    // connection to be alive.
    if (!QSqlDatabase::contains(connectionName()))
        return;
    {
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName());
}

BackOffice::Outcome BackOffice::connect()
{
    const ServerSettings settings = ServerSettings::read(m_setupIniPath);
    // A fresh driver each time, so no error of an earlier connection lingers in it.
    if (QSqlDatabase::contains(connectionName())) {
        {
            QSqlDatabase old = database();
            old.close();
        }
        QSqlDatabase::removeDatabase(connectionName());
    }
    // The connection text is stored before opening, so it is kept even when the open then fails.
    m_connectionText = ConnectionText::compose(settings);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName());
    db.setDatabaseName(ConnectionText::odbc(settings, kQueryTimeoutSeconds));
    // Without it a server that accepts and never answers holds the till for ever.
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(m_loginTimeoutSeconds));
    // HighPrecision has numeric values returned as strings, so amounts are not rounded through
    // double.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    try {
        if (!db.open())
            throw DbError(db.lastError().text());
        limitStatementTime(db, settings.driver);
    } catch (const DbError &error) {
        // Closing here also covers a failure in limitStatementTime after the open itself
        // succeeded.
        db.close();
        return {RegisterState::localStatus(),
                notice(QStringLiteral("连接数据库失败!\r\n") + error.text(), Prompter::Icon::Information)};
    }
    return {RegisterState::onlineStatus(), std::nullopt};
}

void BackOffice::limitStatementTime(const QSqlDatabase &db, const QString &driver)
{
    // FreeTDS takes its time-out in the connection string; psqlODBC leaves it to the session.
    if (!driver.contains(u"PostgreSQL", Qt::CaseInsensitive))
        return;
    // PostgreSQL takes the limit in milliseconds: 60 seconds becomes 60000.
    SqlStatement(db, QStringLiteral("SET statement_timeout = %1").arg(kQueryTimeoutSeconds * 1000)).exec();
}

std::optional<Prompter::Message> BackOffice::close()
{
    if (!QSqlDatabase::contains(connectionName()))
        return std::nullopt;
    QSqlDatabase db = database();
    if (!db.isOpen())
        return std::nullopt;
    // Only an error the closing itself reports counts, not one a statement left behind.
    const QString before = db.lastError().text();
    db.close();
    const QSqlError after = db.lastError();
    if (after.isValid() && after.text() != before)
        return notice(QStringLiteral("断开后台数据库异常!\r\n") + after.text(), Prompter::Icon::Information);
    return std::nullopt;
}

QSqlDatabase BackOffice::database() const
{
    return QSqlDatabase::database(connectionName(), false);
}

bool BackOffice::online(const QString &status)
{
    return status == RegisterState::onlineStatus();
}

Prompter::Message BackOffice::offlineMessage()
{
    return notice(QStringLiteral("请先进行连接服务器,当前状态没有联网"), Prompter::Icon::None);
}

Prompter::Message BackOffice::notice(const QString &text, Prompter::Icon icon)
{
    return {text, QStringLiteral("提示"), icon, Prompter::Buttons::Ok};
}
