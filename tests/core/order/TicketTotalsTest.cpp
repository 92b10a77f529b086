/*
 * Builds OpenTicket contents from hand-made TicketLine values and checks what TicketTotals::of
 * derives from them. It derives the sum of line amounts, a receivable rounded to a multiple of
 * 0.10 and a cup count, each also as display text. The table cases pin down the rounding,
 * including the 5-cent nudge applied according to the total's last digit. The second test shows
 * that totals are computed again after append, replace, remove and reopen.
 */
#include "order/OpenTicket.h"
#include "order/TicketTotals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Latin-1 is enough here because every literal is ASCII digits.
Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

// A line sold at `charged` per unit against a list price `price`.
TicketLine line(const char *price, int quantity, const char *charged)
{
    TicketLine l;
    l.status = QStringLiteral("售");
    l.name = QStringLiteral("珍珠奶茶");
    l.unitPrice = m(price);
    l.quantity = Money::fromInt(quantity);
    l.preferential = m(charged);
    // The amount is the charged price times the quantity, so a line charged 0 adds cups but no
    // money.
    l.amount = l.preferential.times(l.quantity);
    return l;
}

struct Case
{
    const char *what;
    std::vector<TicketLine> lines;
    const char *total;
    const char *receivable;
    const char *cups;
};

} // namespace

TEST(TicketTotals, FiguresOfTheOpenTicket)
{
    const std::vector<Case> cases{
        {"empty ticket", {}, "0.00", "0.00", "0"},
        {"rounds down below the half", {line("12.34", 1, "12.34")}, "12.34", "12.30", "1"},
        // 12.35 / 0.1 falls just below 123.5 in binary; the 5-cent nudge makes it round up.
        {"five cents round up", {line("12.35", 1, "12.35")}, "12.35", "12.40", "1"},
        {"rounds up above the half", {line("12.36", 1, "12.36")}, "12.36", "12.40", "1"},
        {"gift line counts cups, not money", {line("12.35", 1, "12.35"), line("0", 2, "0")}, "12.35", "12.40",
         "3"},
        {"several lines", {line("6.5", 2, "6.5"), line("4.18", 1, "4.18")}, "17.18", "17.20", "3"},
        // Discount without the nudge: 8.85 / 0.1 is just below 88.5 and rounds down.
        {"discounted, total ends in 0", {line("10", 1, "8.85")}, "10.00", "8.80", "1"},
        // The digit is read from the total: 9.05 is nudged to 9.06 though it ends in 5 itself.
        {"discounted, total ends in 5", {line("10.05", 1, "9.05")}, "10.05", "9.10", "1"},
        // Nudged 11.14 becomes 11.15, exactly 111.5 tenths: the tie goes to the even 112.
        {"discounted, nudge reaches a tie", {line("12.35", 1, "11.14")}, "12.35", "11.20", "1"},
        {"countmoney rounds each line", {line("3.3333", 3, "3.3333")}, "10.00", "10.00", "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OpenTicket ticket;
        for (const TicketLine &l : c.lines)
            ticket.append(l);
        const TicketTotals totals = TicketTotals::of(ticket);
        EXPECT_EQ(totals.totalAmountText(), QString::fromLatin1(c.total));
        EXPECT_EQ(totals.receivableText(), QString::fromLatin1(c.receivable));
        EXPECT_EQ(totals.cupsText(), QString::fromLatin1(c.cups));
        EXPECT_EQ(totals.receivable(), m(c.receivable));
    }
}

TEST(TicketTotals, FollowTheTicketThroughChanges)
{
    OpenTicket ticket;
    ticket.append(line("12.34", 1, "12.34"));
    ticket.append(line("5", 1, "5"));
    ticket.replace(0, line("12.35", 2, "12.35"));
    TicketTotals totals = TicketTotals::of(ticket);
    EXPECT_EQ(totals.totalAmountText(), QStringLiteral("29.70"));
    EXPECT_EQ(totals.cupsText(), QStringLiteral("3"));

    ticket.remove(1);
    totals = TicketTotals::of(ticket);
    EXPECT_EQ(totals.totalAmountText(), QStringLiteral("24.70"));
    EXPECT_EQ(totals.receivableText(), QStringLiteral("24.70"));

    // reopen empties the ticket, so every figure drops back to its zero text.
    ticket.reopen();
    totals = TicketTotals::of(ticket);
    EXPECT_EQ(totals.totalAmountText(), QStringLiteral("0.00"));
    EXPECT_EQ(totals.receivableText(), QStringLiteral("0.00"));
    EXPECT_EQ(totals.cupsText(), QStringLiteral("0"));
}

TEST(TicketTotals, CupsShowAsAWholeNumber)
{
    const struct
    {
        const char *cups;
        const char *shown;
    } rows[] = {{"0", "0"}, {"7", "7"}, {"2.5", "3"}, {"2.4999", "2"}, {"-1.5", "-2"}, {"-0.4", "0"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.cups);
        // Only the third constructor argument feeds cupsText here; the other two are left empty.
        EXPECT_EQ(TicketTotals(Money(), Money(), m(row.cups)).cupsText(), QString::fromLatin1(row.shown));
    }
}
