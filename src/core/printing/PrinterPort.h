#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <chrono>
#include <vector>

// Where printouts go: a device path per printer port, and the directory of the output files
// used instead of the printer when the no-receipt setting is on.
struct PrintTargets
{
    static inline const QString kReceiptFile = QStringLiteral("prn1.txt");
    static inline const QString kTicketFile = QStringLiteral("prn2.txt");
    static inline const QString kReportFile = QStringLiteral("money.txt");

    // "LPT1".."LPT5" -> /dev/lp0../dev/lp4 unless overridden (a USB printer, a file).
    QHash<QString, QString> ports = defaultPorts();
    // The program's directory unless set otherwise; empty means the program's directory.
    QString outputDir;

    static QHash<QString, QString> defaultPorts();
    // The device path of a port name; empty for a name that is not a configured port.
    QString portPath(const QString &port) const;
    QString outputFile(const QString &name) const;
};

// Receives one whole printout at a path.
class Printer
{
public:
    virtual ~Printer() = default;
    // Creates or truncates, writes everything, closes. False on any failure.
    virtual bool write(const QString &path, const QByteArray &bytes) = 0;
};

// Writes to files and character devices without ever blocking the till for long: an offline
// printer, or a pipe nobody reads, fails once the time limit has passed.
class DevicePrinter final : public Printer
{
public:
    static constexpr std::chrono::milliseconds kDefaultLimit{2000};

    explicit DevicePrinter(std::chrono::milliseconds limit = kDefaultLimit) : m_limit(limit) {}
    bool write(const QString &path, const QByteArray &bytes) override;
    // The errno of the last failure (0 after a success), for a log line.
    int lastError() const { return m_lastError; }

private:
    std::chrono::milliseconds m_limit;
    int m_lastError = 0;
};

// Keeps what would have been printed, in order; can be told to fail at a path.
class RecordingPrinter final : public Printer
{
public:
    struct Write
    {
        QString path;
        QByteArray bytes;
        bool ok;
    };

    bool write(const QString &path, const QByteArray &bytes) override;
    void failFor(const QString &path) { m_failing.insert(path); }
    // Every attempt, failed ones included, in order.
    const std::vector<Write> &writes() const { return m_writes; }
    // The bytes last written successfully at a path; empty when none.
    QByteArray lastAt(const QString &path) const;
    void clear() { m_writes.clear(); }

private:
    std::vector<Write> m_writes;
    QSet<QString> m_failing;
};

// Which target each printout goes to. Each returns false when a write failed, stopping there.
namespace PrintJobs {

// Receipt, then preparation ticket: prn1.txt and prn2.txt with the no-receipt setting on, else
// the port twice. An empty stream is not written (a reprint without its header row).
bool printSale(Printer &printer, const PrintTargets &targets, bool noReceipt, const QString &port,
               const QByteArray &receipt, const QByteArray &ticket);
// The drawer is always driven through the port, whatever the no-receipt setting.
bool openDrawer(Printer &printer, const PrintTargets &targets, const QString &port);
// money.txt with the no-receipt setting on, else the port.
bool printReport(Printer &printer, const PrintTargets &targets, bool noReceipt, const QString &port,
                 const QByteArray &report);

} // namespace PrintJobs
