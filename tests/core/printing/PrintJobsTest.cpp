/*
 * Checks where PrintJobs sends receipt, ticket, drawer and report bytes, with RecordingPrinter
 * logging each attempted write as a path and bytes. The bool argument chooses files in outputDir
 * (prn1.txt, prn2.txt and money.txt) over the device path mapped from the port name in
 * PrintTargets::ports. An unmapped port gives no successful write. The last test uses
 * DevicePrinter on a temporary directory to show that each sale replaces the files.
 */
#include "PrintBytes.h"
#include "printing/PrinterPort.h"
#include "printing/Printouts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Write = RecordingPrinter::Write;

// The explicit lengths keep the embedded zero bytes, which would otherwise end the literal. The
// receipt's first five bytes are the ones openDrawer writes.
const QByteArray kReceipt("\x1b\x70\x00\x3c\xe1receipt\r\n\x1b\x6d", 16);
const QByteArray kTicket("ticket\r\n\x1d\x56\x42\x00", 12);

PrintTargets targets()
{
    PrintTargets t;
    t.outputDir = QStringLiteral("/out");
    // Only LPT1 is mapped; the tests use LPT9 and an empty name as unknown ports.
    t.ports[QStringLiteral("LPT1")] = QStringLiteral("/dev/usb/lp0");
    return t;
}

// Drops the ok flag so that expectations can be written as plain lists of path and bytes.
std::vector<std::pair<QString, QByteArray>> attempts(const RecordingPrinter &printer)
{
    std::vector<std::pair<QString, QByteArray>> out;
    for (const Write &w : printer.writes())
        out.emplace_back(w.path, w.bytes);
    return out;
}

using Attempts = std::vector<std::pair<QString, QByteArray>>;
const QString kPort = QStringLiteral("/dev/usb/lp0");
const QString kPrn1 = QStringLiteral("/out/prn1.txt");
const QString kPrn2 = QStringLiteral("/out/prn2.txt");
const QString kMoney = QStringLiteral("/out/money.txt");

TEST(PrintJobs, SaleGoesToThePortTwiceOrToTheTwoFiles)
{
    RecordingPrinter port;
    // In port mode both documents go to the one device path, receipt first.
    EXPECT_TRUE(PrintJobs::printSale(port, targets(), false, QStringLiteral("LPT1"), kReceipt, kTicket));
    EXPECT_EQ(attempts(port), (Attempts{{kPort, kReceipt}, {kPort, kTicket}}));

    RecordingPrinter files;
    EXPECT_TRUE(PrintJobs::printSale(files, targets(), true, QString(), kReceipt, kTicket));
    EXPECT_EQ(attempts(files), (Attempts{{kPrn1, kReceipt}, {kPrn2, kTicket}}));
}

TEST(PrintJobs, AFailedReceiptStopsBeforeTheTicket)
{
    RecordingPrinter printer;
    // failFor makes writes to that path fail. printSale then returns false without trying the
    // ticket. In the second case the receipt is written but the failed ticket still makes the
    // result false.
    printer.failFor(kPrn1);
    EXPECT_FALSE(PrintJobs::printSale(printer, targets(), true, QString(), kReceipt, kTicket));
    EXPECT_EQ(attempts(printer), (Attempts{{kPrn1, kReceipt}}));

    RecordingPrinter second;
    second.failFor(kPrn2);
    EXPECT_FALSE(PrintJobs::printSale(second, targets(), true, QString(), kReceipt, kTicket));
    EXPECT_EQ(second.lastAt(kPrn1), kReceipt);
}

TEST(PrintJobs, AnUnknownPortFailsWithoutWritingAnywhere)
{
    for (const QString &port : {QString(), QStringLiteral("LPT9")}) {
        RecordingPrinter printer;
        EXPECT_FALSE(PrintJobs::printSale(printer, targets(), false, port, kReceipt, kTicket));
        EXPECT_FALSE(PrintJobs::openDrawer(printer, targets(), port));
        EXPECT_FALSE(PrintJobs::printReport(printer, targets(), false, port, kTicket));
        // Any write logged for an unknown port must have failed.
        for (const Write &w : printer.writes())
            EXPECT_FALSE(w.ok);
    }
}

