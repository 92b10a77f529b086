/*
 * Tests IcmpProbe's payload and range checks, its echo to loopback, and how NetworkCheck turns an
 * echo result into a register status. Cases that need a silent or unprivileged network re-run this
 * same binary inside a private network namespace through unshare. The parent then matches the
 * lines the child prints. Tests skip when ICMP sockets or namespaces are not available.
 */
#include "store/GbkText.h"
#include "store/RegisterState.h"
#include "sync/IcmpProbe.h"
#include "sync/NetworkCheck.h"
#include "sync/SetupIni.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <netinet/in.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Writes a setup file holding only the address key, then makes it readable by group and others so
// a helper under another user can load it.
void writeSetup(const QString &path, const QString &address)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(Gbk::encode(s("[数据库设置]\n服务器地址=") + address + u'\n'));
    file.setPermissions(file.permissions() | QFile::ReadOther | QFile::ReadGroup);
}

// The helper side: this binary re-run inside a private network namespace, before main().
void printProbe(const char *label, IcmpProbe &probe, QStringList &displays)
{
    // displays is cleared first, so each printed line shows only that one echo's display messages,
    // joined by '/'.
    displays.clear();
    const int count = probe.echo();
    std::printf("%s count=%d error=%d display=%s\n", label, count, probe.echoError(),
                displays.join(u'/').toUtf8().constData());
}

int runHelper(const QString &scenario)
{
    std::printf("helper-started\n");
    IcmpProbe probe;
    QStringList displays;
    probe.onDisplay = [&](const QString &text) { displays << text; };
    // Echo requests are ignored in the namespace, so a 300 ms time-out ends the echo with no
    // reply.
    if (scenario == u"timeout") {
        probe.setAddress(QStringLiteral("127.0.0.1"));
        probe.timeout = 300;
        printProbe("timeout", probe, displays);
    } else if (scenario == u"unresolvable") {
        for (const char *name : {"(local)", "host\\inst", "no-such-host.invalid"}) {
            probe.setAddress(QString::fromLatin1(name));
            printProbe(name, probe, displays);
            // Each name is echoed twice so the parent can count two identical lines, showing a
            // failed lookup is not kept.
            printProbe(name, probe, displays); // a failed lookup is tried again
        }
    } else if (scenario == u"nosocket") {
        std::printf("setup=%s\n", probe.setupError().toUtf8().constData());
    }
    // When a setup path is passed, a fresh probe runs the whole network check, and its status is
    // printed for the parent to match.
    if (const char *setup = std::getenv("TEALUX_PROBE_SETUP")) {
        IcmpProbe checker;
        std::printf("status=%s\n", NetworkCheck::run(QString::fromUtf8(setup), checker).toUtf8().constData());
    }
    // stdout must be flushed here because _Exit skips the normal flush.
    std::fflush(stdout);
    return 0;
}

// When the helper variable is set, this initialiser runs the scenario and ends the process with
// _Exit, so gtest never starts in the child; otherwise it yields false and is unused.
[[maybe_unused]] const bool helperRan = [] {
    if (const char *scenario = std::getenv("TEALUX_PROBE_HELPER"))
        std::_Exit(runHelper(QString::fromUtf8(scenario)));
    return false;
}();

struct HelperRun
{
    bool started = false;
    QString output;
    QString why; // why the helper could not start
};

// Runs a scenario in a new network namespace where only loopback exists and echo requests go
// unanswered; nothing can leave the machine from there, not even a name lookup.
HelperRun runInNamespace(const char *scenario, const QString &setupPath = QString(), bool asNobody = false)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TEALUX_PROBE_HELPER"), QString::fromLatin1(scenario));
    if (!setupPath.isEmpty())
        env.insert(QStringLiteral("TEALUX_PROBE_SETUP"), setupPath);
    process.setProcessEnvironment(env);
    // The child is this same binary, passed as $0 to sh; with asNobody it first switches to
    // another uid and gid with no supplementary groups.
    const QString run = asNobody ? QStringLiteral("exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\"")
                                 : QStringLiteral("exec \"$0\"");
    // sysctl and ip run inside the new namespace before exec replaces the shell with the helper;
    // if either fails the chain stops and the start line never appears.
    process.start(QStringLiteral("unshare"),
                  {QStringLiteral("--net"), QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("sysctl -qw net.ipv4.icmp_echo_ignore_all=1 && ip link set lo up && ") + run,
                   QCoreApplication::applicationFilePath()});
    HelperRun result;
    // A helper still running after 60 seconds is killed, and whatever it printed is still read.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    // Starting is judged by the helper's first line rather than the exit code, so a missing tool
    // or permission becomes a skip, with stderr or the process error as the reason.
    result.started = result.output.contains(u"helper-started");
    result.why = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (result.why.isEmpty())
        result.why = process.errorString();
    return result;
}

