/*
 * Exercises Checkout::commit against a temporary database holding the sample settings, with a
 * fixed clock and a printer that records what it is sent. The fixture maps port LPT1 to a device
 * path and builds a three-line ticket whose first number is kFirst. Each test commits it, then
 * reads back the sale lines, the header row, the log row, the counter and the printer's writes.
 * Tables of cases cover payment amounts and printer choices. The remaining tests cover an empty
 * ticket, an exhausted counter, a failing store and the number handed on to the next ticket.
 */
#include "SampleTicket.h"

#include "checkout/Checkout.h"
#include "printing/PrinterPort.h"
#include "printing/Printouts.h"
#include "store/Clock.h"
#include "store/SqlDates.h"
#include "store/SqlStatement.h"
#include "store/TicketNumber.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds a QString from UTF-8 so the non-ASCII column names and messages in the queries keep their
// text; m below turns an amount written as text into Money for comparing with stored figures.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }
Money m(const char *text) { return Money::fromText(s(text)); }

// The first ticket number is the fixed clock's date followed by a four-digit counter of 1, which
// is where the sample settings leave the counter. A stored sale moves the number to 202612120002.
const QString kFirst = s("202612120001");

class CheckoutTest : public ::testing::Test
{
protected:
    // The clock is installed globally before the settings are added, so every timestamp in a sale
    // comes from 2026-12-12 10:30:15. The destructor uninstalls it so no later test reaches this
    // fixture's clock after it is gone.
    CheckoutTest() : db(TestDatabase::Content::Empty), clock(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15)))
    {
        Clock::setInstance(&clock);
        SampleTicket::addSettings(db.db(), 1);
        targets.outputDir = db.dir();
        // Printouts for port LPT1 go to the path held in port, which the printing tests compare
        // against each recorded write.
        targets.ports.insert(s("LPT1"), port);
    }
    ~CheckoutTest() override { Clock::setInstance(nullptr); }

    // Gives a ticket ready to store: receipts on, port LPT1, and due and tendered amounts that by
    // default leave 30.00 change.
    CheckoutInput input(const char *due = "20.00", const char *tendered = "50") const
    {
        CheckoutInput in = SampleTicket::input(lines, kFirst);
        in.dueText = s(due);
        in.tenderedText = s(tendered);
        in.noReceipt = false;
        in.printerPort = s("LPT1");
        return in;
    }
    CheckoutOutcome commit(const CheckoutInput &in) { return Checkout::commit(in, db.db(), printer, targets); }

    qlonglong count(const char *table) const
    {
        return db.scalar(s("select count(*) from ") + s(table)).toLongLong();
    }
    // Reads the settings row's running counter, which a stored sale raises by one.
    qlonglong counter() const { return db.scalar(s("select 流水号 from tl_lsb")).toLongLong(); }
    // Nothing stored, nothing printed, the counter where it was.
    void expectUntouched(const char *what) const
    {
        EXPECT_EQ(count("tl_sales"), 0) << what;
        EXPECT_EQ(count("tl_sales002"), 0) << what;
        EXPECT_EQ(count("tl_lsb002"), 0) << what;
        EXPECT_EQ(counter(), 1) << what;
    }

    TestDatabase db;
    FixedClock clock;
    RecordingPrinter printer;
    PrintTargets targets;
    const QString port = s("lpt1-device");
    // Three sample lines, so a stored sale is expected to write three rows to tl_sales.
    std::vector<TicketLine> lines = SampleTicket::lines(3);
};

