/*
 * Exercises DevicePrinter's write against a named pipe, character devices, regular files and paths
 * that cannot be opened. It checks the exact bytes delivered, the errno left in lastError after
 * each failure, and that a missing device path is not created. PrintTargets is checked for its
 * LPT-to-device defaults and its output-file paths. The pipe tests run a reader thread that drains
 * the FIFO while the test thread writes, so a write larger than the pipe can buffer completes only
 * as long as the reader keeps reading.
 */
#include "PrintBytes.h"
#include "printing/PrinterPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Values depend on both i and i/251, so a dropped, duplicated or reordered chunk shows as a
// mismatch; for example i=252 gives (1764 + 1) & 0xff = 229.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The marker differs from every expected content, the empty one included, so a file that was
    // never created cannot pass as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A named pipe standing in for the printer.
class PipePrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("lp0"));
        // mkfifo fails if the name already exists; the fixture's own temporary directory gives
        // each test a fresh name.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    // Opens the reading end without waiting for a writer, so the printer's open finds a reader.
    int openReader() const { return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

    // Removed with its contents when the fixture is destroyed, which also deletes the FIFO.
    QTemporaryDir dir;
    QString path;
};

// Reads until the writer closes; gives up after a generous guard so a broken writer cannot hang the suite.
QByteArray drain(int fd, qsizetype stopAfter = -1)
{
    QByteArray got;
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // A 10-second poll timeout or a poll error ends the read with a marker appended, so the
        // test's comparison fails instead of blocking.
        if (::poll(&p, 1, 10000) <= 0)
            return got + QByteArray("<reader gave up>");
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            got.append(buffer, n);
            // With stopAfter the reader takes only a prefix (whole 4096-byte reads, so possibly
            // more than asked) and returns, letting the caller close while the writer is still
            // sending.
            if (stopAfter >= 0 && got.size() >= stopAfter)
                return got;
        } else if (n == 0 || errno != EAGAIN) {
            // Zero means the writer closed; any error other than EAGAIN also ends the read, while
            // EAGAIN on the non-blocking descriptor goes back to poll.
            return got;
        }
    }
}

// The reader is opened before write so the printer's open finds it, and draining runs on its own
// thread because the largest size can exceed what the pipe buffers.
TEST_F(PipePrinterTest, BytesArriveExactly)
{
    for (const qsizetype size : {qsizetype(5), qsizetype(300), qsizetype(256 * 1024)}) {
        const int reader = openReader();
        ASSERT_GE(reader, 0);
        QByteArray got;
        std::thread thread([&] { got = drain(reader); });
        const QByteArray sent = pattern(size);
        DevicePrinter printer;
        EXPECT_TRUE(printer.write(path, sent)) << size;
        thread.join();
        ::close(reader);
        EXPECT_EQ(got.size(), sent.size());
        EXPECT_TRUE(got == sent) << size;
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // A write that unlinked and recreated the path would turn the FIFO into a regular file
        // here.
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is written, not replaced by a file";
    }
}

TEST_F(PipePrinterTest, AReaderThatNeverReadsFailsAtTheTimeLimit)
{
    const int reader = openReader();
    ASSERT_GE(reader, 0);
    // The 1 MiB write fills the pipe of a reader that never reads, and the 50 ms limit given to
    // the constructor turns the stall into a false return with ETIMEDOUT.
    DevicePrinter printer(50ms);
    EXPECT_FALSE(printer.write(path, pattern(1024 * 1024))) << "more than the pipe holds";
    EXPECT_EQ(printer.lastError(), ETIMEDOUT);
    ::close(reader);
}

TEST_F(PipePrinterTest, NoReaderAtAllFails)
{
    // The 50 ms limit bounds the attempt; the expected error is ENXIO rather than ETIMEDOUT, so
    // the absence of a reader is reported and not waited on.
    DevicePrinter printer(50ms);
    EXPECT_FALSE(printer.write(path, QByteArray("\x1b\x70\x00\x3c\xe1", 5)));
    EXPECT_EQ(printer.lastError(), ENXIO);
}

TEST_F(PipePrinterTest, AReaderThatGoesAwayFailsTheWriteAndTheProgramGoesOn)
{
    const int reader = openReader();
    ASSERT_GE(reader, 0);
    // The reader takes at least 10 bytes and closes, so the 4 MiB write meets a pipe with no
    // reader; reaching the join and the checks shows the process was not ended by SIGPIPE and
    // write returned false with EPIPE.
    std::thread thread([&] {
        drain(reader, 10);
        ::close(reader);
    });
    DevicePrinter printer;
    const bool ok = printer.write(path, pattern(4 * 1024 * 1024));
    thread.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(printer.lastError(), EPIPE);
}

