/*
 * Tests BackOffice against settings written to a GBK-encoded setup file in a temporary directory.
 * The cases are a refused port, a server that accepts the connection but never answers, and a live
 * PostgreSQL server from the test support. Each failure must give local status and an information
 * prompt that starts with a fixed prefix followed by the driver's own text, and must leave the
 * connection closed. The static gate checks that only the exact online status passes and that the
 * offline prompt is fixed.
 */
#include "store/GbkText.h"
#include "store/RegisterState.h"
#include "support/PgServer.h"
#include "sync/BackOffice.h"
#include "sync/SetupIni.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Turns a UTF-8 literal into a QString so the non-ASCII keys and values keep their characters.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// A loopback TCP socket: listening (the kernel completes connections nobody ever answers) or
// bound only (connections to its port are refused).
class LoopbackPort
{
public:
    explicit LoopbackPort(bool listening)
    {
        // The zeroed sin_port asks the kernel for a free port, which getsockname then reads back
        // into a.
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // On any failed step the constructor returns early with m_port still 0, which the tests
        // check with ASSERT_NE before using the port.
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), len) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) != 0
            || (listening && ::listen(m_fd, 16) != 0))
            return;
        m_port = ntohs(a.sin_port);
    }
    // Closing the descriptor releases the port; each loop turn builds its own object, so every
    // driver gets a fresh port.
    ~LoopbackPort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

class BackOfficeTest : public ::testing::Test
{
protected:
    // Writes the text as GBK bytes and truncates the file first, so each call replaces the whole
    // configuration.
    void writeSetup(const QString &utf8)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Gbk::encode(utf8));
    }
    // Fills in only address, port and driver; extra lines land in the same section, and other keys
    // are left unset.
    void pointAt(const char *driver, int port, const QString &extra = QString())
    {
        writeSetup(s("[数据库设置]\n服务器地址=127.0.0.1\n服务器端口=%1\nODBC驱动=%2\n").arg(port).arg(s(driver)) + extra);
    }
    QString path() const { return SetupIni::pathIn(dir.path()); }

    // Shared checks for a failed connect: local status, and a prompt with the fixed prefix plus
    // more text, the fixed caption, the information icon and an OK button.
    static void expectFailure(const BackOffice::Outcome &outcome)
    {
        EXPECT_EQ(outcome.status, RegisterState::localStatus());
        ASSERT_TRUE(outcome.message.has_value());
        const QString prefix = s("连接数据库失败!\r\n");
        EXPECT_TRUE(outcome.message->text.startsWith(prefix)) << outcome.message->text.toStdString();
        EXPECT_GT(outcome.message->text.size(), prefix.size()) << "the driver's own text follows";
        EXPECT_EQ(outcome.message->caption, s("提示"));
        EXPECT_EQ(outcome.message->icon, Prompter::Icon::Information);
        EXPECT_EQ(outcome.message->buttons, Prompter::Buttons::Ok);
        // The driver itself answered: it was found and loaded.
        EXPECT_FALSE(outcome.message->text.contains(s("Driver Manager"))) << outcome.message->text.toStdString();
        EXPECT_FALSE(outcome.message->text.contains(s("not loaded"))) << outcome.message->text.toStdString();
    }

    QTemporaryDir dir;
};

// Each failure test runs once per ODBC driver name, which goes into the setup file's driver key.
const char *const kDrivers[] = {"FreeTDS", "PostgreSQL Unicode"};

} // namespace

TEST_F(BackOfficeTest, RefusedPortFailsWithTheDriversMessage)
{
    for (const char *driver : kDrivers) {
        SCOPED_TRACE(driver);
        const LoopbackPort closed(false);
        ASSERT_NE(closed.port(), 0);
        pointAt(driver, closed.port());
        BackOffice office(path());
        QElapsedTimer timer;
        timer.start();
        const BackOffice::Outcome outcome = office.connect();
        std::printf("[   info   ] %s refused in %lld ms\n", driver, timer.elapsed());
        expectFailure(outcome);
        EXPECT_FALSE(office.database().isOpen());
        // close() on a connection that never opened returns nullopt.
        EXPECT_EQ(office.close(), std::nullopt);
    }
}