TEST_F(CheckoutTest, StoresEveryLineTheLogRowTheHeaderAndTheCounter)
{
    const CheckoutOutcome out = commit(input("20.00", "50"));
    ASSERT_TRUE(out.stored()) << (out.message ? out.message->text.toStdString() : std::string());
    EXPECT_FALSE(out.message.has_value());
    EXPECT_EQ(out.dueText, s("20.00"));
    // The tendered text comes back with two decimals, so "50" is shown as "50.00", and the change
    // is 50 - 20 = 30.00.
    EXPECT_EQ(out.tenderedText, s("50.00"));
    EXPECT_EQ(out.changeText, s("30.00"));
    EXPECT_EQ(out.nextTicketNumber, s("202612120002"));
    EXPECT_FALSE(out.printFailed);
    EXPECT_EQ(counter(), 2);

    // Lines are read back in insertion order and matched one for one against the ticket; the final
    // next() check proves that no extra line was written.
    SqlStatement q(db.db(), s("select * from tl_sales order by rowid"));
    q.exec();
    for (const TicketLine &l : lines) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(s("状态")).toString(), l.status) << "the line status is kept";
        EXPECT_EQ(q.value(s("流水号")).toString(), kFirst);
        EXPECT_EQ(q.value(s("编码")).toString(), l.code);
        EXPECT_EQ(q.value(s("名称")).toString(), l.name);
        EXPECT_EQ(Money::fromStored(q.value(s("合计"))), l.amount);
        EXPECT_EQ(Money::fromStored(q.value(s("优惠"))), l.preferential);
        EXPECT_EQ(Money::fromStored(q.value(s("毛利"))), l.profit);
        EXPECT_EQ(Money::fromStored(q.value(s("加料进价"))), l.additionsCost);
        EXPECT_EQ(q.value(s("日期")).toString(), SqlDates::dateTimeText(l.date));
        EXPECT_EQ(q.value(s("时间")).toString(), SqlDates::dateTimeText(l.time));
        EXPECT_EQ(q.value(s("收银机代码")).toString(), s("099"));
        EXPECT_EQ(q.value(s("收银员代码")).toString(), s("0001"));
        EXPECT_EQ(q.value(s("加工状态")).toString(), l.processState);
        EXPECT_EQ(q.value(s("加工说明")).toString(), l.instruction);
        EXPECT_TRUE(q.value(s("会员卡")).isNull());
    }
    EXPECT_FALSE(q.next());

    SqlStatement log(db.db(), s("select 日期,流水号,上传标志,班次 from tl_lsb002"));
    log.exec();
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toString(), s("2026-12-12")) << "a date, not locale text";
    EXPECT_EQ(log.value(1).toString(), kFirst);
    EXPECT_EQ(log.value(2).toString(), s("F"));
    EXPECT_EQ(log.value(3).toString(), s("早班"));
    EXPECT_FALSE(log.next());

    SqlStatement h(db.db(), s("select * from tl_sales002"));
    h.exec();
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(s("流水号")).toString(), kFirst);
    // The header keeps the full date and time in its date column, while its time column holds the
    // clock's time on the fixed base date 1899-12-30.
    EXPECT_EQ(h.value(s("日期")).toString(), s("2026-12-12 10:30:15"));
    EXPECT_EQ(h.value(s("时间")).toString(), s("1899-12-30 10:30:15"));
    EXPECT_EQ(Money::fromStored(h.value(s("应收金额"))), m("20"));
    EXPECT_EQ(Money::fromStored(h.value(s("已收金额"))), m("50"));
    EXPECT_EQ(Money::fromStored(h.value(s("应找金额"))), m("30"));
    EXPECT_EQ(h.value(s("收银员代码")).toString(), s("0001"));
    EXPECT_EQ(h.value(s("收银机代码")).toString(), s("099"));
    EXPECT_EQ(h.value(s("班次")).toString(), s("早班"));
    EXPECT_FALSE(h.next());
}

