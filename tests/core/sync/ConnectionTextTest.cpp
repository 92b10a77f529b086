/*
 * Tests the two connection strings ConnectionText builds from ServerSettings. One is the fixed
 * display text, whose shape depends on login mode and port. The other is the ODBC string for each
 * driver, which a strict local parser checks key by key. The awkward-value test sends braces,
 * semicolons, equals signs and spaces through user, password and database, to show each survives
 * escaping and cannot add another key.
 */
#include "sync/ConnectionText.h"
#include "sync/ServerSettings.h"

#include <QMap>
#include <gtest/gtest.h>
#include <optional>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Builds settings with defaults for the fields most cases leave alone; port and mode are passed
// raw, so trimming and mode handling are left to ConnectionText.
ServerSettings settings(const char *address, const char *port, int mode, const char *driver = "FreeTDS",
                        const char *user = "sa", const char *password = "", const char *database = "tldata")
{
    ServerSettings r;
    r.address = s(address);
    r.port = s(port);
    r.loginMode = mode;
    r.driver = s(driver);
    r.user = s(user);
    r.password = s(password);
    r.database = s(database);
    return r;
}

// Reads an ODBC connection string the way the standard describes it: key=value pairs split by
// ';', a value in braces runs to the closing brace, and "}}" inside braces stands for '}'.
std::optional<QMap<QString, QString>> parseOdbc(const QString &text)
{
    // Keys are upper-cased so the comparison ignores their case, while values keep their case and
    // spaces exactly.
    QMap<QString, QString> result;
    qsizetype i = 0;
    while (i < text.size()) {
        // A segment without '=' makes the whole string invalid, returning nullopt.
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            return std::nullopt;
        const QString key = text.mid(i, eq - i).toUpper();
        i = eq + 1;
        QString value;
        // A braced value is read one character at a time: {a}}b} yields a}b, since a doubled brace
        // is one literal brace and a single one ends the value.
        if (i < text.size() && text.at(i) == u'{') {
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt;
                if (text.at(i) == u'}') {
                    if (i + 1 < text.size() && text.at(i + 1) == u'}') {
                        value += u'}';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i);
            }
            // After the closing brace only ';' or the end of text may follow; anything else
            // rejects the string.
            if (i < text.size() && text.at(i) != u';')
                return std::nullopt;
        } else {
            // An unbraced value runs to the next ';' or the end and must not contain any brace, so
            // a value that needed braces but lacks them fails here.
            const qsizetype end = text.indexOf(u';', i);
            value = text.mid(i, end < 0 ? -1 : end - i);
            if (value.contains(u'{') || value.contains(u'}'))
                return std::nullopt;
            i = end < 0 ? text.size() : end;
        }
        // A repeated key is rejected, which catches a value that slipped in a second UID or
        // DATABASE.
        if (result.contains(key))
            return std::nullopt;
        result.insert(key, value);
        // Steps past the ';', or past the end when the value was last, so the loop then stops.
        ++i; // the ';'
    }
    return result;
}

} // namespace

