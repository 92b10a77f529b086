/*
 * Maps LPT names to device paths and builds output file paths. DevicePrinter writes a printout to
 * a device or file without blocking and with SIGPIPE blocked, under a single deadline.
 * RecordingPrinter keeps every write and its outcome instead of writing. The PrintJobs functions
 * pick the path for each printout and turn any exception into false.
 */
#include "PrinterPort.h"

#include "Printouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

QHash<QString, QString> PrintTargets::defaultPorts()
{
    QHash<QString, QString> ports;
    // LPT1 maps to /dev/lp0, up to LPT5 mapping to /dev/lp4.
    for (int i = 1; i <= 5; ++i)
        ports.insert(QStringLiteral("LPT") + QString::number(i), QStringLiteral("/dev/lp") + QString::number(i - 1));
    return ports;
}

QString PrintTargets::portPath(const QString &port) const
{
    // An unknown port gives an empty path, which DevicePrinter fails with ENOENT.
    return ports.value(port);
}

QString PrintTargets::outputFile(const QString &name) const
{
    QString dir = outputDir;
    // With no output directory and no application object, the path stays relative to the working
    // directory.
    if (dir.isEmpty() && QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    return QDir(dir).filePath(name);
}

namespace {

using Clock = std::chrono::steady_clock;

// A reader that went away must fail the write, not kill the till with SIGPIPE.
class SigpipeBlock final
{
public:
    SigpipeBlock()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE already pending before this write is noted, so the destructor leaves it for
        // its owner.
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
    }
    ~SigpipeBlock()
    {
        // Swallow only a SIGPIPE this write raised, then restore the mask.
        if (!m_wasPending) {
            const timespec none{0, 0};
            // A zero timeout drains each SIGPIPE queued while blocked, without waiting.
            while (sigtimedwait(&m_pipe, nullptr, &none) == SIGPIPE) {}
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    SigpipeBlock(const SigpipeBlock &) = delete;
    SigpipeBlock &operator=(const SigpipeBlock &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_old;
    bool m_wasPending = false;
};

class Fd final
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { if (m_fd >= 0) ::close(m_fd); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    // Closes now, so that a failing close is seen.
    int close() { const int rc = ::close(m_fd); m_fd = -1; return rc; }

private:
    int m_fd;
};

bool underDev(const QByteArray &path)
{
    return path.startsWith("/dev/");
}

} // namespace

bool DevicePrinter::write(const QString &path, const QByteArray &bytes)
{
    // Holds an errno value after a failure, and 0 after success.
    m_lastError = 0;
    if (path.isEmpty()) {
        m_lastError = ENOENT;
        return false;
    }
    // The path is cleaned before the /dev prefix test and the open.
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // A file is written over and then cut to length: truncating on open makes the file system
    // flush the previous printout first, which costs a sale milliseconds.
    bool regularFile = true;
    struct stat info {};
    if (::stat(native.constData(), &info) == 0) {
        // Only character devices and FIFOs skip creation and truncation. Anything else, including
        // a missing path outside /dev, is treated as a file.
        regularFile = !S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode);
    } else if (errno == ENOENT && underDev(native)) {
        // A missing printer device must fail, not turn into a regular file under /dev.
        m_lastError = ENOENT;
        return false;
    }
    if (regularFile)
        flags |= O_CREAT;

    // Lives until return, so SIGPIPE stays blocked from the open through the close.
    SigpipeBlock noSigpipe;
    Fd fd(::open(native.constData(), flags, 0666));
    if (fd.get() < 0) {
        m_lastError = errno;
        return false;
    }

    // One deadline covers the whole printout, not each chunk.
    const auto deadline = Clock::now() + m_limit;
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    bool waitedReady = false;
    while (left > 0) {
        const ssize_t n = ::write(fd.get(), data, static_cast<size_t>(left));
        if (n > 0) {
            data += n;
            left -= n;
            waitedReady = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 is reported as EIO.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            m_lastError = n == 0 ? EIO : errno;
            return false;
        }
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0) {
            m_lastError = ETIMEDOUT;
            return false;
        }
        // A second wait after a ready poll with no progress first sleeps up to 10 ms, so the loop
        // does not spin.
        if (waitedReady) {
            // Some drivers (the parallel port's) report ready in poll while still refusing data.
            const long ms = std::min<long>(10, static_cast<long>(remaining.count()));
            const timespec pause{0, ms * 1000000L};
            nanosleep(&pause, nullptr);
        }
        pollfd p{fd.get(), POLLOUT, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(remaining.count()));
        // An EINTR from poll loops back to the write, and the remaining time is computed again.
        if (rc < 0 && errno != EINTR) {
            m_lastError = errno;
            return false;
        }
        if (rc == 0) {
            m_lastError = ETIMEDOUT;
            return false;
        }
        // Error, hang-up and invalid flags are all reported as EPIPE.
        if (rc > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            m_lastError = EPIPE;
            return false;
        }
        waitedReady = rc > 0;
    }
    // Cuts off whatever remained of a longer earlier printout in the file.
    if (regularFile && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) {
        m_lastError = errno;
        return false;
    }
    // A close error still fails the write, because the bytes may not have reached the device.
    if (fd.close() != 0) {
        m_lastError = errno;
        return false;
    }
    return true;
}

bool RecordingPrinter::write(const QString &path, const QByteArray &bytes)
{
    // Fails an empty path or a path listed as failing, and records every attempt with its outcome.
    const bool ok = !path.isEmpty() && !m_failing.contains(path);
    m_writes.push_back({path, bytes, ok});
    return ok;
}

QByteArray RecordingPrinter::lastAt(const QString &path) const
{
    // Searches from the newest write, and returns empty when no write to that path succeeded.
    for (auto it = m_writes.rbegin(); it != m_writes.rend(); ++it) {
        if (it->ok && it->path == path)
            return it->bytes;
    }
    return {};
}

namespace PrintJobs {

// Printing never throws into the checkout: anything unexpected is a failed printout.
bool printSale(Printer &printer, const PrintTargets &targets, bool noReceipt, const QString &port,
               const QByteArray &receipt, const QByteArray &ticket)
{
    try {
        // With noReceipt, each printout goes to its own file in the output directory. Otherwise
        // both go to the same port.
        const QString receiptPath = noReceipt ? targets.outputFile(PrintTargets::kReceiptFile) : targets.portPath(port);
        const QString ticketPath = noReceipt ? targets.outputFile(PrintTargets::kTicketFile) : targets.portPath(port);
        // The receipt goes first, and its failure skips the ticket. An empty printout is skipped
        // and counts as printed.
        if (!receipt.isEmpty() && !printer.write(receiptPath, receipt))
            return false;
        return ticket.isEmpty() || printer.write(ticketPath, ticket);
    } catch (...) {
        return false;
    }
}

bool openDrawer(Printer &printer, const PrintTargets &targets, const QString &port)
{
    try {
        // The drawer pulse always goes to the port, whatever noReceipt says.
        return printer.write(targets.portPath(port), Printouts::drawerPulse());
    } catch (...) {
        return false;
    }
}

bool printReport(Printer &printer, const PrintTargets &targets, bool noReceipt, const QString &port,
                 const QByteArray &report)
{
    try {
        const QString path = noReceipt ? targets.outputFile(PrintTargets::kReportFile) : targets.portPath(port);
        return printer.write(path, report);
    } catch (...) {
        return false;
    }
}

} // namespace PrintJobs
