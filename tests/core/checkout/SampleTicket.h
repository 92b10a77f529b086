#pragma once

#include "checkout/Checkout.h"
#include "order/TicketLine.h"

#include <QDate>
#include <QSqlDatabase>
#include <vector>

// Tickets and settings records shared by the checkout tests and the child program that the
// all-or-nothing test kills.
namespace SampleTicket {

inline const QDate kRegisterDate{2026, 12, 12};

// n lines of distinct drinks, every column filled; every third line discounted ("优").
std::vector<TicketLine> lines(int n);
// The settings record with the given counter, dated on the register date.
void addSettings(const QSqlDatabase &db, qint64 counter);
// A commit of `lines` under the number the stored counter gives, receipts to files.
CheckoutInput input(const std::vector<TicketLine> &lines, const QString &ticketNumber);

} // namespace SampleTicket
