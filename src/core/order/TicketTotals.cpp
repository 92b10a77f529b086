/*
 * Holds the three sums of the open ticket, read from OpenTicket, and derives the receivable amount
 * and display texts from them.
 */
#include "TicketTotals.h"

#include "OpenTicket.h"

TicketTotals::TicketTotals(Money totalAmount, Money amountSum, Money cups)
    : m_totalAmount(totalAmount), m_amountSum(amountSum), m_cups(cups)
{
}

TicketTotals TicketTotals::of(const OpenTicket &ticket)
{
    return TicketTotals(ticket.totalAmount(), ticket.amountSum(), ticket.cups());
}

Money TicketTotals::receivable(Money totalAmount, Money amountSum)
{
    // The digit is read from the total before discounts, even when the discounted sum differs.
    const QString total = totalAmount.toString2();
    const qsizetype point = total.indexOf(QLatin1Char('.'));
    // Looks at the second decimal of the two-decimal text. "12.35" has its point at 2 and a '5' at
    // 4, so it gets the nudge; "12.50" has a '0' there and does not.
    const bool endsInFive = point >= 0 && point + 2 < total.size() && total.at(point + 2) == QLatin1Char('5');
    // The nudge adds one hundredth of the unit. For example, total "12.35" with a discounted sum
    // of 11.10 gives a base of 11.11, which receivableTenths then rounds.
    const Money base = endsInFive ? amountSum + Money::fromUnits(Money::kScale / 100) : amountSum;
    return Money::receivableTenths(base);
}

Money TicketTotals::receivable() const
{
    return receivable(m_totalAmount, m_amountSum);
}

QString TicketTotals::totalAmountText() const
{
    return m_totalAmount.toString2();
}

QString TicketTotals::receivableText() const
{
    return receivable().toString2();
}

QString TicketTotals::cupsText() const
{
    return m_cups.toString0();
}
