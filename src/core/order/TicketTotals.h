#pragma once

#include "store/Money.h"

#include <QString>

class OpenTicket;

// The three running figures of the open ticket: total amount, amount receivable and cups.
class TicketTotals final
{
public:
    TicketTotals() = default;
    // totalAmount is Σ countmoney, amountSum Σ 合计, cups Σ 数量.
    TicketTotals(Money totalAmount, Money amountSum, Money cups);
    static TicketTotals of(const OpenTicket &ticket);

    Money totalAmount() const { return m_totalAmount; }
    Money amountSum() const { return m_amountSum; }
    Money cups() const { return m_cups; }
    // What the customer pays: Σ 合计 rounded to tenths, nudged up when the total ends in 5 cents.
    Money receivable() const;

    QString totalAmountText() const; // "0.00"
    QString receivableText() const;  // "0.00"
    QString cupsText() const;        // whole number

    // The receivable rounding on its own, for a ticket known only by its two sums.
    static Money receivable(Money totalAmount, Money amountSum);

private:
    Money m_totalAmount;
    Money m_amountSum;
    Money m_cups;
};