TEST(ConnectionText, ComposedTextForEachLoginModeAndPort)
{
    // Modes 1, 2 and -1 give the password form, and mode 0 gives the integrated form with no user
    // or password. A blank or all-space port drops the ',port' suffix, and ' 1500 ' is trimmed to
    // 1500.
    const struct
    {
        ServerSettings in;
        const char *text;
    } rows[] = {
        {settings("(local)", "1433", 1),
         "Provider=SQLOLEDB.1;Password=\"\";Persist Security Info=True;User ID=sa;Initial Catalog=tldata;"
         "Data Source=(local),1433"},
        {settings("总部\\SQL2008", " 1500 ", 2, "FreeTDS", "{i", "p;w\"x", "茶饮"),
         "Provider=SQLOLEDB.1;Password=\"p;w\"x\";Persist Security Info=True;User ID={i;Initial Catalog=茶饮;"
         "Data Source=总部\\SQL2008,1500"},
        {settings("10.1.2.3", "   ", -1),
         "Provider=SQLOLEDB.1;Password=\"\";Persist Security Info=True;User ID=sa;Initial Catalog=tldata;"
         "Data Source=10.1.2.3"},
        {settings("server", "", 0, "FreeTDS", "ignored", "ignored"),
         "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=tldata;"
         "Data Source=server"},
        {settings("server", "1433", 0),
         "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=tldata;"
         "Data Source=server,1433"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ConnectionText::compose(row.in), s(row.text));
}

TEST(ConnectionText, OdbcStringPerDriver)
{
    using Map = QMap<QString, QString>;
    // As the rows show, FreeTDS adds TDS version and charset, and it splits a backslash instance
    // off the server only when a port is given. It maps (local) to localhost and uses a
    // trusted-connection key for mode 0. PostgreSQL omits user and password in mode 0. Any other
    // driver gets server and port joined as one data source.
    const struct
    {
        const char *name;
        ServerSettings in;
        Map expected;
    } rows[] = {
        {"freetds",
         settings("10.0.0.5", "1433", 1, "FreeTDS", "sa", "pw", "tldata"),
         {{s("DRIVER"), s("FreeTDS")}, {s("SERVER"), s("10.0.0.5")}, {s("PORT"), s("1433")},
          {s("DATABASE"), s("tldata")}, {s("UID"), s("sa")}, {s("PWD"), s("pw")},
          {s("TDS_VERSION"), s("7.4")}, {s("CLIENTCHARSET"), s("UTF-8")}}},
        {"freetds instance, port wins",
         settings("host\\inst", "1500", 1, "FreeTDS", "u", ""),
         {{s("DRIVER"), s("FreeTDS")}, {s("SERVER"), s("host")}, {s("PORT"), s("1500")},
          {s("DATABASE"), s("tldata")}, {s("UID"), s("u")}, {s("PWD"), s("")},
          {s("TDS_VERSION"), s("7.4")}, {s("CLIENTCHARSET"), s("UTF-8")}}},
        {"freetds instance without port",
         settings("host\\inst", " ", 1, "FreeTDS", "u", "x"),
         {{s("DRIVER"), s("FreeTDS")}, {s("SERVER"), s("host\\inst")}, {s("DATABASE"), s("tldata")},
          {s("UID"), s("u")}, {s("PWD"), s("x")}, {s("TDS_VERSION"), s("7.4")}, {s("CLIENTCHARSET"), s("UTF-8")}}},
        {"freetds integrated, (local)",
         settings("(local)", "1433", 0, "FreeTDS", "sa", "secret"),
         {{s("DRIVER"), s("FreeTDS")}, {s("SERVER"), s("localhost")}, {s("PORT"), s("1433")},
          {s("DATABASE"), s("tldata")}, {s("TRUSTED_CONNECTION"), s("Yes")},
          {s("TDS_VERSION"), s("7.4")}, {s("CLIENTCHARSET"), s("UTF-8")}}},
        {"postgres",
         settings("127.0.0.1", "5433", 1, "PostgreSQL Unicode", "店长", "a;b", "茶饮"),
         {{s("DRIVER"), s("PostgreSQL Unicode")}, {s("SERVER"), s("127.0.0.1")}, {s("PORT"), s("5433")},
          {s("DATABASE"), s("茶饮")}, {s("UID"), s("店长")}, {s("PWD"), s("a;b")}}},
        {"postgres integrated, no port",
         settings("db.shop", "", 0, "PostgreSQL Unicode", "sa", "secret"),
         {{s("DRIVER"), s("PostgreSQL Unicode")}, {s("SERVER"), s("db.shop")}, {s("DATABASE"), s("tldata")}}},
        {"other driver takes the data source",
         settings("host\\inst", "1500", 1, "ODBC Driver 18 for SQL Server", "u", "p"),
         {{s("DRIVER"), s("ODBC Driver 18 for SQL Server")}, {s("SERVER"), s("host\\inst,1500")},
          {s("DATABASE"), s("tldata")}, {s("UID"), s("u")}, {s("PWD"), s("p")}}},
    };
    for (const auto &row : rows) {
        const QString text = ConnectionText::odbc(row.in);
        EXPECT_EQ(parseOdbc(text), row.expected) << row.name << ": " << text.toStdString();
    }
}

TEST(ConnectionText, AwkwardValuesSurviveTheOdbcString)
{
    const char *awkward[] = {"}", "{", "a}b", "}}", "pw;UID=root", "{x};DATABASE=other", " lead", "trail ",
                             "=", "密码}", "a}}}b{", ""};
    for (const char *value : awkward) {
        for (const char *driver : {"FreeTDS", "PostgreSQL Unicode"}) {
            // The same value goes into user, password and database at once; the second argument is
            // the query time-out, which the last test shows FreeTDS writes as TIMEOUT.
            const QString text = ConnectionText::odbc(settings("h", "1", 1, driver, value, value, value), 30);
            const auto parsed = parseOdbc(text);
            ASSERT_TRUE(parsed.has_value()) << text.toStdString();
            // Exact equality shows leading and trailing spaces are kept and that a value like
            // pw;UID=root stayed inside its own key.
            EXPECT_EQ(parsed->value(s("PWD")), s(value)) << text.toStdString();
            EXPECT_EQ(parsed->value(s("UID")), s(value)) << text.toStdString();
            EXPECT_EQ(parsed->value(s("DATABASE")), s(value)) << text.toStdString();
            EXPECT_EQ(parsed->value(s("SERVER")), s("h"));
        }
    }
}

TEST(ConnectionText, FreeTdsCarriesTheQueryTimeOut)
{
    const auto parsed = parseOdbc(ConnectionText::odbc(settings("h", "1433", 1), 60));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->value(s("TIMEOUT")), s("60"));
}