TEST_F(CheckoutTest, PrintsReceiptThenTicketToThePortWithThePrintedNumber)
{
    CheckoutInput in = input("20.00", "50");
    in.ticketInsert = s(" A1 ");
    in.cupsText = s("4");
    ASSERT_TRUE(commit(in).stored());

    std::vector<PrintedLine> printed;
    for (const TicketLine &l : lines)
        printed.push_back({l.name, l.unit, l.quantity, l.amount, l.processNote, l.additionsNote, l.instruction});
    // The expected printed number puts the insert text, trimmed of its blanks, between the date
    // part and the counter: 20261212 + A1 + 0001 gives 20261212A10001.
    const PrintHeading heading{in.shopName, in.advert1, in.advert2, s("20261212A10001"), s("099"), s("0001"),
                               clock.now()};
    // Exactly two writes, both to the LPT1 device. The receipt comes first and carries the cups
    // count and the due and tendered amounts; the ticket comes second.
    ASSERT_EQ(printer.writes().size(), 2u);
    EXPECT_EQ(printer.writes()[0].path, port);
    EXPECT_EQ(printer.writes()[0].bytes, Printouts::saleReceipt(heading, printed, {s("4"), m("20"), m("50")}));
    EXPECT_EQ(printer.writes()[1].path, port);
    EXPECT_EQ(printer.writes()[1].bytes, Printouts::saleTicket(heading, printed));
}

// Looks at the file while each printout is written.
class PeekingPrinter final : public Printer
{
public:
    explicit PeekingPrinter(const TestDatabase &db) : m_db(db) {}
    bool write(const QString &, const QByteArray &) override
    {
        // Counts header rows at the moment of each write, so the test can tell whether the sale
        // was already stored when printing began; returning true reports the write as done.
        headersSeen.push_back(m_db.scalar(QStringLiteral("select count(*) from tl_sales002")).toInt());
        return true;
    }
    std::vector<int> headersSeen;

private:
    const TestDatabase &m_db;
};

TEST_F(CheckoutTest, NothingIsPrintedBeforeTheSaleIsStored)
{
    PeekingPrinter peek(db);
    ASSERT_TRUE(Checkout::commit(input(), db.db(), peek, targets).stored());
    // {1, 1} means the header row already existed at the first printout and was still the only one
    // at the second.
    EXPECT_EQ(peek.headersSeen, (std::vector<int>{1, 1}));

    // A sale that cannot be stored prints nothing at all.
    PeekingPrinter second(db);
    db.exec(s("drop table tl_sales002"));
    CheckoutInput in = input();
    // The second attempt uses the number after the first sale, so the only thing that changes is
    // the dropped header table.
    in.ticketNumber = s("202612120002");
    EXPECT_EQ(Checkout::commit(in, db.db(), second, targets).result, CheckoutOutcome::Result::SaveFailed);
    EXPECT_TRUE(second.headersSeen.empty());
}

// One payment attempt: due and tendered as typed, the expected result, and, for a stored sale, the
// tendered and change texts expected back. The message is matched as a prefix of the text shown.
struct PaymentCase
{
    const char *due;
    const char *tendered;
    CheckoutOutcome::Result result;
    const char *storedTendered; // figures shown after a stored sale
    const char *change;
    const char *message;        // start of the message shown, "" for none
};

// Worked rows: a due of 12.3 against 50 leaves 37.70 change. A tender of 12.505 is kept as 12.51,
// giving 0.01 change on 12.50. A negative due of -5.00 becomes change: 5.00 on nothing tendered
// and 6.00 on 1. Unparsable amounts are refused and quoted in the message, but with a negative due
// the bad tender "x" is expected as a save failure instead.
const PaymentCase kPayments[] = {
    {"20.00", "20.00", CheckoutOutcome::Result::Stored, "20.00", "0.00", ""},
    {"20.00", "20", CheckoutOutcome::Result::Stored, "20.00", "0.00", ""},
    {"20.00", "19.99", CheckoutOutcome::Result::Underpaid, "", "", "金额不过,请付满金额!"},
    {"12.3", "50", CheckoutOutcome::Result::Stored, "50.00", "37.70", ""},
    {"0.00", "0", CheckoutOutcome::Result::Stored, "0.00", "0.00", ""},
    {"12.50", "12.505", CheckoutOutcome::Result::Stored, "12.51", "0.01", ""},
    {"-5.00", "0", CheckoutOutcome::Result::Stored, "0.00", "5.00", ""},
    {"-5.00", "1", CheckoutOutcome::Result::Stored, "1.00", "6.00", ""},
    {"0.00", "", CheckoutOutcome::Result::BadAmount, "", "", "''"},
    {"20.00", "2O", CheckoutOutcome::Result::BadAmount, "", "", "'2O'"},
    {"abc", "20", CheckoutOutcome::Result::BadAmount, "", "", "'abc'"},
    {"-5.00", "x", CheckoutOutcome::Result::SaveFailed, "", "", "对不起，数据保存错误!\r\n'x'"},
};

