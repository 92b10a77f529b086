/*
 * Builds the exact byte streams for sale receipts, preparation tickets, their reprints and the
 * receivables report. Each public builder creates a Stream and appends printer command constants
 * as raw bytes and text through PrintField, then returns the finished bytes. The anonymous helpers
 * write the shared blocks: shop name and adverts, number and date lines, the item table and the
 * amount figures. A sale and its reprint therefore share their layout. Nothing is sent to a device
 * here; callers hand the bytes to a Printer. Dates and times follow the system locale, so the
 * printed text changes with the machine's settings.
 */
#include "Printouts.h"

#include "PrintField.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace Printouts {

namespace {

// Lengths are given explicitly because several of these command sequences contain a zero byte,
// which would otherwise end the array early.
const QByteArray kCrLf("\r\n", 2);
const QByteArray kDrawerPulse("\x1b\x70\x00\x3c\xe1", 5);
const QByteArray kCentre("\x1b\x61\x31", 3);
const QByteArray kLeft("\x1b\x61\x00", 3);
const QByteArray kBoldOff("\x1b\x45\x00", 3);
const QByteArray kTitleSize("\x1d\x21\x03", 3);
const QByteArray kDoubleWidth("\x1d\x21\x10", 3);
const QByteArray kDoubleHeight("\x1d\x21\x01", 3);
const QByteArray kReverseOff("\x1d\x42\x00", 3);
const QByteArray kCut("\x1b\x6d", 2);
const QByteArray kFeedAndCut("\x1d\x56\x42\x00", 4);

// Field widths of the receipt item row: 27 + 5 + 7 gives 39 per row, against the 41-character rule
// line.
constexpr int kNameWidth = 27;
constexpr int kQuantityWidth = 5;
constexpr int kAmountWidth = 7;
constexpr int kCupsWidth = 6;
constexpr int kFigureWidth = 6;
constexpr int kTicketNameWidth = 16;
constexpr int kTicketQuantityWidth = 3;
// Blank lines written before the cut so the last printed line clears the cutter.
constexpr int kBlankLines = 3;

// Accumulates one printout; text goes through the GBK field helper.
class Stream final
{
public:
    // raw appends bytes unconverted (commands, preformatted fields), while text encodes through
    // PrintField; mixing them in one chain keeps command and text order exact.
    Stream &raw(const QByteArray &bytes) { m_bytes.append(bytes); return *this; }
    Stream &text(const QString &value) { m_bytes.append(PrintField::text(value)); return *this; }
    Stream &endLine() { m_bytes.append(kCrLf); return *this; }
    Stream &line(const QString &value) { return text(value).endLine(); }
    // Returns a copy, so the stream can go on growing after a snapshot.
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The system locale's short date, so the printed format depends on the machine's locale settings.
QString printedDate(const QDateTime &at)
{
    return QLocale::system().toString(at.date(), QLocale::ShortFormat);
}

QString printedTime(const QDateTime &at)
{
    return QLocale::system().toString(at.time(), QLocale::LongFormat);
}

// For example, name "Latte" with unit "L" gives "Latte(L)"; an empty unit still prints "()".
QString nameAndUnit(const PrintedLine &line)
{
    return line.name + u'(' + line.unit + u')';
}

const QString &receiptHeader()
{
    static const QString header = u"品名                        数量    合计 "_s;
    return header;
}

const QString &ticketHeader()
{
    static const QString header = u"品名                               数量  "_s;
    return header;
}

// Forty-one dashes, shared by the receipt and ticket tables; the report builds its own shorter
// rule.
const QString &ruleLine()
{
    static const QString rule(41, u'-');
    return rule;
}

// The shop name prints in whatever size the caller set. Double width is switched on only when at
// least one advert is non-empty, and it is left on for the caller to change.
void shopLines(Stream &out, const PrintHeading &heading)
{
    out.line(heading.shopName);
    if (heading.advert1.isEmpty() && heading.advert2.isEmpty())
        return;
    out.raw(kDoubleWidth);
    if (!heading.advert1.isEmpty())
        out.line(heading.advert1);
    if (!heading.advert2.isEmpty())
        out.line(heading.advert2);
}

void registerLine(Stream &out, const PrintHeading &heading)
{
    out.text(u"收银机:"_s).text(heading.registerCode)
        .text(u"               收银员:"_s).line(heading.cashierCode);
}

void saleDateLine(Stream &out, const PrintHeading &heading)
{
    out.text(u"日期:"_s).text(printedDate(heading.at))
        .text(u"      时间:"_s).line(printedTime(heading.at));
}

// A reprint puts the ticket number and date on one line and the time on its own line, unlike a
// sale, whose number line comes before a combined date and time line.
void reprintDateLines(Stream &out, const PrintHeading &heading)
{
    out.text(u"流水号:"_s).text(heading.printedNumber)
        .text(u"      日期:"_s).line(printedDate(heading.at));
    out.text(u"时间:"_s).line(printedTime(heading.at));
}

// Item rows sit between two rule lines; the name with unit, quantity and amount each go into their
// fixed widths through PrintField.
void receiptLines(Stream &out, const std::vector<PrintedLine> &lines)
{
    out.line(receiptHeader());
    out.line(ruleLine());
    for (const PrintedLine &l : lines) {
        out.raw(PrintField::left(nameAndUnit(l), kNameWidth))
            .raw(PrintField::fixed2(l.quantity, kQuantityWidth))
            .raw(PrintField::fixed2(l.amount, kAmountWidth))
            .endLine();
    }
    out.line(ruleLine());
}

// The size command is repeated per item: double width for the name row, then double height for the
// notes row. No closing rule is written. The quantity prints as "X" plus its short form, for
// example quantity 2 gives "X2" in a 3-wide field. The instruction line appears only for sale
// tickets (withInstruction true) and only when it is non-empty.
void ticketLines(Stream &out, const std::vector<PrintedLine> &lines, bool withInstruction)
{
    out.line(ticketHeader());
    out.line(ruleLine());
    for (const PrintedLine &l : lines) {
        out.raw(kDoubleWidth)
            .raw(PrintField::left(nameAndUnit(l), kTicketNameWidth))
            .raw(PrintField::right(u'X' + l.quantity.toShortString(), kTicketQuantityWidth))
            .endLine();
        // This notes row is written even when both notes are empty, leaving a blank line.
        out.raw(kDoubleHeight).line(l.processNote + l.additionsNote);
        if (withInstruction && !l.instruction.isEmpty())
            out.line(l.instruction);
    }
}

void figureLine(Stream &out, const QString &label, const QByteArray &value)
{
    out.text(label).raw(value).endLine();
}

// Three figure lines in a fixed order: due, tendered, change.
void amountLines(Stream &out, Money due, Money tendered, Money change)
{
    figureLine(out, u"                       应  收:  "_s, PrintField::fixed2(due, kFigureWidth));
    figureLine(out, u"                       已  收:  "_s, PrintField::fixed2(tendered, kFigureWidth));
    figureLine(out, u"                       应  找:  "_s, PrintField::fixed2(change, kFigureWidth));
}

// Three lines of 32 spaces, then the cut command.
void receiptEnd(Stream &out)
{
    for (int i = 0; i < kBlankLines; ++i)
        out.line(QString(32, u' '));
    out.raw(kCut);
}

} // namespace

// For example, stored "ABCDEFGH1234" with insert " 05 " gives "ABCDEFGH051234". A stored number
// shorter than eight characters is kept whole, and the counter part is then empty.
QString printedNumber(const QString &storedNumber, const QString &insert)
{
    return storedNumber.left(8) + insert.trimmed() + storedNumber.mid(8, 4);
}

QByteArray drawerPulse()
{
    return kDrawerPulse;
}

// Begins with the drawer pulse, so printing a sale receipt also drives the drawer.
QByteArray saleReceipt(const PrintHeading &heading, const std::vector<PrintedLine> &lines,
                       const SaleFigures &figures)
{
    Stream out;
    out.raw(kDrawerPulse).raw(kCentre).raw(kBoldOff).raw(kTitleSize);
    shopLines(out, heading);
    out.raw(kReverseOff).raw(kLeft);
    out.text(u"流水号:"_s).line(heading.printedNumber);
    out.raw(kDoubleHeight);
    saleDateLine(out, heading);
    registerLine(out, heading);
    receiptLines(out, lines);
    // The cups count arrives as ready text and is right-aligned in six columns.
    figureLine(out, u"                       杯  数:  "_s, PrintField::right(figures.cupsText, kCupsWidth));
    // Change is computed here rather than passed in. For example, tendered 50.00 against due 32.50
    // prints 17.50.
    amountLines(out, figures.due, figures.tendered, figures.tendered - figures.due);
    receiptEnd(out);
    return out.bytes();
}

// No shop lines. Instructions are included, and it ends with the feed-and-cut sequence instead of
// the receipt's blank lines and cut.
QByteArray saleTicket(const PrintHeading &heading, const std::vector<PrintedLine> &lines)
{
    Stream out;
    out.raw(kBoldOff).raw(kDoubleWidth);
    out.text(u"流水号:"_s).line(heading.printedNumber);
    out.raw(kDoubleHeight);
    saleDateLine(out, heading);
    registerLine(out, heading);
    ticketLines(out, lines, true);
    out.raw(kFeedAndCut);
    return out.bytes();
}

// No drawer pulse and no cups line. The change is the stored one, not recomputed from tendered and
// due.
QByteArray reprintReceipt(const PrintHeading &heading, const std::vector<PrintedLine> &lines,
                          const std::optional<StoredFigures> &figures)
{
    Stream out;
    out.raw(kCentre).raw(kBoldOff).raw(kTitleSize);
    shopLines(out, heading);
    out.raw(kReverseOff).raw(kLeft).raw(kDoubleHeight);
    reprintDateLines(out, heading);
    registerLine(out, heading);
    receiptLines(out, lines);
    // Without stored figures, the stream ends after the table's closing rule: no amounts, no blank
    // lines, no cut.
    if (!figures)
        return out.bytes();
    amountLines(out, figures->due, figures->tendered, figures->change);
    receiptEnd(out);
    return out.bytes();
}

// The same heading as a reprinted receipt, but the item instructions are left out.
QByteArray reprintTicket(const PrintHeading &heading, const std::vector<PrintedLine> &lines)
{
    Stream out;
    out.raw(kDoubleHeight);
    reprintDateLines(out, heading);
    registerLine(out, heading);
    ticketLines(out, lines, false);
    out.raw(kFeedAndCut);
    return out.bytes();
}

QByteArray reprintTicket(const PrintHeading &heading, const std::vector<PrintedLine> &lines,
                         const std::optional<StoredFigures> &figures)
{
    // The empty result is what the print jobs skip, so a reprint whose header row is missing
    // prints no preparation ticket.
    return figures ? reprintTicket(heading, lines) : QByteArray();
}

QString reportMoment(const QDateTime &moment)
{
    const QString date = printedDate(moment);
    // Only exactly midnight matches; for example, 08:30 gives the date, a blank, then the long
    // time.
    if (moment.time() == QTime(0, 0))
        return date;
    return date + u' ' + printedTime(moment);
}

QByteArray receivablesReport(const ReportInput &input)
{
    // The report uses its own 33-dash rule, not the 41-dash rule of the tables.
    const QString rule(33, u'-');
    Stream out;
    out.raw(kDoubleHeight);
    out.text(u"日期:"_s).text(reportMoment(input.from)).text(u"到"_s).line(reportMoment(input.to));
    out.text(u"收银号:"_s).text(input.registerCode).text(u"  收银员:"_s).line(input.cashierCode);
    out.text(u"班次:"_s).line(input.shift);
    out.line(rule);
    out.text(u"收银员应收款:      "_s).raw(PrintField::fixed2(input.total, kFigureWidth)).endLine();
    out.line(rule);
    out.raw(kFeedAndCut);
    return out.bytes();
}

} // namespace Printouts
