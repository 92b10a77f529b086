/*
 * Checks reprinting the previous ticket and opening the cash drawer. LastTicket::numberBefore
 * steps the current number back by one as an integer, and LastTicket::read loads that ticket's
 * lines along with its due, tendered and change figures when its header exists.
 * PrinterCommands::reprintLast prints a receipt and then a ticket from what was read, either to
 * the device of the chosen port or to prn1.txt and prn2.txt when receipts are off. Before each
 * test the fixture stores one real sale through Checkout::commit under a fixed clock.
 */
#include "SampleTicket.h"

#include "checkout/LastTicket.h"
#include "checkout/PrinterCommands.h"
#include "printing/PrinterPort.h"
#include "printing/Printouts.h"
#include "store/Clock.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }
Money m(const char *text) { return Money::fromText(s(text)); }

TEST(LastTicket, NumberBeforeIsOneLessAsAnInteger)
{
    // Leading zeros and the width survive: 202612120010 gives 202612120009, and 202612120001 gives
    // 202612120000. An empty number, or one containing a non-digit, gives an empty string.
    const struct { const char *current; const char *before; } cases[] = {
        {"202612120012", "202612120011"},
        {"202612120010", "202612120009"},
        {"202612120001", "202612120000"},
        {"2026121210000", "2026121209999"},
        {"", ""},
        {"2026121200a1", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LastTicket::numberBefore(s(c.current)), s(c.before)) << c.current;
}

class ReprintTest : public ::testing::Test
{
protected:
    // The fixed clock is installed before the commit, so the sale takes 9:00 on the register date.
    ReprintTest() : db(TestDatabase::Content::Empty), clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0)))
    {
        Clock::setInstance(&clock);
        SampleTicket::addSettings(db.db(), 1);
        targets.outputDir = db.dir();
        targets.ports = {{s("LPT2"), s("lpt2-device")}};
        // The first ticket of the day, sold at 9:00 and stored.
        RecordingPrinter sale;
        CheckoutInput in = SampleTicket::input(lines, s("202612120001"));
        in.dueText = s("22.5");
        in.tenderedText = s("30");
        if (!Checkout::commit(in, db.db(), sale, targets).stored())
            ADD_FAILURE() << "the sale to reprint was not stored";
        // The clock then moves past midnight, to 00:20:05 on the next day, so the reprint heading
        // can be seen to keep the register date while taking the current time.
        clock.set(QDateTime(QDate(2026, 12, 13), QTime(0, 20, 5)));
    }
    // Restores the default clock so later tests do not read the fixed one.
    ~ReprintTest() override { Clock::setInstance(nullptr); }

    // The reprint is requested by cashier 0002 on the same register, with receipts printed to
    // LPT2.
    ReprintInput input(const char *current) const
    {
        return ReprintInput{.currentNumber = s(current),
                            .registerDate = SampleTicket::kRegisterDate,
                            .registerCode = s("099"),
                            .cashierCode = s("0002"),
                            .noReceipt = false,
                            .printerPort = s("LPT2"),
                            .ticketInsert = s("-"),
                            .shopName = s("茶香小铺"),
                            .advert1 = s("买一送一"),
                            .advert2 = QString()};
    }
    // These are the fields of each sold line that the printouts show, in the order PrintedLine
    // takes them.
    std::vector<PrintedLine> printed() const
    {
        std::vector<PrintedLine> out;
        for (const TicketLine &l : lines)
            out.push_back({l.name, l.unit, l.quantity, l.amount, l.processNote, l.additionsNote, l.instruction});
        return out;
    }
    PrintHeading heading() const
    {
        // The register date with the time of the reprint.
        return {s("茶香小铺"), s("买一送一"), QString(), s("20261212-0001"), s("099"), s("0002"),
                QDateTime(SampleTicket::kRegisterDate, QTime(0, 20, 5))};
    }

    TestDatabase db;
    FixedClock clock;
    RecordingPrinter printer;
    PrintTargets targets;
    std::vector<TicketLine> lines = SampleTicket::lines(4);
};