TEST(CheckoutPayment, TenderedAgainstDue)
{
    for (const PaymentCase &c : kPayments) {
        SCOPED_TRACE(std::string(c.due) + " / " + c.tendered);
        // Each case gets its own empty database and two lines, so rows and counter are checked as
        // absolute values. A stored sale leaves one header, two lines and a counter of 2; anything
        // else leaves nothing and a counter of 1.
        TestDatabase db(TestDatabase::Content::Empty);
        SampleTicket::addSettings(db.db(), 1);
        RecordingPrinter printer;
        PrintTargets targets;
        targets.outputDir = db.dir();
        const std::vector<TicketLine> lines = SampleTicket::lines(2);
        CheckoutInput in = SampleTicket::input(lines, kFirst);
        in.dueText = s(c.due);
        in.tenderedText = s(c.tendered);

        const CheckoutOutcome out = Checkout::commit(in, db.db(), printer, targets);
        EXPECT_EQ(out.result, c.result);
        const bool stored = c.result == CheckoutOutcome::Result::Stored;
        EXPECT_EQ(db.scalar(s("select count(*) from tl_sales002")).toInt(), stored ? 1 : 0);
        EXPECT_EQ(db.scalar(s("select count(*) from tl_sales")).toInt(), stored ? 2 : 0);
        EXPECT_EQ(db.scalar(s("select 流水号 from tl_lsb")).toInt(), stored ? 2 : 1);
        EXPECT_EQ(printer.writes().size(), stored ? 2u : 0u);
        // Only an underpaid sale asks for focus to go back to the tendered field.
        EXPECT_EQ(out.focusTendered, c.result == CheckoutOutcome::Result::Underpaid);
        if (stored) {
            EXPECT_EQ(out.dueText, s(c.due));
            EXPECT_EQ(out.tenderedText, s(c.storedTendered));
            EXPECT_EQ(out.changeText, s(c.change));
            EXPECT_EQ(Money::fromStored(db.scalar(s("select 已收金额 from tl_sales002"))), m(c.storedTendered));
            EXPECT_EQ(Money::fromStored(db.scalar(s("select 应找金额 from tl_sales002"))), m(c.change));
            EXPECT_EQ(Money::fromStored(db.scalar(s("select 应收金额 from tl_sales002"))), m(c.due));
            EXPECT_FALSE(out.message.has_value());
        } else {
            ASSERT_TRUE(out.message.has_value());
            EXPECT_TRUE(out.message->text.startsWith(s(c.message))) << out.message->text.toStdString();
            EXPECT_EQ(out.message->caption, s("提示"));
        }
    }
}

struct OutputCase
{
    const char *what;
    bool noReceipt;
    const char *port;
    // Chooses how printing is made to go wrong: not at all, the recording printer refusing the
    // LPT1 path, or a device printer aimed at a directory that does not exist.
    enum class Fail { None, Recording, MissingDevice } fail;
    CheckoutOutcome::Result result;
    bool printFailed;
};

// With receipts on, a missing port is refused before anything is stored. A printing failure still
// stores the sale but sets printFailed; this includes LPT3, which has no entry in the port map.
const OutputCase kOutputs[] = {
    {"receipts on, no port", false, "", OutputCase::Fail::None, CheckoutOutcome::Result::NoPrinterPort, false},
    {"receipts on, port set", false, "LPT1", OutputCase::Fail::None, CheckoutOutcome::Result::Stored, false},
    {"no receipt, no port", true, "", OutputCase::Fail::None, CheckoutOutcome::Result::Stored, false},
    {"printer refuses", false, "LPT1", OutputCase::Fail::Recording, CheckoutOutcome::Result::Stored, true},
    {"device missing", false, "LPT1", OutputCase::Fail::MissingDevice, CheckoutOutcome::Result::Stored, true},
    {"a port with no device path", false, "LPT3", OutputCase::Fail::None, CheckoutOutcome::Result::Stored, true},
};