// A label for failure output paired with a path that write must reject.
struct FailCase
{
    const char *name;
    QString path;
};

TEST(DevicePrinter, FailuresReturnFalse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Each path fails for a different reason: a missing parent, a parent that is a regular file, a
    // directory as target, and an empty path.
    std::vector<FailCase> cases{
        {"missing directory", dir.filePath(QStringLiteral("missing/prn1.txt"))},
        {"under a regular file", dir.filePath(QStringLiteral("plain/prn1.txt"))},
        {"a directory", dir.path()},
        {"empty path", QString()},
    };
    // /dev/full opens but fails writes, so it is added only where that node exists.
    if (QFile::exists(QStringLiteral("/dev/full")))
        cases.push_back({"device full", QStringLiteral("/dev/full")});
    for (const FailCase &c : cases) {
        DevicePrinter printer(50ms);
        EXPECT_FALSE(printer.write(c.path, QByteArray("receipt\r\n"))) << c.name;
        // Only a non-zero errno is required, since the code differs from case to case.
        EXPECT_NE(printer.lastError(), 0) << c.name;
    }
}

TEST(DevicePrinter, AMissingDeviceIsNotCreatedAsAFile)
{
    const QString path = QStringLiteral("/dev/tealux-test-no-such-printer");
    // The path must be absent beforehand; if the write did create it, it is removed before the
    // check so no stray file stays under /dev.
    ASSERT_FALSE(QFile::exists(path));
    DevicePrinter printer;
    EXPECT_FALSE(printer.write(path, QByteArray("x")));
    const bool created = QFile::exists(path);
    if (created)
        QFile::remove(path);
    EXPECT_FALSE(created);
}

TEST(DevicePrinter, ACharacterDeviceIsWrittenAsIs)
{
    DevicePrinter printer;
    // /dev/null accepts any amount, and the stat confirms the node is still a character device
    // afterwards.
    EXPECT_TRUE(printer.write(QStringLiteral("/dev/null"), pattern(100000)));
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// Successive writes truncate: a shorter second write leaves no tail of the first, and an empty
// write leaves an empty file that still exists, since readFile would otherwise return its marker.
TEST(DevicePrinter, AFileIsCreatedAndEachWriteReplacesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("prn1.txt"));
    DevicePrinter printer;
    ASSERT_TRUE(printer.write(path, pattern(5000)));
    EXPECT_EQ(readFile(path), pattern(5000));
    ASSERT_TRUE(printer.write(path, QByteArray("short")));
    EXPECT_EQ(readFile(path), QByteArray("short"));
    ASSERT_TRUE(printer.write(path, QByteArray()));
    EXPECT_EQ(readFile(path), QByteArray());
}

TEST(DevicePrinter, AnOutputDirectoryWithoutWritePermissionFails)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Owner read and execute only, so creating prn1.txt inside fails with EACCES.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    DevicePrinter printer;
    EXPECT_FALSE(printer.write(dir.filePath(QStringLiteral("prn1.txt")), QByteArray("x")));
    EXPECT_EQ(printer.lastError(), EACCES);
    // Restores write permission so QTemporaryDir can remove the directory.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(PrintTargets, PortsDefaultToTheParallelDevicesAndCanBeChanged)
{
    PrintTargets targets;
    // LPT1 to LPT5 map to /dev/lp0 to /dev/lp4; any other name, including an empty one, gives an
    // empty path.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(targets.portPath(QStringLiteral("LPT%1").arg(i)), QStringLiteral("/dev/lp%1").arg(i - 1));
    EXPECT_EQ(targets.portPath(QStringLiteral("LPT6")), QString());
    EXPECT_EQ(targets.portPath(QString()), QString());
    // ports is a public map, so assigning an entry overrides the default; outputFile joins
    // outputDir with the name, and kTicketFile resolves to prn2.txt.
    targets.ports[QStringLiteral("LPT2")] = QStringLiteral("/dev/usb/lp0");
    EXPECT_EQ(targets.portPath(QStringLiteral("LPT2")), QStringLiteral("/dev/usb/lp0"));
    targets.outputDir = QStringLiteral("/srv/till");
    EXPECT_EQ(targets.outputFile(PrintTargets::kTicketFile), QStringLiteral("/srv/till/prn2.txt"));
}

TEST(PrintTargets, OutputFilesDefaultToTheProgramsDirectory)
{
    const PrintTargets targets;
    // Without an outputDir set, output files sit beside the executable.
    EXPECT_EQ(targets.outputFile(QStringLiteral("money.txt")),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("money.txt")));
}

} // namespace
