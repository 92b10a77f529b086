/*
 * Checks that IniFile reads GBK bytes. Section and key names match regardless of case and
 * surrounding spaces, values are trimmed, and the first of duplicate keys wins. A repeated section
 * adds its keys to the first. Lines before any section, without '=', or that fail to decode are
 * dropped. A missing file reports that it does not exist and yields no values.
 */
#include "store/GbkText.h"
#include "store/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {
QString s(const char *utf8) { return QString::fromUtf8(utf8); }
}

TEST(IniFile, ReadsGbkSectionsKeysAndTrimmedValues)
{
    QByteArray bytes = Gbk::encode(s("; 注释\r\nlost=before any section\r\n[数据库设置]\r\n"
                                     "服务器地址 =  门店服务器 \r\n服务器连接=\r\nSERVER=first\r\nserver=second\r\n"
                                     "noequals\r\n[ 打印设置 ]\r\nLPT1=/dev/usb/lp0\r\n[数据库设置]\r\n服务器数据库=tl\r\n"));
    bytes += "[bad]\r\nk=\x81\r\nok=yes\r\n"; // a lone lead byte: that line alone is lost
    const IniFile ini = IniFile::fromBytes(bytes);

    // nullopt means the key is absent, while an empty QString means the key is present with
    // nothing after '='.
    const struct
    {
        const char *section;
        const char *key;
        std::optional<QString> expected;
    } rows[] = {
        {"数据库设置", "服务器地址", s("门店服务器")},
        {"数据库设置", "服务器连接", QString()},
        {"数据库设置", "服务器用户名", std::nullopt},
        {"数据库设置", "server", s("first")},
        {"数据库设置", "服务器数据库", s("tl")},
        {"数据库设置", "noequals", std::nullopt},
        {"打印设置", "lpt1", s("/dev/usb/lp0")},
        {"打印设置", "服务器地址", std::nullopt},
        {"", "lost", std::nullopt},
        {"bad", "k", std::nullopt},
        {"BAD", "ok", s("yes")},
    };
    EXPECT_TRUE(ini.exists());
    for (const auto &row : rows)
        EXPECT_EQ(ini.value(s(row.section), s(row.key)), row.expected) << row.section << " / " << row.key;
}

TEST(IniFile, MissingFileHasNoValuesAndDoesNotExist)
{
    QTemporaryDir dir;
    // Loading a path that does not exist still returns an object, with exists() false.
    const IniFile missing = IniFile::load(dir.filePath(QStringLiteral("Setup.ini")));
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.value(s("数据库设置"), s("服务器地址")), std::nullopt);

    QFile file(dir.filePath(QStringLiteral("Setup.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Gbk::encode(s("[数据库设置]\n服务器用户名=收银\n")));
    file.close();
    const IniFile present = IniFile::load(file.fileName());
    EXPECT_TRUE(present.exists());
    EXPECT_EQ(present.value(s("数据库设置"), s("服务器用户名")), s("收银"));
}