TEST_F(CheckoutTest, PrinterChoicesAndFailures)
{
    for (const OutputCase &c : kOutputs) {
        SCOPED_TRACE(c.what);
        // Each case uses a fresh database and its own port map, with LPT1 pointing at a file lp0
        // in the temporary directory, so the fixture's db and targets are not touched here.
        TestDatabase file(TestDatabase::Content::Empty);
        SampleTicket::addSettings(file.db(), 1);
        PrintTargets where;
        where.outputDir = file.dir();
        where.ports = {{s("LPT1"), file.dir() + s("/lp0")}};
        RecordingPrinter recording;
        DevicePrinter device;
        Printer *use = &recording;
        if (c.fail == OutputCase::Fail::Recording)
            recording.failFor(where.portPath(s("LPT1")));
        if (c.fail == OutputCase::Fail::MissingDevice) {
            where.ports = {{s("LPT1"), file.dir() + s("/no-such-dir/lp0")}};
            use = &device;
        }
        // With no receipt, the device printer is used so the printouts land as real files that can
        // be read back below.
        if (c.noReceipt)
            use = &device;
        CheckoutInput in = input();
        in.noReceipt = c.noReceipt;
        in.printerPort = s(c.port);

        const CheckoutOutcome out = Checkout::commit(in, file.db(), *use, where);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.printFailed, c.printFailed);
        const bool stored = c.result == CheckoutOutcome::Result::Stored;
        EXPECT_EQ(file.scalar(s("select count(*) from tl_sales002")).toInt(), stored ? 1 : 0);
        EXPECT_EQ(file.scalar(s("select 流水号 from tl_lsb")).toInt(), stored ? 2 : 1);
        if (!stored) {
            ASSERT_TRUE(out.message.has_value());
            EXPECT_EQ(out.message->text, s("请在系统设置中选择有效的打印端口"));
            EXPECT_TRUE(recording.writes().empty());
        }
        // With no receipt, both printouts are expected as prn1.txt and prn2.txt in the output
        // directory. The receipt begins with the drawer pulse, and each printout ends in the fixed
        // bytes checked here.
        if (c.noReceipt) {
            QFile prn1(where.outputFile(s("prn1.txt")));
            QFile prn2(where.outputFile(s("prn2.txt")));
            ASSERT_TRUE(prn1.open(QIODevice::ReadOnly));
            ASSERT_TRUE(prn2.open(QIODevice::ReadOnly));
            const QByteArray receipt = prn1.readAll();
            EXPECT_TRUE(receipt.startsWith(Printouts::drawerPulse()));
            EXPECT_TRUE(receipt.endsWith(QByteArray("\x1b\x6d", 2)));
            EXPECT_TRUE(prn2.readAll().endsWith(QByteArray("\x1d\x56\x42\x00", 4)));
        }
    }
}

TEST_F(CheckoutTest, EmptyTicketDoesNothing)
{
    const std::vector<TicketLine> none;
    CheckoutInput in = SampleTicket::input(none, kFirst);
    const CheckoutOutcome out = commit(in);
    // An empty ticket returns NoLines with no message at all, and leaves the tables, the counter
    // and the printer untouched.
    EXPECT_EQ(out.result, CheckoutOutcome::Result::NoLines);
    EXPECT_FALSE(out.message.has_value());
    expectUntouched("empty ticket");
    EXPECT_TRUE(printer.writes().empty());
}

