#pragma once

#include <QString>
#include <optional>

class IniFile;

// The back-office server as Setup.ini section "数据库设置" describes it, with the built-in values
// for missing keys and for a missing file (which differ in the user name).
struct ServerSettings final
{
    QString address;  // 服务器地址
    QString user;     // 服务器用户名
    QString password; // 服务器连接
    QString database; // 服务器数据库
    QString port;     // 服务器端口, as text
    int loginMode = 1; // 登录方式1: 0 integrated security, any other SQL Server authentication
    QString driver;   // ODBC驱动: the ODBC driver that reaches the server

    bool integratedSecurity() const { return loginMode == 0; }

    static ServerSettings read(const QString &setupIniPath);
    static ServerSettings read(const IniFile &ini);
    // Decimal, or hexadecimal after "0x"; nullopt for anything else.
    static std::optional<int> parseInteger(const QString &text);

    static QString section() { return QStringLiteral("数据库设置"); }
    static QString freeTdsDriver() { return QStringLiteral("FreeTDS"); }
    static QString postgresDriver() { return QStringLiteral("PostgreSQL Unicode"); }
};