class ProbeFixture : public ::testing::Test
{
protected:
    void SetUp() override { probe.onDisplay = [this](const QString &text) { displays << text; }; }
    QString setupPath() const { return SetupIni::pathIn(dir.path()); }

    IcmpProbe probe;
    QStringList displays;
    QTemporaryDir dir;
};

} // namespace

TEST(IcmpProbePayload, BannerThenSpaces)
{
    // The banner is 45 printable bytes. A payload of size n takes its first n bytes and then pads
    // with spaces, so 56 gives the banner plus 11 spaces and a negative size gives nothing.
    const QByteArray banner = IcmpProbe::payload(IcmpProbe::kBannerSize);
    ASSERT_EQ(banner.size(), 45);
    EXPECT_NE(banner, QByteArray(45, ' ')) << "the banner is text, not padding";
    for (char c : banner)
        EXPECT_TRUE(c >= 0x20 && c < 0x7f);

    const struct
    {
        int size;
        QByteArray expected;
    } rows[] = {
        {0, QByteArray()},
        {-3, QByteArray()},
        {10, banner.left(10)},
        {45, banner},
        {56, banner + QByteArray(11, ' ')},
        {1000, banner + QByteArray(955, ' ')},
    };
    for (const auto &row : rows)
        EXPECT_EQ(IcmpProbe::payload(row.size), row.expected) << row.size;
}

