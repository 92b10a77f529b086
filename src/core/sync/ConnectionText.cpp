/*
 * Builds the text used to reach the back-office server from the saved settings. compose() gives
 * the fixed OLE DB style string that BackOffice keeps, while odbc() gives the string that is
 * actually opened. odbc() splits the data source into host, instance and port with endpointOf(),
 * then lays them out the way the chosen driver expects. Each value passes through attribute(),
 * which braces it when needed.
 */
#include "ConnectionText.h"

#include "ServerSettings.h"

// A blank or space-only port adds nothing; otherwise ",port" follows the address, so " 1433 "
// gives ",1433".
QString ConnectionText::portSuffix(const QString &port)
{
    const QString trimmed = port.trimmed();
    return trimmed.isEmpty() ? QString() : u',' + trimmed;
}

QString ConnectionText::dataSource(const ServerSettings &settings)
{
    return settings.address + portSuffix(settings.port);
}

QString ConnectionText::compose(const ServerSettings &settings)
{
    if (settings.integratedSecurity())
        return u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog="
            + settings.database + u";Data Source=" + dataSource(settings);
    // Without integrated security, the user name and the quoted password are included.
    return u"Provider=SQLOLEDB.1;Password=\"" + settings.password
        + u"\";Persist Security Info=True;User ID=" + settings.user + u";Initial Catalog="
        + settings.database + u";Data Source=" + dataSource(settings);
}

namespace {

// The parts of a data source "host[\instance][,port]".
struct Endpoint
{
    QString host;
    QString instance;
    QString port;
};

// The port is split off at the first comma before the instance is split off at the first
// backslash, so srv\inst,1500 gives host srv, instance inst and port 1500.
Endpoint endpointOf(const QString &dataSource)
{
    Endpoint e;
    QString server = dataSource;
    const qsizetype comma = server.indexOf(u',');
    if (comma >= 0) {
        e.port = server.mid(comma + 1).trimmed();
        server = server.left(comma);
    }
    server = server.trimmed();
    const qsizetype slash = server.indexOf(u'\\');
    if (slash >= 0) {
        e.instance = server.mid(slash + 1);
        server = server.left(slash);
    }
    // The SQL Server client's names for this machine.
    if (server == u"." || server.compare(u"(local)", Qt::CaseInsensitive) == 0)
        server = QStringLiteral("localhost");
    e.host = server;
    return e;
}

} // namespace

QString ConnectionText::odbc(const ServerSettings &s, int queryTimeoutSeconds)
{
    const Endpoint e = endpointOf(dataSource(s));
    // The driver name is always braced, since driver names commonly contain spaces.
    QString text = attribute(QStringLiteral("DRIVER"), s.driver, true);
    const bool freeTds = s.driver.compare(ServerSettings::freeTdsDriver(), Qt::CaseInsensitive) == 0;
    const bool postgres = s.driver.contains(u"PostgreSQL", Qt::CaseInsensitive);
    if (freeTds) {
        // An explicit port wins over the instance name, as with the SQL Server client; without
        // a port FreeTDS asks the server's browser service for the instance's port.
        if (e.port.isEmpty() && !e.instance.isEmpty())
            text += attribute(QStringLiteral("SERVER"), e.host + u'\\' + e.instance);
        else
            text += attribute(QStringLiteral("SERVER"), e.host);
        if (!e.port.isEmpty())
            text += attribute(QStringLiteral("PORT"), e.port);
    } else if (postgres) {
        text += attribute(QStringLiteral("SERVER"), e.host);
        if (!e.port.isEmpty())
            text += attribute(QStringLiteral("PORT"), e.port);
    } else {
        // Other drivers get the data source as typed, with the instance and port in SQL Server's
        // own form.
        text += attribute(QStringLiteral("SERVER"), dataSource(s).trimmed());
    }
    text += attribute(QStringLiteral("DATABASE"), s.database);
    if (s.integratedSecurity()) {
        // PostgreSQL: peer or trust authentication as the operating-system user.
        if (!postgres)
            text += attribute(QStringLiteral("Trusted_Connection"), QStringLiteral("Yes"));
    } else {
        text += attribute(QStringLiteral("UID"), s.user);
        // The password is always braced, so characters such as ; or a leading space cannot end it
        // or change it.
        text += attribute(QStringLiteral("PWD"), s.password, true);
    }
    if (freeTds) {
        text += attribute(QStringLiteral("TDS_Version"), QStringLiteral("7.4"));
        text += attribute(QStringLiteral("ClientCharset"), QStringLiteral("UTF-8"));
        // A time-out of 0 or less leaves the Timeout attribute out.
        if (queryTimeoutSeconds > 0)
            text += attribute(QStringLiteral("Timeout"), QString::number(queryTimeoutSeconds));
    }
    return text;
}

QString ConnectionText::attribute(const QString &key, const QString &value, bool alwaysBrace)
{
    // Values holding a separator, a brace, = or surrounding spaces are braced, and each closing
    // brace is doubled: a;b}c becomes {a;b}}c}.
    const bool brace = alwaysBrace || value.contains(u';') || value.contains(u'{') || value.contains(u'}')
        || value.contains(u'=') || value != value.trimmed();
    if (!brace)
        return key + u'=' + value + u';';
    QString escaped = value;
    escaped.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return key + u"={" + escaped + u"};";
}
