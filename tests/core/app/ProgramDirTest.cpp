/*
 * Builds a chain of links: shop/register/tealux points to lib/tealux/tealux, and bin/tealux points
 * to that register link. It checks that fromInvocation gives the directory of the path as it was
 * typed, resolved against the working directory or PATH but never through the links.
 */
#include "app/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ProgramDir, IsTheDirectoryOfThePathTheProgramWasStartedBy)
{
    QTemporaryDir root;
    const QString r = root.path();
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("lib/tealux")));
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("shop/register")));
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("bin")));
    QFile till(r + QStringLiteral("/lib/tealux/tealux"));
    ASSERT_TRUE(till.open(QIODevice::WriteOnly));
    till.close();
    till.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::link(till.fileName(), r + QStringLiteral("/shop/register/tealux")));
    ASSERT_TRUE(QFile::link(r + QStringLiteral("/shop/register/tealux"), r + QStringLiteral("/bin/tealux")));
    // This PATH starts with an entry that does not exist, so the search must go on to bin.
    const QByteArray path = QFile::encodeName(r + QStringLiteral("/nowhere:") + r + QStringLiteral("/bin"));

    struct Case
    {
        const char *argv0;
        const char *workingDir; // under root
        QByteArray searchPath;
        QString expected;       // under root; empty: cannot be told
    };
    const Case cases[] = {
        {"./tealux", "shop/register", {}, QStringLiteral("/shop/register")},         // the register's link
        {"register/tealux", "shop", {}, QStringLiteral("/shop/register")},
        {"../register/./tealux", "shop/register", {}, QStringLiteral("/shop/register")},
        {"tealux", "shop", path, QStringLiteral("/bin")},                            // a link found on PATH
        {"tealux", "shop", "", QString()},                                         // not on PATH
        {"", "shop", path, QString()},
    };
    for (const Case &c : cases) {
        const QString cwd = r + QLatin1Char('/') + QString::fromUtf8(c.workingDir);
        const QString got = ProgramDir::fromInvocation(c.argv0, cwd, c.searchPath);
        // An empty expectation is compared with an empty result rather than with the root
        // directory r.
        EXPECT_EQ(got, c.expected.isEmpty() ? QString() : r + c.expected) << c.argv0 << " in " << c.workingDir;
    }
    // An absolute path stays as it is, links and all.
    EXPECT_EQ(ProgramDir::fromInvocation(QFile::encodeName(r + QStringLiteral("/shop/register/tealux")), QDir::rootPath(), {}),
              r + QStringLiteral("/shop/register"));
}

} // namespace
