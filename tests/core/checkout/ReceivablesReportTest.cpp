/*
 * Checks ReceivablesReport against a database holding nine sale headers and nothing else. total
 * adds the stored amount due of every header whose cashier and register both match and whose time
 * lies between the two bounds, both ends included. print lays that total out with
 * Printouts::receivablesReport and sends it either to a file or to the device mapped to the chosen
 * port. The fixture writes the headers before each test, and each table case carries a label so a
 * failing row is reported by name.
 */
#include "checkout/ReceivablesReport.h"

#include "printing/PrinterPort.h"
#include "printing/Printouts.h"
#include "store/SqlStatement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// These helpers turn UTF-8 literals into a string, an amount and a date-time; at expects the
// seconds, which every bound below includes.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }
Money m(const char *text) { return Money::fromText(s(text)); }
QDateTime at(const char *iso) { return QDateTime::fromString(s(iso), s("yyyy-MM-dd HH:mm:ss")); }

class ReceivablesReportTest : public ::testing::Test
{
protected:
    ReceivablesReportTest() : db(TestDatabase::Content::Empty)
    {
        // Rows sit just around the bounds used below: one a second before 08:00, one a second
        // after 23:00, one for cashier 0002, one on register 098 and one with a negative amount,
        // all stored under the same shift.
        const struct { const char *number; const char *when; const char *due; const char *cashier; const char *reg; }
            headers[] = {
                {"202612110001", "2026-12-11 07:59:59", "1", "0001", "099"},
                {"202612110002", "2026-12-11 08:00:00", "10", "0001", "099"},
                {"202612110003", "2026-12-11 21:15:30", "20.5", "0001", "099"},
                {"202612120001", "2026-12-12 09:00:00", "100", "0001", "099"},
                {"202612120002", "2026-12-12 23:00:00", "1000", "0001", "099"},
                {"202612120003", "2026-12-12 23:00:01", "5000", "0001", "099"},
                {"202612120004", "2026-12-12 10:00:00", "7", "0002", "099"},
                {"202612120005", "2026-12-12 10:00:00", "9", "0001", "098"},
                {"202612120006", "2026-12-12 11:00:00", "-3.25", "0001", "099"},
            };
        // One prepared statement is rebound and run for each row, and amounts go in through their
        // stored money form.
        SqlStatement q(db.db(), s("insert into tl_sales002(流水号,日期,应收金额,收银员代码,收银机代码,班次) "
                                  "values(:n,:d,:a,:c,:r,'早班')"));
        for (const auto &h : headers)
            q.bind(s("n"), s(h.number))
                .bind(s("d"), s(h.when))
                .bind(s("a"), m(h.due).toStored())
                .bind(s("c"), s(h.cashier))
                .bind(s("r"), s(h.reg))
                .exec();
    }
    TestDatabase db;
};

TEST_F(ReceivablesReportTest, TotalOverThePeriodForThisCashierAndRegister)
{
    // Worked sums: on 2026-12-12 from 08:00 to 23:00, cashier 0001 on register 099 has 100 + 1000
    // − 3.25 = 1096.75, since the 5000 at 23:00:01 falls outside; adding the 11th brings in 10 +
    // 20.5 more, for 1127.25. A period that ends before it starts, or that holds no rows, sums to
    // zero.
    const struct {
        const char *what;
        const char *cashier;
        const char *reg;
        const char *from;
        const char *to;
        const char *total;
    } cases[] = {
        {"one day, both ends included", "0001", "099", "2026-12-12 08:00:00", "2026-12-12 23:00:00", "1096.75"},
        {"two days", "0001", "099", "2026-12-11 08:00:00", "2026-12-12 23:00:00",
         "1127.25"},
        {"start to the second", "0001", "099", "2026-12-11 07:59:59", "2026-12-11 08:00:00", "11"},
        {"end to the second", "0001", "099", "2026-12-12 23:00:01", "2026-12-12 23:00:01", "5000"},
        {"another cashier", "0002", "099", "2026-12-12 08:00:00", "2026-12-12 23:00:00", "7"},
        {"another register", "0001", "098", "2026-12-12 08:00:00", "2026-12-12 23:00:00", "9"},
        {"a cashier with no tickets", "0003", "099", "2026-12-01 00:00:00", "2026-12-31 23:59:59", "0"},
        {"an empty period", "0001", "099", "2026-12-13 08:00:00", "2026-12-13 23:00:00", "0"},
        {"start after end", "0001", "099", "2026-12-12 23:00:00", "2026-12-12 08:00:00", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReceivablesReport::total(db.db(), s(c.cashier), s(c.reg), at(c.from), at(c.to)), m(c.total))
            << c.what;
}

TEST_F(ReceivablesReportTest, PrintsToTheFileOrThePort)
{
    // The port name maps to a device path, and the output directory is where file printouts go.
    PrintTargets targets;
    targets.outputDir = db.dir();
    targets.ports = {{s("LPT1"), s("lpt1-device")}};
    RecordingPrinter printer;
    // The request carries shift 中班 while the rows hold 早班, so the printed shift comes from the
    // request; the printer port starts empty.
    ReceivablesReport::Request r{at("2026-12-12 08:00:00"), at("2026-12-12 23:00:00"), s("099"), s("0001"),
                                 s("中班"), true, QString()};

    PrintOutcome out = ReceivablesReport::print(r, db.db(), printer, targets);
    EXPECT_EQ(out.result, PrintOutcome::Result::NoPrinterPort) << "refused without a port, receipts on or off";
    ASSERT_TRUE(out.message.has_value());
    EXPECT_EQ(out.message->text, s("请在系统设置中选择有效的打印端口"));
    EXPECT_TRUE(printer.writes().empty());

    // Both targets must receive the same bytes: the report of the first one-day case, 1096.75.
    const QByteArray expected = Printouts::receivablesReport(
        ReportInput{r.from, r.to, s("099"), s("0001"), s("中班"), m("1096.75")});
    // With receipts off (noReceipt true) the report goes to money.txt in the output directory;
    // otherwise it goes to the device path mapped from LPT1.
    const struct { bool noReceipt; const char *file; } targetsCases[] = {{true, "money.txt"}, {false, nullptr}};
    for (const auto &c : targetsCases) {
        printer.clear();
        r.noReceipt = c.noReceipt;
        r.printerPort = s("LPT1");
        out = ReceivablesReport::print(r, db.db(), printer, targets);
        EXPECT_EQ(out.result, PrintOutcome::Result::Printed);
        ASSERT_EQ(printer.writes().size(), 1u);
        EXPECT_EQ(printer.writes()[0].path, c.file ? targets.outputFile(s(c.file)) : s("lpt1-device"));
        EXPECT_EQ(printer.writes()[0].bytes, expected);
    }

    // Once the device write fails, the outcome is Failed.
    printer.failFor(s("lpt1-device"));
    EXPECT_EQ(ReceivablesReport::print(r, db.db(), printer, targets).result, PrintOutcome::Result::Failed);
}

} // namespace
