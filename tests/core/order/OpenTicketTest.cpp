/*
 * Checks OpenTicket, the ticket being entered. It keeps running sums as lines are appended,
 * replaced and removed, cuts texts to their column widths counted in GBK bytes, and raises
 * linesChanged once per change or once per batch.
 */
#include "order/OpenTicket.h"

#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TicketLine line(const char *unitPrice, const char *quantity, const char *amount)
{
    TicketLine l;
    l.status = QStringLiteral("售");
    l.unitPrice = Money::fromText(QString::fromUtf8(unitPrice));
    l.quantity = Money::fromText(QString::fromUtf8(quantity));
    l.amount = Money::fromText(QString::fromUtf8(amount));
    return l;
}

TEST(OpenTicket, KeepsRunningSumsThroughAppendReplaceRemoveAndReopen)
{
    OpenTicket ticket;
    ticket.append(line("12.345", "1", "12.345")); // countmoney 12.35
    ticket.append(line("0", "2", "0"));
    // The total is unit price times quantity to two decimals, so 12.345 gives 12.35, while
    // amountSum adds the amounts as they are; cups add the quantities, 1 + 2.
    EXPECT_EQ(ticket.totalAmount(), Money::fromText(QStringLiteral("12.35")));
    EXPECT_EQ(ticket.amountSum(), Money::fromText(QStringLiteral("12.345")));
    EXPECT_EQ(ticket.cups(), Money::fromInt(3));
    EXPECT_EQ(ticket.current(), 1);

    ticket.replace(0, line("10", "3", "26.4"));
    EXPECT_EQ(ticket.totalAmount(), Money::fromInt(30));
    EXPECT_EQ(ticket.amountSum(), Money::fromText(QStringLiteral("26.4")));
    EXPECT_EQ(ticket.cups(), Money::fromInt(5));

    // Removing the last line moves the current line back to 0 and drops its 2 cups.
    ticket.remove(1);
    EXPECT_EQ(ticket.current(), 0);
    EXPECT_EQ(ticket.cups(), Money::fromInt(3));

    QSignalSpy changed(&ticket, &OpenTicket::linesChanged);
    // Reopening empties the ticket, clears every sum, leaves no current line and announces the
    // change once.
    ticket.reopen();
    EXPECT_TRUE(ticket.isEmpty());
    EXPECT_EQ(ticket.current(), -1);
    EXPECT_TRUE(ticket.totalAmount().isZero() && ticket.amountSum().isZero() && ticket.cups().isZero());
    EXPECT_EQ(changed.count(), 1);
}

TEST(OpenTicket, CutsTextsToTheirColumnWidthsInGbkBytes)
{
    OpenTicket ticket;
    TicketLine l = line("1", "1", "1");
    // Each of these characters takes two GBK bytes, so 50 bytes hold 25 of them; the note keeps
    // "a" plus 49 two-byte characters for 99 bytes, since a 50th would make 101.
    l.name = QString(30, QChar(0x8336));                   // 30 × 茶 = 60 bytes, the column holds 50
    l.processNote = QStringLiteral("a") + QString(60, QChar(0x51b0)); // 1 + 120 bytes, the column holds 100
    l.code = QStringLiteral("12345678901234");               // 14 characters, the column holds 13
    ticket.append(l);
    EXPECT_EQ(ticket.line(0).name, QString(25, QChar(0x8336)));
    EXPECT_EQ(ticket.line(0).processNote, QStringLiteral("a") + QString(49, QChar(0x51b0)));
    EXPECT_EQ(ticket.line(0).code, QStringLiteral("1234567890123"));
}

TEST(OpenTicket, ABatchAnnouncesOnce)
{
    OpenTicket ticket;
    ticket.append(line("1", "1", "1"));
    ticket.append(line("2", "1", "2"));
    QSignalSpy changed(&ticket, &OpenTicket::linesChanged);
    // Replacements inside a batch stay silent until endBatch, which announces them once.
    ticket.beginBatch();
    ticket.replace(0, line("1", "1", "0.9"));
    ticket.replace(1, line("2", "1", "1.8"));
    EXPECT_EQ(changed.count(), 0);
    ticket.endBatch();
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
