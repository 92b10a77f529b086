/*
 * Reads the back-office server settings from Setup.ini's section and fills each missing key with a
 * built-in value. The path overload only loads the file and defers to the IniFile overload.
 */
#include "ServerSettings.h"

#include "store/IniFile.h"

#include <algorithm>
#include <limits>

ServerSettings ServerSettings::read(const QString &setupIniPath)
{
    return read(IniFile::load(setupIniPath));
}

ServerSettings ServerSettings::read(const IniFile &ini)
{
    const QString sec = section();
    auto text = [&](const QString &key, const QString &fallback) {
        return ini.value(sec, key).value_or(fallback);
    };
    ServerSettings s;
    s.address = text(QStringLiteral("服务器地址"), QStringLiteral("(local)"));
    // The user default depends on whether the file exists: sa without a file, and a different
    // built-in text when only the key is missing.
    s.user = ini.exists() ? text(QStringLiteral("服务器用户名"), QStringLiteral("{i")) : QStringLiteral("sa");
    s.password = text(QStringLiteral("服务器连接"), QString());
    s.database = text(QStringLiteral("服务器数据库"), QStringLiteral("tldata"));
    s.port = text(QStringLiteral("服务器端口"), QStringLiteral("1433"));
    // A missing or unparsable mode, such as "1.0", gives 1, SQL Server authentication.
    s.loginMode = parseInteger(text(QStringLiteral("登录方式1"), QString())).value_or(1);
    s.driver = text(QStringLiteral("ODBC驱动"), freeTdsDriver());
    return s;
}

std::optional<int> ServerSettings::parseInteger(const QString &text)
{
    QStringView digits = text;
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    int base = 10;
    if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        digits = digits.mid(2);
    }
    const auto isDigit = [base](QChar c) {
        return (c >= u'0' && c <= u'9')
            || (base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
    };
    // Only digits of the base are accepted, so " 1", "--1" and a bare "0x" give nullopt, while
    // "-0x10" gives -16.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit))
        return std::nullopt;
    bool ok = false;
    const qint64 magnitude = digits.toLongLong(&ok, base);
    const qint64 value = negative ? -magnitude : magnitude;
    // The range is checked on the 64-bit value, so "-2147483648" is accepted and "2147483648" is
    // not.
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}
