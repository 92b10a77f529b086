/*
 * Runs the setup program as a child process with --register and checks the register directory it
 * leaves behind. That directory holds the data file, a link to the till binary, and a Setup.ini in
 * GBK that holds the till's defaults and is closed to group and others. Setup refuses a directory
 * already holding tealux.mdb or tealux, and keeps an existing Setup.ini as it was.
 */
#include "store/IniFile.h"
#include "sync/ServerSettings.h"
#include "sync/SetupIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SetupRun
{
    int exitCode = -1;
    QString err;
};

// Waits up to a minute; a crashed run reports -1, so it never passes as exit code 0 or 1.
SetupRun setup(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TEALUX_SETUP_BINARY), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(RegisterDir, HoldsTheFileAGbkSetupIniAndALinkToTheTill)
{
    QTemporaryDir root;
    // This is a nested directory that does not exist yet and whose name holds a space, so setup
    // must create it and pass the path on intact.
    const QString dir = root.filePath(QStringLiteral("shop/register 1"));
    ASSERT_EQ(setup({QStringLiteral("--register"), dir, QStringLiteral("--demo")}).exitCode, 0);

    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/tealux.mdb")).isFile());
    const QFileInfo link(dir + QStringLiteral("/tealux"));
    ASSERT_TRUE(link.isSymLink());
    // The link points at the till binary's canonical path, not at any link to it.
    EXPECT_EQ(link.symLinkTarget(), QFileInfo(QStringLiteral(TEALUX_BINARY)).canonicalFilePath());

    // The template says in full what the till would take with no file at all.
    const QString ini = SetupIni::pathIn(dir);
    QFile raw(ini);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.contains(QByteArray("[\xca\xfd\xbe\xdd\xbf\xe2\xc9\xe8\xd6\xc3]\r\n"))); // [数据库设置] in GBK
    EXPECT_TRUE(bytes.contains(QByteArray("[\xb4\xf2\xd3\xa1\xc9\xe8\xd6\xc3]\r\n")));         // [打印设置]
    // Neither group nor others may read the file.
    EXPECT_EQ(raw.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    const ServerSettings written = ServerSettings::read(ini);
    // This path has no file, so it gives what the till reads when Setup.ini is absent, compared
    // field by field below.
    const ServerSettings none = ServerSettings::read(root.filePath(QStringLiteral("no Setup.ini")));
    EXPECT_EQ(written.address, none.address);
    EXPECT_EQ(written.user, none.user);
    EXPECT_EQ(written.password, none.password);
    EXPECT_EQ(written.database, none.database);
    EXPECT_EQ(written.port, none.port);
    EXPECT_EQ(written.loginMode, none.loginMode);
    EXPECT_EQ(written.driver, none.driver);
    const SetupIni::Printing printing = SetupIni::printing(ini);
    EXPECT_TRUE(printing.printerPorts.isEmpty());
    EXPECT_TRUE(printing.outputDirectory.isEmpty());
}

TEST(RegisterDir, ADirectoryHoldingAFileOrAForeignTillIsRefusedUntouched)
{
    struct Case
    {
        const char *name;
        const char *existing; // the file already in the directory
    };
    // Either a data file or any file named tealux makes setup refuse the directory.
    const Case cases[] = {{"a register already", "tealux.mdb"}, {"something else named tealux", "tealux"}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        QFile existing(dir.filePath(QString::fromUtf8(c.existing)));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
        existing.close();
        const SetupRun run = setup({QStringLiteral("--register"), dir.path()});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        // The refusal on stderr names the file it found.
        EXPECT_TRUE(run.err.contains(existing.fileName())) << c.name << ": " << run.err.toStdString();
        // The directory still holds only that one file; QDir::System also lists broken links, so
        // no stray link can hide.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{QString::fromUtf8(c.existing)})
            << c.name;
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), QByteArray("keep me")) << c.name;
    }
}

TEST(RegisterDir, AnExistingSetupIniIsKept)
{
    QTemporaryDir dir;
    QFile ini(SetupIni::pathIn(dir.path()));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[\xca\xfd\xbe\xdd\xbf\xe2\xc9\xe8\xd6\xc3]\r\nODBC\xc7\xfd\xb6\xaf=PostgreSQL Unicode\r\n");
    ini.close();
    // Setup succeeds, and the existing file's driver setting still reads back as before.
    ASSERT_EQ(setup({QStringLiteral("--register"), dir.path()}).exitCode, 0);
    EXPECT_EQ(ServerSettings::read(ini.fileName()).driver, QStringLiteral("PostgreSQL Unicode"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("tealux"))).isSymLink());
}

} // namespace