TEST_F(ReprintTest, CounterTwoReprintsTicketOne)
{
    // With 202612120002 as the current number, the ticket read is 202612120001, the one the
    // fixture stored.
    const std::optional<LastTicket> last = LastTicket::read(db.db(), s("202612120002"));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->number, s("202612120001"));
    ASSERT_EQ(last->lines.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(last->lines[i].name, lines[i].name);
        EXPECT_EQ(last->lines[i].status, lines[i].status);
        EXPECT_EQ(last->lines[i].quantity, lines[i].quantity);
        EXPECT_EQ(last->lines[i].amount, lines[i].amount);
        EXPECT_EQ(last->lines[i].date, lines[i].date);
        EXPECT_EQ(last->lines[i].time, lines[i].time);
    }
    // The figures come from the header: change is 30 − 22.5 = 7.5.
    ASSERT_TRUE(last->figures.has_value());
    EXPECT_EQ(last->figures->due, m("22.5"));
    EXPECT_EQ(last->figures->tendered, m("30"));
    EXPECT_EQ(last->figures->change, m("7.5"));

    const PrintOutcome out = PrinterCommands::reprintLast(input("202612120002"), db.db(), printer, targets);
    EXPECT_EQ(out.result, PrintOutcome::Result::Printed);
    EXPECT_FALSE(out.message.has_value());
    // There are two writes to the same device: first the receipt with the figures, then the
    // ticket.
    ASSERT_EQ(printer.writes().size(), 2u);
    EXPECT_EQ(printer.writes()[0].path, s("lpt2-device"));
    EXPECT_EQ(printer.writes()[0].bytes, Printouts::reprintReceipt(heading(), printed(), last->figures));
    EXPECT_EQ(printer.writes()[1].path, s("lpt2-device"));
    EXPECT_EQ(printer.writes()[1].bytes, Printouts::reprintTicket(heading(), printed()));
}

TEST_F(ReprintTest, CounterOneHasNothingToPrint)
{
    // The number before 202612120001 is 202612120000, which was never sold, so nothing is read or
    // printed and no message is given.
    EXPECT_FALSE(LastTicket::read(db.db(), s("202612120001")).has_value());
    const PrintOutcome out = PrinterCommands::reprintLast(input("202612120001"), db.db(), printer, targets);
    EXPECT_EQ(out.result, PrintOutcome::Result::NothingToPrint);
    EXPECT_FALSE(out.message.has_value());
    EXPECT_TRUE(printer.writes().empty());
}

TEST_F(ReprintTest, MissingHeaderPrintsTheReceiptUpToItsLinesOnly)
{
    // With the headers gone the lines are still found but carry no figures; the receipt prints
    // without them and the ticket does not print at all.
    db.exec(s("delete from tl_sales002"));
    const PrintOutcome out = PrinterCommands::reprintLast(input("202612120002"), db.db(), printer, targets);
    EXPECT_EQ(out.result, PrintOutcome::Result::Printed);
    ASSERT_EQ(printer.writes().size(), 1u);
    EXPECT_EQ(printer.writes()[0].bytes, Printouts::reprintReceipt(heading(), printed(), std::nullopt));
}

TEST_F(ReprintTest, PortRulesForReprintAndDrawer)
{
    ReprintInput in = input("202612120002");
    // An empty port with receipts on is refused with a message text and caption, and nothing is
    // written.
    in.printerPort.clear();
    PrintOutcome out = PrinterCommands::reprintLast(in, db.db(), printer, targets);
    EXPECT_EQ(out.result, PrintOutcome::Result::NoPrinterPort);
    ASSERT_TRUE(out.message.has_value());
    EXPECT_EQ(out.message->text, s("请在系统设置中选择有效的打印端口"));
    EXPECT_EQ(out.message->caption, s("提示"));
    EXPECT_TRUE(printer.writes().empty());

    // With receipts off the port is not needed: the receipt and the ticket go to prn1.txt and
    // prn2.txt in the output directory.
    in.noReceipt = true;
    out = PrinterCommands::reprintLast(in, db.db(), printer, targets);
    EXPECT_EQ(out.result, PrintOutcome::Result::Printed);
    ASSERT_EQ(printer.writes().size(), 2u);
    EXPECT_EQ(printer.writes()[0].path, targets.outputFile(s("prn1.txt")));
    EXPECT_EQ(printer.writes()[1].path, targets.outputFile(s("prn2.txt")));

    printer.clear();
    // The drawer needs a port; given LPT2, it sends the drawer pulse bytes to the mapped device.
    out = PrinterCommands::openDrawer(QString(), printer, targets);
    EXPECT_EQ(out.result, PrintOutcome::Result::NoPrinterPort);
    EXPECT_EQ(out.message->text, s("请在系统设置中选择有效的打印端口"));
    EXPECT_TRUE(printer.writes().empty());

    out = PrinterCommands::openDrawer(s("LPT2"), printer, targets);
    EXPECT_EQ(out.result, PrintOutcome::Result::Printed);
    ASSERT_EQ(printer.writes().size(), 1u);
    EXPECT_EQ(printer.writes()[0].path, s("lpt2-device"));
    EXPECT_EQ(printer.writes()[0].bytes, Printouts::drawerPulse());

    // A failing device makes both the drawer and a reprint report Failed.
    printer.failFor(s("lpt2-device"));
    EXPECT_EQ(PrinterCommands::openDrawer(s("LPT2"), printer, targets).result, PrintOutcome::Result::Failed);
    EXPECT_EQ(PrinterCommands::reprintLast(input("202612120002"), db.db(), printer, targets).result,
              PrintOutcome::Result::Failed);
}

} // namespace
