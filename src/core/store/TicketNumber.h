#pragma once

#include <QDate>
#include <QString>

// Ticket numbers: the register date as yyyyMMdd followed by the day's counter.
namespace TicketNumber {

constexpr int kStoredWidth = 12;

// Counters below 10000 are padded to four digits; larger ones are written in full.
QString stored(const QDate &registerDate, qint64 counter);
// Date digits, the trimmed insert, then the four counter digits (characters 9 to 12).
QString printed(const QString &stored, const QString &insert);
// Whether the number fits the 12-character ticket-number columns.
bool fits(const QString &stored);
// The cashier's message when a ticket number does not fit.
QString tooLongMessage(const QString &stored);

} // namespace TicketNumber
