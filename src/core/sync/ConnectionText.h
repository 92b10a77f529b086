#pragma once

#include <QString>

struct ServerSettings;

// The back-office connection text, composed exactly as the till has always composed it, and
// its translation into a connection string for the ODBC driver that reaches the server.
class ConnectionText final
{
public:
    // "," and the trimmed port, or empty when the port is blank.
    static QString portSuffix(const QString &port);
    // The server address followed by the port suffix: "host,1433", "host\inst,1500", "host".
    static QString dataSource(const ServerSettings &settings);
    // The fixed text for the login mode (password quoted unchanged).
    static QString compose(const ServerSettings &settings);

    // The ODBC connection string for settings.driver: FreeTDS, PostgreSQL Unicode, or any other
    // driver taking a SQL Server style SERVER. queryTimeoutSeconds > 0 asks FreeTDS for a
    // statement time-out (other drivers get theirs after connecting).
    static QString odbc(const ServerSettings &settings, int queryTimeoutSeconds = 0);
    // "key=value;" with the value braced when it could end or open an attribute early.
    static QString attribute(const QString &key, const QString &value, bool alwaysBrace = false);
};
