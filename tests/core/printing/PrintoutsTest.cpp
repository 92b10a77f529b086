/*
 * Pins the exact bytes Printouts builds for sale receipts, kitchen tickets, reprints and the
 * receivables report, plus the drawer pulse, the printed ticket number and the report moment text.
 * Expectations are assembled from the same command constants, gbk(), spaces() and the fixed-width
 * helpers below, so each test compares one complete byte stream. Dates and times are formatted
 * through the system locale exactly as the printed text is, so the expectations hold under any
 * locale the tests run in. One shared heading and one shared list of six lines feed most tests.
 */
#include "PrintBytes.h"
#include "printing/Printouts.h"

#include <QLocale>
#include <tuple>
#include <gtest/gtest.h>

namespace {

// The printer's commands, as the printer manual spells them.
const QByteArray kPulse("\x1b\x70\x00\x3c\xe1", 5);
const QByteArray kCentre("\x1b\x61\x31", 3);
const QByteArray kLeft("\x1b\x61\x00", 3);
const QByteArray kBoldOff("\x1b\x45\x00", 3);
const QByteArray kTitle("\x1d\x21\x03", 3);
const QByteArray kWide("\x1d\x21\x10", 3);
const QByteArray kTall("\x1d\x21\x01", 3);
const QByteArray kReverseOff("\x1d\x42\x00", 3);
const QByteArray kCut("\x1b\x6d", 2);
const QByteArray kFeedCut("\x1d\x56\x42\x00", 4);
// Every printed line ends with CR LF.
const QByteArray kEol("\r\n");

// Parses decimal text into Money; used for quantities as well as amounts.
Money m(const char *text) { return Money::fromText(QString::fromLatin1(text)); }

// System-locale text converted to GBK through UTF-8, matching the locale the test runs under
// rather than a fixed pattern.
QByteArray dateText(const QDate &d) { return gbk(QLocale::system().toString(d, QLocale::ShortFormat).toUtf8().constData()); }
QByteArray timeText(const QTime &t) { return gbk(QLocale::system().toString(t, QLocale::LongFormat).toUtf8().constData()); }

// A single fixed moment for every heading, so date and time text are stable within a run.
const QDateTime kAt(QDate(2026, 12, 12), QTime(10, 30, 5));

PrintHeading heading()
{
    // The number string is printed verbatim after the number label, and the two empty strings are
    // the advert lines that ShopNameAndAdvertisementLines varies.
    return {QString::fromUtf8("茶语小铺"), {}, {}, QStringLiteral("20261212AB0012"), QStringLiteral("099"),
            QStringLiteral("007"), kAt};
}

PrintedLine line(const char *name, const char *unit, const char *quantity, const char *amount,
                 const char *process = "", const char *additions = "", const char *instruction = "")
{
    // Process, additions and instruction default to empty, which the ticket prints as a bare tall
    // line.
    return {QString::fromUtf8(name), QString::fromUtf8(unit), m(quantity), m(amount), QString::fromUtf8(process),
            QString::fromUtf8(additions), QString::fromUtf8(instruction)};
}

// A sold line, a gift pair (sold line and its free line), a discounted line, a name too long for
// its field and a name with a character GBK has no code for.
std::vector<PrintedLine> lines()
{
    return {
        line("珍珠奶茶", "中杯", "1", "12", "少糖/少冰", "/珍珠", "去冰"),
        line("柠檬红茶", "大杯", "1", "10", "", ""),
        line("柠檬红茶", "大杯", "1", "0", "正常糖", ""),
        line("抹茶拿铁", "小杯", "2", "17.1", "", "/布丁"),
        line("特级冻顶乌龙拿铁奶盖", "超大杯", "1.5", "27", "", "", "热饮"),
        line("芒果😀冰", "中杯", "12", "96"),
    };
}

// 41 dashes, the width of both header rows.
QByteArray rule() { return QByteArray(41, '-') + kEol; }

QByteArray receiptHeader()
{
    // 4 + 24 + 4 + 4 + 4 + 1 = 41 bytes, matching the rule.
    return gbk("品名") + spaces(24) + gbk("数量") + spaces(4) + gbk("合计") + " " + kEol;
}

// 4 + 31 + 4 + 2 = 41 bytes, matching the rule.
QByteArray ticketHeader() { return gbk("品名") + spaces(31) + gbk("数量") + spaces(2) + kEol; }

QByteArray registerLine() { return gbk("收银机:") + "099" + spaces(15) + gbk("收银员:") + "007" + kEol; }

// Name and unit in 27, quantity in 5, amount in 7.
QByteArray receiptLines()
{
    // Each name with its unit such as 珍珠奶茶(中杯) is 8 + 1 + 4 + 1 = 14 bytes plus 13 spaces to fill
    // 27; the emoji becomes one '?', so the last name is 13 bytes with 14 spaces, and a quantity
    // of 12 fills all five places.
    return gbk("珍珠奶茶(中杯)") + spaces(13) + " 1.00" + "  12.00" + kEol
         + gbk("柠檬红茶(大杯)") + spaces(13) + " 1.00" + "  10.00" + kEol
         + gbk("柠檬红茶(大杯)") + spaces(13) + " 1.00" + "   0.00" + kEol
         + gbk("抹茶拿铁(小杯)") + spaces(13) + " 2.00" + "  17.10" + kEol
         + gbk("特级冻顶乌龙拿铁奶盖(超大杯)") + " 1.50" + "  27.00" + kEol // 28 bytes: pushed, not cut
         + gbk("芒果") + "?" + gbk("冰(中杯)") + spaces(14) + "12.00" + "  96.00" + kEol;
}

// Totals start after 23 blanks: label, two spaces, then the value right-aligned in six characters.
QByteArray figure(const char *label, const QByteArray &value) { return spaces(23) + gbk(label) + spaces(2) + value + kEol; }

// Three lines of 32 blanks come before the cut.
QByteArray blankLines() { return QByteArray(spaces(32) + kEol).repeated(3); }

// The first figure is SaleFigures' text printed as given (7.5, not 7.50), and the change is 200 −
// 162.10 = 37.90.
TEST(Printouts, SaleReceipt)
{
    const SaleFigures figures{QStringLiteral("7.5"), m("162.1"), m("200")};
    const QByteArray expected = kPulse + kCentre + kBoldOff + kTitle + gbk("茶语小铺") + kEol
        + kReverseOff + kLeft + gbk("流水号:") + "20261212AB0012" + kEol
        + kTall + gbk("日期:") + dateText(kAt.date()) + spaces(6) + gbk("时间:") + timeText(kAt.time()) + kEol
        + registerLine() + receiptHeader() + rule() + receiptLines() + rule()
        + figure("杯  数:", "   7.5") + figure("应  收:", "162.10") + figure("已  收:", "200.00")
        + figure("应  找:", " 37.90") + blankLines() + kCut;
    EXPECT_EQ(Printouts::saleReceipt(heading(), lines(), figures), expected);
}

TEST(Printouts, SaleReceiptChangeCanBeNegativeForANegativeDue)
{
    // Change is received minus due, 0 − (−5) = 5.00, while the due keeps its minus sign inside the
    // six-character field.
    const SaleFigures figures{QStringLiteral("1"), m("-5"), m("0")};
    const QByteArray receipt = Printouts::saleReceipt(heading(), {line("红茶", "中杯", "-1", "-5")}, figures);
    const QByteArray tail = figure("应  收:", " -5.00") + figure("已  收:", "  0.00") + figure("应  找:", "  5.00")
                          + blankLines() + kCut;
    EXPECT_TRUE(receipt.endsWith(tail));
}

struct AdvertCase
{
    const char *shop;
    const char *advert1;
    const char *advert2;
    QByteArray between; // what follows the title size up to reverse off
};

TEST(Printouts, ShopNameAndAdvertisementLines)
{
    // An empty shop name still prints its end of line; kWide comes once, before the first
    // non-empty advert, and a second advert follows without repeating it.
    const AdvertCase cases[] = {
        {"茶语小铺", "", "", gbk("茶语小铺") + kEol},
        {"", "", "", kEol},
        {"茶语小铺", "第二杯半价", "", gbk("茶语小铺") + kEol + kWide + gbk("第二杯半价") + kEol},
        {"茶语小铺", "", "欢迎光临", gbk("茶语小铺") + kEol + kWide + gbk("欢迎光临") + kEol},
        {"", "第二杯半价", "欢迎光临", kEol + kWide + gbk("第二杯半价") + kEol + gbk("欢迎光临") + kEol},
    };
    for (const AdvertCase &c : cases) {
        PrintHeading h = heading();
        h.shopName = QString::fromUtf8(c.shop);
        h.advert1 = QString::fromUtf8(c.advert1);
        h.advert2 = QString::fromUtf8(c.advert2);
        const QByteArray sale = Printouts::saleReceipt(h, lines(), {QStringLiteral("1"), m("1"), m("1")});
        // The sale receipt starts with the 5-byte pulse; 9 counts kCentre, kBoldOff and kTitle,
        // and 6 counts kReverseOff and kLeft.
        EXPECT_EQ(sale.left(kPulse.size() + 9 + c.between.size() + 6),
                  QByteArray(kPulse + kCentre + kBoldOff + kTitle + c.between + kReverseOff + kLeft))
            << c.shop << "|" << c.advert1 << "|" << c.advert2;
        const QByteArray reprint = Printouts::reprintReceipt(h, lines(), StoredFigures{});
        // Reprints carry no pulse, and after kLeft comes kTall, so the tail is 9 bytes instead of
        // 6.
        EXPECT_EQ(reprint.left(9 + c.between.size() + 9),
                  QByteArray(kCentre + kBoldOff + kTitle + c.between + kReverseOff + kLeft + kTall));
    }
}

TEST(Printouts, SaleTicket)
{
    // Name and unit are padded to 16 bytes (14 + 2, 13 + 3), then X and the quantity without
    // trailing zeros, right-aligned in 3; the 28-byte name is pushed to 32. Process and additions
    // are joined on one tall line, the instruction follows on its own line only when non-empty,
    // and the ticket ends with kFeedCut instead of blank lines.
    const QByteArray expected = kBoldOff + kWide + gbk("流水号:") + "20261212AB0012" + kEol
        + kTall + gbk("日期:") + dateText(kAt.date()) + spaces(6) + gbk("时间:") + timeText(kAt.time()) + kEol
        + registerLine() + ticketHeader() + rule()
        + kWide + gbk("珍珠奶茶(中杯)") + spaces(2) + " X1" + kEol + kTall + gbk("少糖/少冰/珍珠") + kEol + gbk("去冰") + kEol
        + kWide + gbk("柠檬红茶(大杯)") + spaces(2) + " X1" + kEol + kTall + kEol
        + kWide + gbk("柠檬红茶(大杯)") + spaces(2) + " X1" + kEol + kTall + gbk("正常糖") + kEol
        + kWide + gbk("抹茶拿铁(小杯)") + spaces(2) + " X2" + kEol + kTall + gbk("/布丁") + kEol
        + kWide + gbk("特级冻顶乌龙拿铁奶盖(超大杯)") + "X1.5" + kEol + kTall + kEol + gbk("热饮") + kEol
        + kWide + gbk("芒果") + "?" + gbk("冰(中杯)") + spaces(3) + "X12" + kEol + kTall + kEol
        + kFeedCut;
    EXPECT_EQ(Printouts::saleTicket(heading(), lines()), expected);
}

QByteArray reprintHead()
{
    // A reprint puts number and date on one line, six spaces apart, and the time on its own line.
    return gbk("流水号:") + "20261212AB0012" + spaces(6) + gbk("日期:") + dateText(kAt.date()) + kEol
         + gbk("时间:") + timeText(kAt.time()) + kEol + registerLine();
}

TEST(Printouts, ReprintReceiptWithStoredFigures)
{
    // Fields in order are due, received and change; the reprint prints them as given, with no
    // cup-count figure.
    const StoredFigures stored{m("162.1"), m("170"), m("7.9")};
    const QByteArray expected = kCentre + kBoldOff + kTitle + gbk("茶语小铺") + kEol
        + kReverseOff + kLeft + kTall + reprintHead() + receiptHeader() + rule() + receiptLines() + rule()
        + figure("应  收:", "162.10") + figure("已  收:", "170.00") + figure("应  找:", "  7.90")
        + blankLines() + kCut;
    EXPECT_EQ(Printouts::reprintReceipt(heading(), lines(), stored), expected);
}

TEST(Printouts, ReprintWithoutHeaderRowStopsAfterTheRuleAndPrintsNoTicket)
{
    // With std::nullopt for the figures, the receipt stops after the closing rule, with no totals,
    // blank lines or cut.
    const QByteArray expected = kCentre + kBoldOff + kTitle + gbk("茶语小铺") + kEol
        + kReverseOff + kLeft + kTall + reprintHead() + receiptHeader() + rule() + receiptLines() + rule();
    EXPECT_EQ(Printouts::reprintReceipt(heading(), lines(), std::nullopt), expected);
    // With no stored figures there is no ticket at all, while any stored figures, even default
    // ones, give the same ticket as the overload without them.
    EXPECT_TRUE(Printouts::reprintTicket(heading(), lines(), std::nullopt).isEmpty());
    EXPECT_EQ(Printouts::reprintTicket(heading(), lines(), StoredFigures{}), Printouts::reprintTicket(heading(), lines()));
}

TEST(Printouts, ReprintTicketLeavesOutTheInstruction)
{
    // Unlike saleTicket, the reprint drops the instruction line, so the long drink keeps only its
    // empty tall line.
    const QByteArray expected = kTall + reprintHead() + ticketHeader() + rule()
        + kWide + gbk("珍珠奶茶(中杯)") + spaces(2) + " X1" + kEol + kTall + gbk("少糖/少冰/珍珠") + kEol
        + kWide + gbk("特级冻顶乌龙拿铁奶盖(超大杯)") + "X1.5" + kEol + kTall + kEol
        + kFeedCut;
    const std::vector<PrintedLine> two{lines().at(0), lines().at(4)};
    EXPECT_EQ(Printouts::reprintTicket(heading(), two), expected);
}

TEST(Printouts, DrawerPulse)
{
    // drawerPulse is the same five bytes that open a sale receipt.
    EXPECT_EQ(Printouts::drawerPulse(), kPulse);
}

struct NumberCase
{
    const char *stored;
    const char *insert;
    const char *printed;
};

TEST(Printouts, PrintedNumberPutsTheTrimmedInsertBeforeTheCounter)
{
    // A stored 12-character number splits after its eighth character, the insert trimmed of blanks
    // goes in between, and the last four characters follow: ' AB ' becomes AB.
    const NumberCase cases[] = {
        {"202612120012", " AB ", "20261212AB0012"},
        {"202612120012", "", "202612120012"},
        {"202612120007", "店", "20261212店0007"},
        {"2026121210000", "", "202612121000"}, // only four counter digits are printed
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(Printouts::printedNumber(QString::fromUtf8(c.stored), QString::fromUtf8(c.insert)), QString::fromUtf8(c.printed));
}

TEST(Printouts, ReceivablesReport)
{
    const QDateTime from(QDate(2026, 12, 11), QTime(0, 0));
    const QDateTime to(QDate(2026, 12, 12), QTime(23, 0));
    // Fields are from, to, register, cashier, shift and the amount due, which a default Money
    // prints as 0.00; only the end gets a time because from is at midnight.
    const ReportInput input{from, to, QStringLiteral("099"), QStringLiteral("007"), QString::fromUtf8("晚班"), Money()};
    const QByteArray expected = kTall
        + gbk("日期:") + dateText(from.date()) + gbk("到") + dateText(to.date()) + " " + timeText(to.time()) + kEol
        + gbk("收银号:") + "099" + spaces(2) + gbk("收银员:") + "007" + kEol
        + gbk("班次:") + gbk("晚班") + kEol
        + QByteArray(33, '-') + kEol
        + gbk("收银员应收款:") + spaces(6) + "  0.00" + kEol
        + QByteArray(33, '-') + kEol
        + kFeedCut;
    EXPECT_EQ(Printouts::receivablesReport(input), expected);
}

TEST(Printouts, ReportMomentIsTheDateAloneOnlyAtMidnight)
{
    const QDate d(2026, 12, 12);
    // Exactly midnight prints the date alone; one second later adds a space and the long-format
    // time.
    EXPECT_EQ(Printouts::reportMoment(QDateTime(d, QTime(0, 0))), QLocale::system().toString(d, QLocale::ShortFormat));
    EXPECT_EQ(Printouts::reportMoment(QDateTime(d, QTime(0, 0, 1))),
              QLocale::system().toString(d, QLocale::ShortFormat) + QLatin1Char(' ')
                  + QLocale::system().toString(QTime(0, 0, 1), QLocale::LongFormat));
}

} // namespace

// The same rule checked with other stored numbers; each tuple unpacks into stored, insert and
// printed.
TEST(PrintedNumber, DateDigitsTheTrimmedInsertThenFourCounterDigits)
{
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"202612080012", "", "202612080012"},
        {"202612080012", "A1", "20261208A10012"},
        {"202612080012", " 东 ", "20261208东0012"},
        {"2026120810000", "", "202612081000"}, // a five-digit counter keeps characters 9 to 12
    };
    for (const auto &[stored, insert, printed] : cases)
        EXPECT_EQ(Printouts::printedNumber(QString::fromUtf8(stored), QString::fromUtf8(insert)),
                  QString::fromUtf8(printed))
            << stored << " " << insert;
}