TEST_F(BackOfficeTest, ServerThatNeverAnswersEndsInTheLoginTimeOut)
{
    for (const char *driver : kDrivers) {
        SCOPED_TRACE(driver);
        // The TCP connection succeeds but the login never gets a reply, so only the login time-out
        // passed below can end the attempt.
        const LoopbackPort silent(true);
        ASSERT_NE(silent.port(), 0);
        pointAt(driver, silent.port());
        // The second argument is the login time-out in seconds, as the printed line states.
        BackOffice office(path(), 2);
        QElapsedTimer timer;
        timer.start();
        const BackOffice::Outcome outcome = office.connect();
        std::printf("[   info   ] %s gave up after %lld ms (login time-out 2 s)\n", driver, timer.elapsed());
        expectFailure(outcome);
        EXPECT_FALSE(office.database().isOpen());
    }
}

TEST_F(BackOfficeTest, ComposesTheFixedTextFromSetupIni)
{
    const LoopbackPort closed(false);
    // Spaces around the port and a quote in the connection key show how setup values are copied
    // into the fixed text, as the expected string shows.
    writeSetup(s("[数据库设置]\n服务器地址=127.0.0.1\n服务器端口= %1 \n服务器连接=a\"b\n").arg(closed.port()));
    BackOffice office(path());
    expectFailure(office.connect());
    EXPECT_EQ(office.connectionText(),
              s("Provider=SQLOLEDB.1;Password=\"a\"b\";Persist Security Info=True;User ID={i;Initial Catalog=tldata;"
                "Data Source=127.0.0.1,%1").arg(closed.port()));
}

TEST(BackOfficeGate, OnlyTheOnlineStatusPasses)
{
    const struct
    {
        const char *status;
        // Matching is exact: surrounding spaces or an empty string count as offline.
        bool online;
    } rows[] = {{"网络", true}, {"本地", false}, {"", false}, {" 网络", false}, {"网络 ", false}};
    for (const auto &row : rows)
        EXPECT_EQ(BackOffice::online(s(row.status)), row.online) << row.status;

    const Prompter::Message message = BackOffice::offlineMessage();
    EXPECT_EQ(message.text, s("请先进行连接服务器,当前状态没有联网"));
    EXPECT_EQ(message.caption, s("提示"));
    EXPECT_EQ(message.icon, Prompter::Icon::None);
    EXPECT_EQ(message.buttons, Prompter::Buttons::Ok);
}

TEST_F(BackOfficeTest, ConnectsToPostgresAndAFailedReconnectLeavesItClosed)
{
    PgServer &pg = PgServer::instance();
    const QString db = pg.createDatabase(PgServer::Content::Schema);
    // The connection value, which the compose test shows becomes the password, holds braces and a
    // semicolon, characters an ODBC string must escape.
    const QString setup = s("[数据库设置]\n服务器地址=%1\n服务器端口=%2\n服务器用户名=%3\n服务器连接=p}w;x{\n"
                            "服务器数据库=%4\nODBC驱动=PostgreSQL Unicode\n")
                              .arg(pg.host())
                              .arg(pg.port())
                              .arg(pg.user(), db);
    writeSetup(setup);
    BackOffice office(path());
    const BackOffice::Outcome outcome = office.connect();
    ASSERT_FALSE(outcome.message.has_value()) << outcome.message->text.toStdString();
    EXPECT_EQ(outcome.status, RegisterState::onlineStatus());
    {
        QSqlDatabase posmis = office.database();
        ASSERT_TRUE(posmis.isOpen());
        EXPECT_EQ(posmis.connectionName(), s("posmis"));
        QSqlQuery query(posmis);
        // Reading statement_timeout back shows the session was opened with a one-minute query
        // limit.
        ASSERT_TRUE(query.exec(QStringLiteral("SHOW statement_timeout")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), s("1min"));
        ASSERT_TRUE(query.exec(s("SELECT current_database(), '茶饮'")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), db);
        EXPECT_EQ(query.value(1).toString(), s("茶饮"));
    }

    // Connecting again reopens; connecting to a dead port afterwards fails and leaves it closed.
    EXPECT_EQ(office.connect().status, RegisterState::onlineStatus());
    const LoopbackPort closed(false);
    pointAt("PostgreSQL Unicode", closed.port());
    // The failed reconnect must also close the connection that was open before it.
    expectFailure(office.connect());
    EXPECT_FALSE(office.database().isOpen());

    // Restoring the good setup shows the office can reopen after a failure, and close() then
    // returns nullopt.
    writeSetup(setup);
    EXPECT_EQ(office.connect().status, RegisterState::onlineStatus());
    EXPECT_EQ(office.close(), std::nullopt);
    EXPECT_FALSE(office.database().isOpen());
}