TEST_F(ProbeFixture, SettingsOutOfRangeRaiseBeforeSending)
{
    probe.setAddress(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(probe.size, 56);
    EXPECT_EQ(probe.timeout, 4000);
    EXPECT_EQ(probe.ttl, 64);
    EXPECT_EQ(probe.flags, 0);
    // Each bad setting makes echo() raise IcmpError with echoError left 0 and no reply. The range
    // cases still fire onEchoRequest once, but an INT_MAX size fails with overflow before that
    // event.
    const struct
    {
        const char *name;
        int size, timeout, ttl, flags;
        const char *error;
        int requests;
    } rows[] = {
        {"ttl 256", 56, 4000, 256, 0, "Range check error", 1},
        {"ttl -1", 56, 4000, -1, 0, "Range check error", 1},
        {"flags 256", 56, 4000, 64, 256, "Range check error", 1},
        {"timeout -1", 56, -1, 64, 0, "Range check error", 1},
        {"size 65536", 65536, 4000, 64, 0, "Range check error", 1},
        {"size -1", -1, 4000, 64, 0, "Range check error", 1},
        {"size overflows the reply buffer", INT_MAX, 4000, 64, 0, "Integer overflow", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        int requests = 0;
        int replies = 0;
        probe.onEchoRequest = [&] { ++requests; };
        probe.onEchoReply = [&](int) { ++replies; };
        probe.size = row.size;
        probe.timeout = row.timeout;
        probe.ttl = row.ttl;
        probe.flags = row.flags;
        try {
            probe.echo();
            ADD_FAILURE() << "no error raised";
        } catch (const IcmpError &error) {
            EXPECT_EQ(error.text(), s(row.error));
        }
        EXPECT_EQ(probe.echoError(), 0);
        EXPECT_EQ(requests, row.requests);
        EXPECT_EQ(replies, 0) << "nothing was sent";
    }
}

TEST_F(ProbeFixture, AllOnesAddressIsInvalidWithoutSending)
{
    int requests = 0;
    probe.onEchoRequest = [&] { ++requests; };
    probe.setAddress(QStringLiteral("255.255.255.255"));
    EXPECT_EQ(probe.echo(), 0);
    EXPECT_EQ(probe.echoError(), IcmpProbe::kBadDestination);
    // The all-ones address is refused before any request event, with one display message and a
    // zero count.
    EXPECT_EQ(displays, QStringList{s("Invalid host address")});
    EXPECT_EQ(requests, 0);

    writeSetup(setupPath(), QStringLiteral("255.255.255.255"));
    // The same address read from a setup file makes the network check report local status.
    EXPECT_EQ(NetworkCheck::run(setupPath(), probe), RegisterState::localStatus());
}

TEST_F(ProbeFixture, LoopbackAnswers)
{
    if (!probe.setupError().isEmpty())
        GTEST_SKIP() << "no ICMP socket here (needs root or CAP_NET_RAW): " << probe.setupError().toStdString();
    const struct
    {
        int size;
        int flags;
    } rows[] = {{56, 0}, {0, 0}, {1472, 2}, {4000, 0}};
    probe.setAddress(QStringLiteral("127.0.0.1"));
    for (const auto &row : rows) {
        probe.size = row.size;
        probe.flags = row.flags;
        EXPECT_EQ(probe.echo(), 1) << row.size;
        EXPECT_EQ(probe.echoError(), IcmpProbe::kSuccess);
        // The reply must carry exactly size data bytes and come from the loopback address.
        EXPECT_EQ(probe.lastReply().dataSize, row.size);
        EXPECT_EQ(probe.lastReply().address, htonl(INADDR_LOOPBACK));
    }
    EXPECT_EQ(probe.resolvedAddress(), s("127.0.0.1"));
    EXPECT_TRUE(displays.isEmpty());

    // A different address forgets the old resolution.
    probe.setAddress(QStringLiteral("255.255.255.255"));
    EXPECT_EQ(probe.echo(), 0);
    EXPECT_EQ(probe.echoError(), IcmpProbe::kBadDestination);
    probe.setAddress(QStringLiteral("127.0.0.2"));
    EXPECT_EQ(probe.echo(), 1);
    EXPECT_EQ(probe.resolvedAddress(), s("127.0.0.2"));
}

TEST_F(ProbeFixture, NetworkCheckTrimsTheAddressAndFollowsTheEcho)
{
    if (!probe.setupError().isEmpty())
        GTEST_SKIP() << "no ICMP socket here (needs root or CAP_NET_RAW): " << probe.setupError().toStdString();
    // Spaces around the address in the file are trimmed before it reaches the probe, as address()
    // shows.
    writeSetup(setupPath(), QStringLiteral("  127.0.0.1  "));
    EXPECT_EQ(NetworkCheck::run(setupPath(), probe), RegisterState::onlineStatus());
    EXPECT_EQ(probe.address(), s("127.0.0.1"));

    probe.ttl = 256; // an error raised by the echo counts as a failed check
    EXPECT_EQ(NetworkCheck::run(setupPath(), probe), RegisterState::localStatus());
}

TEST_F(ProbeFixture, UnansweredEchoTimesOut)
{
    const HelperRun run = runInNamespace("timeout");
    if (!run.started)
        GTEST_SKIP() << "no private network namespace here: " << run.why.toStdString();
    EXPECT_TRUE(run.output.contains(s("timeout count=0 error=11010 display=\n"))) << run.output.toStdString();
}

TEST_F(ProbeFixture, NamesThatDoNotResolveAreBadDestinations)
{
    writeSetup(setupPath(), QStringLiteral("(local)"));
    const HelperRun run = runInNamespace("unresolvable", setupPath());
    if (!run.started)
        GTEST_SKIP() << "no private network namespace here: " << run.why.toStdString();
    for (const char *name : {"(local)", "host\\inst", "no-such-host.invalid"}) {
        const QString line = QString::fromLatin1(name) + u" count=0 error=11018 display=Unable to resolve "
            + QString::fromLatin1(name) + u"/Invalid host address\n";
        // Every name yields two identical lines with two display messages each; the network check
        // on the same setup then reports local.
        EXPECT_EQ(run.output.count(line), 2) << "each echo looks the name up again\n" << run.output.toStdString();
    }
    EXPECT_TRUE(run.output.contains(s("status=本地\n"))) << run.output.toStdString();
}

TEST_F(ProbeFixture, ProbeWithoutSocketLeavesTheTillLocal)
{
    // The temporary directory is opened to other users so the helper, running under another uid,
    // can reach the setup file.
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther | QFile::ReadOther);
    writeSetup(setupPath(), QStringLiteral("127.0.0.1"));
    const HelperRun run = runInNamespace("nosocket", setupPath(), true);
    if (!run.started)
        GTEST_SKIP() << "cannot run the helper unprivileged in a namespace: " << run.why.toStdString();
    // Without a usable socket the probe reports a setup error instead of throwing, and the check
    // still ends with local status.
    EXPECT_TRUE(run.output.contains(s("setup=Unable to get ping handle\n"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(s("status=本地\n"))) << run.output.toStdString();
}