TEST(PrintJobs, AReprintWithoutItsHeaderRowWritesOnlyTheReceipt)
{
    RecordingPrinter printer;
    // An empty ticket is skipped rather than written as an empty prn2.txt.
    EXPECT_TRUE(PrintJobs::printSale(printer, targets(), true, QString(), kReceipt, QByteArray()));
    EXPECT_EQ(attempts(printer), (Attempts{{kPrn1, kReceipt}}));
}

TEST(PrintJobs, TheDrawerAlwaysGoesToThePort)
{
    RecordingPrinter printer;
    // openDrawer takes no file-mode flag and writes its five bytes to the mapped device path.
    EXPECT_TRUE(PrintJobs::openDrawer(printer, targets(), QStringLiteral("LPT1")));
    EXPECT_EQ(attempts(printer), (Attempts{{kPort, QByteArray("\x1b\x70\x00\x3c\xe1", 5)}}));
}

TEST(PrintJobs, ReportGoesToMoneyFileOrThePort)
{
    RecordingPrinter printer;
    // The report goes to money.txt in file mode and to the device in port mode, with the payload
    // unchanged.
    EXPECT_TRUE(PrintJobs::printReport(printer, targets(), true, QStringLiteral("LPT1"), kTicket));
    EXPECT_TRUE(PrintJobs::printReport(printer, targets(), false, QStringLiteral("LPT1"), kReceipt));
    EXPECT_EQ(attempts(printer), (Attempts{{kMoney, kTicket}, {kPort, kReceipt}}));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file yields a marker instead of empty bytes, so a missing file cannot pass as
    // an empty expected output.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(PrintJobs, NoReceiptFilesAreOverwrittenByEachSale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PrintTargets t;
    t.outputDir = dir.path();
    DevicePrinter printer;
    const PrintHeading heading{QString::fromUtf8("茶语小铺"), {}, {}, QStringLiteral("202612120001"),
                               QStringLiteral("099"), QStringLiteral("007"), QDateTime(QDate(2026, 12, 12), QTime(9, 0))};
    const std::vector<PrintedLine> two{{QString::fromUtf8("红茶"), QString::fromUtf8("中杯"), Money::fromInt(1), Money::fromInt(8), {}, {}, {}},
                                       {QString::fromUtf8("绿茶"), QString::fromUtf8("大杯"), Money::fromInt(2), Money::fromInt(20), {}, {}, {}}};
    const std::vector<PrintedLine> one{two.front()};
    // The second sale has one line, so its documents are shorter; reading back exactly receipt2
    // and ticket2 shows the files were replaced, not appended to or partly overwritten.
    const QByteArray receipt1 = Printouts::saleReceipt(heading, two, {QStringLiteral("3"), Money::fromInt(28), Money::fromInt(30)});
    const QByteArray ticket1 = Printouts::saleTicket(heading, two);
    const QByteArray receipt2 = Printouts::saleReceipt(heading, one, {QStringLiteral("1"), Money::fromInt(8), Money::fromInt(8)});
    const QByteArray ticket2 = Printouts::saleTicket(heading, one);

    ASSERT_TRUE(PrintJobs::printSale(printer, t, true, QString(), receipt1, ticket1));
    const QByteArray prn1 = readFile(dir.filePath(QStringLiteral("prn1.txt")));
    EXPECT_EQ(prn1, receipt1);
    EXPECT_TRUE(prn1.startsWith(QByteArray("\x1b\x70\x00\x3c\xe1", 5)));
    EXPECT_TRUE(prn1.endsWith(QByteArray("\x1b\x6d")));
    EXPECT_TRUE(readFile(dir.filePath(QStringLiteral("prn2.txt"))).endsWith(QByteArray("\x1d\x56\x42\x00", 4)));

    ASSERT_TRUE(PrintJobs::printSale(printer, t, true, QString(), receipt2, ticket2));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("prn1.txt"))), receipt2);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("prn2.txt"))), ticket2);
}

} // namespace