TEST_F(CheckoutTest, ExhaustedCounterIsRefusedWithNothingStored)
{
    // Each case sets the counter directly. A counter of 10000 gives the 13-character number
    // 2026121210000, which the message names in place of the number on screen. A counter of 1 with
    // a 13-character shown number is refused and names the shown one.
    struct Case { const char *what; qint64 counter; const char *number; const char *inMessage; };
    const Case cases[] = {
        {"counter at 10000", 10000, "202612129999", "2026121210000"},
        {"counter past it", 12345, "202612120001", "2026121212345"},
        {"shown number too long", 1, "2026121210000", "2026121210000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db.exec(s("update tl_lsb set 流水号=") + QString::number(c.counter));
        CheckoutInput in = input();
        in.ticketNumber = s(c.number);
        const CheckoutOutcome out = commit(in);
        EXPECT_EQ(out.result, CheckoutOutcome::Result::TicketNumberFull);
        ASSERT_TRUE(out.message.has_value());
        EXPECT_EQ(out.message->text, Checkout::numberFullMessage(s(c.inMessage)));
        // The refusal comes before any write, so all three tables stay empty and the counter keeps
        // the value the case set.
        EXPECT_EQ(count("tl_sales") + count("tl_sales002") + count("tl_lsb002"), 0);
        EXPECT_EQ(counter(), c.counter);
        EXPECT_TRUE(printer.writes().empty());
    }
}

TEST_F(CheckoutTest, DatabaseErrorRollsEverythingBack)
{
    // Dropping the header table makes the commit fail; the check on tl_sales below shows that
    // lines written before the failure are rolled back with it.
    db.exec(s("drop table tl_sales002"));
    const CheckoutOutcome out = commit(input());
    EXPECT_EQ(out.result, CheckoutOutcome::Result::SaveFailed);
    ASSERT_TRUE(out.message.has_value());
    EXPECT_TRUE(out.message->text.startsWith(s("对不起，数据保存错误!\r\n")));
    EXPECT_TRUE(out.message->text.contains(s("tl_sales002"))) << "the engine's own text follows";
    EXPECT_EQ(out.message->caption, s("提示"));
    EXPECT_EQ(out.message->icon, Prompter::Icon::Information);
    EXPECT_EQ(count("tl_sales"), 0) << "lines written before the failure are rolled back";
    EXPECT_EQ(count("tl_lsb002"), 0);
    EXPECT_EQ(counter(), 1);
    EXPECT_TRUE(printer.writes().empty());

    // With the settings row gone there is no counter to read, and the commit also ends as
    // SaveFailed.
    db.exec(s("delete from tl_lsb"));
    EXPECT_EQ(commit(input()).result, CheckoutOutcome::Result::SaveFailed) << "no settings record";
}

TEST_F(CheckoutTest, NextTicketTakesTheNextNumber)
{
    // The returned next number is fed into the second ticket. The second sale's three lines then
    // carry 202612120002, and the number handed on advances to 202612120003.
    CheckoutOutcome out = commit(input());
    ASSERT_TRUE(out.stored());
    CheckoutInput in = input();
    in.ticketNumber = out.nextTicketNumber;
    out = commit(in);
    ASSERT_TRUE(out.stored());
    EXPECT_EQ(out.nextTicketNumber, s("202612120003"));
    EXPECT_EQ(db.scalar(s("select count(distinct 流水号) from tl_sales002")).toInt(), 2);
    EXPECT_EQ(db.scalar(s("select count(*) from tl_sales where 流水号='202612120002'")).toInt(), 3);
}

} // namespace

// numberFits draws the line at twelve characters, so a counter of 9999 fits and 10000 does not.
TEST(CheckoutNumber, TwelveCharactersFitTheTicketColumns)
{
    EXPECT_TRUE(Checkout::numberFits(QStringLiteral("202612089999")));
    EXPECT_FALSE(Checkout::numberFits(QStringLiteral("2026120810000")));
    EXPECT_TRUE(Checkout::numberFullMessage(QStringLiteral("2026120810000")).contains(QStringLiteral("2026120810000")));
}
