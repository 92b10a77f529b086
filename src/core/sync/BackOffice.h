#pragma once

#include "store/Prompter.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The back-office connection `posmis`: opened by the connect command from Setup.ini, used by the
// receive, update and upload operations, closed at the end. No other code names the connection.
class BackOffice final
{
public:
    // How long opening may wait for a server that accepts and never answers.
    static constexpr int kLoginTimeoutSeconds = 5;
    // How long one back-office statement may run before the server or driver gives up.
    static constexpr int kQueryTimeoutSeconds = 60;

    struct Outcome
    {
        QString status;                          // "网络" or "本地"
        std::optional<Prompter::Message> message; // what to show, when anything
    };

    explicit BackOffice(const QString &setupIniPath, int loginTimeoutSeconds = kLoginTimeoutSeconds);
    // Closes silently and forgets the connection; call close() first to learn of a failure.
    ~BackOffice();
    BackOffice(const BackOffice &) = delete;
    BackOffice &operator=(const BackOffice &) = delete;

    static QString connectionName() { return QStringLiteral("posmis"); }

    // Reads Setup.ini, closes an earlier connection, opens anew. On failure the connection stays
    // closed and the outcome carries "连接数据库失败!" with the driver's text.
    Outcome connect();
    // At the end of the program: the "断开后台数据库异常!" message when closing reported an error.
    std::optional<Prompter::Message> close();
    QSqlDatabase database() const;
    // The fixed connection text of the last connect (empty before any).
    QString connectionText() const { return m_connectionText; }

    // The gate of the receive, update and upload operations: they run only when this is true.
    static bool online(const QString &status);
    // What the gate shows when it refuses.
    static Prompter::Message offlineMessage();

private:
    static Prompter::Message notice(const QString &text, Prompter::Icon icon);
    // Per-connection statement time-out for drivers that take it only after connecting.
    static void limitStatementTime(const QSqlDatabase &db, const QString &driver);

    QString m_setupIniPath;
    int m_loginTimeoutSeconds;
    QString m_connectionText;
};
