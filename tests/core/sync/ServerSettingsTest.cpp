/*
 * Tests how ServerSettings::read and SetupIni read a GBK-encoded Setup.ini: the connection keys
 * and their defaults, the login mode parsed through ServerSettings::parseInteger, and the printer
 * ports and output directory. Each case writes its text into a fresh temporary directory through
 * SetupFile and reads it back by path.
 */
#include "store/GbkText.h"
#include "sync/ServerSettings.h"
#include "sync/SetupIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Writes Setup.ini (GBK) into a fresh directory; nullptr leaves the file out.
class SetupFile
{
public:
    // A null argument leaves only the empty directory, so path() names a file that does not exist;
    // a failed open leaves the same state without any report.
    explicit SetupFile(const char *utf8)
    {
        if (!utf8)
            return;
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(Gbk::encode(s(utf8)));
    }
    // The path stays valid only while this object, and so its temporary directory, is alive.
    QString path() const { return SetupIni::pathIn(m_dir.path()); }

private:
    // QTemporaryDir removes the directory and its contents when the object is destroyed, so each
    // case starts with no file.
    QTemporaryDir m_dir;
};

} // namespace

TEST(ServerSettings, DefaultsAndEdgeCasesOfSetupIni)
{
    // A missing file and a missing key give different user defaults, as the first two rows show.
    // Empty values stay empty rather than falling back, while the password and port are trimmed of
    // blanks.
    const struct
    {
        const char *name;
        const char *file;
        const char *address, *user, *password, *database, *port;
        // Expected login mode: read as decimal or 0x/0X hex, and 1 when the key is missing, empty
        // or not a number.
        int loginMode;
        const char *driver;
    } rows[] = {
        {"no file", nullptr, "(local)", "sa", "", "tldata", "1433", 1, "FreeTDS"},
        {"no section", "[其他]\n服务器用户名=x\n", "(local)", "{i", "", "tldata", "1433", 1, "FreeTDS"},
        {"all keys",
         "[数据库设置]\n服务器地址=总部\\SQL2008\n服务器用户名=店长\n服务器连接= 密码;} \n服务器数据库=茶饮\n"
         "服务器端口=1500\n登录方式1=0\nODBC驱动=PostgreSQL Unicode\n",
         "总部\\SQL2008", "店长", "密码;}", "茶饮", "1500", 0, "PostgreSQL Unicode"},
        {"empty values", "[数据库设置]\n服务器地址=\n服务器用户名=\n服务器数据库=\n服务器端口=\n",
         "", "", "", "", "", 1, "FreeTDS"},
        {"blank port", "[数据库设置]\n服务器端口=   \n", "(local)", "{i", "", "tldata", "", 1, "FreeTDS"},
        {"mode 2", "[数据库设置]\n登录方式1=2\n", "(local)", "{i", "", "tldata", "1433", 2, "FreeTDS"},
        {"mode not a number", "[数据库设置]\n登录方式1=否\n", "(local)", "{i", "", "tldata", "1433", 1, "FreeTDS"},
        {"mode 0x0", "[数据库设置]\n登录方式1=0x0\n", "(local)", "{i", "", "tldata", "1433", 0, "FreeTDS"},
        {"mode 0X1f", "[数据库设置]\n登录方式1=0X1f\n", "(local)", "{i", "", "tldata", "1433", 31, "FreeTDS"},
        {"mode empty", "[数据库设置]\n登录方式1=\n", "(local)", "{i", "", "tldata", "1433", 1, "FreeTDS"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const SetupFile file(row.file);
        // read returns a full set of values for every row, including the case with no file.
        const ServerSettings settings = ServerSettings::read(file.path());
        EXPECT_EQ(settings.address, s(row.address));
        EXPECT_EQ(settings.user, s(row.user));
        EXPECT_EQ(settings.password, s(row.password));
        EXPECT_EQ(settings.database, s(row.database));
        EXPECT_EQ(settings.port, s(row.port));
        EXPECT_EQ(settings.loginMode, row.loginMode);
        EXPECT_EQ(settings.driver, s(row.driver));
    }
}

TEST(ServerSettings, IntegerReading)
{
    const struct
    {
        const char *text;
        // Expected result, with nullopt for text that is not a whole integer. Signs and 0x hex are
        // accepted; overflow past 2147483647, a bare 0x, a decimal point, inner blanks, an empty
        // string and a full-width digit are refused.
        std::optional<int> value;
    } rows[] = {
        {"0", 0}, {"1", 1}, {"-7", -7}, {"+3", 3}, {"0x10", 16}, {"0xFF", 255}, {"-0x1", -1},
        {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"0x", std::nullopt},
        {"0x1g", std::nullopt}, {"1.0", std::nullopt}, {"1 2", std::nullopt}, {"", std::nullopt},
        {"-", std::nullopt}, {"１", std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ServerSettings::parseInteger(s(row.text)), row.value) << row.text;
}

TEST(SetupIni, PrinterPortsAndOutputDirectory)
{
    // Keys match without regard to case and values are trimmed; neither the empty LPT5 nor LPT6
    // appears among the ports.
    const SetupFile file("[打印设置]\nLPT1=/dev/usb/lp0\nlpt3 = /tmp/小票.txt \nLPT5=\nLPT6=/dev/lp9\n"
                         "输出目录=/var/spool/茶\n");
    const SetupIni::Printing printing = SetupIni::printing(file.path());
    const QMap<QString, QString> expected{{s("LPT1"), s("/dev/usb/lp0")}, {s("LPT3"), s("/tmp/小票.txt")}};
    EXPECT_EQ(printing.printerPorts, expected);
    EXPECT_EQ(printing.outputDirectory, s("/var/spool/茶"));

    // With no file, both parts of the result are empty.
    const SetupFile none(nullptr);
    EXPECT_TRUE(SetupIni::printing(none.path()).printerPorts.isEmpty());
    EXPECT_TRUE(SetupIni::printing(none.path()).outputDirectory.isEmpty());
}
