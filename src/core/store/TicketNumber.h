#pragma once

#include <QDate>
#include <QString>

// Ticket numbers: the register date as yyyyMMdd followed by the day's counter.
namespace TicketNumber {

// Counters below 10000 are padded to four digits; larger ones are written in full.
QString stored(const QDate &registerDate, qint64 counter);

} // namespace TicketNumber
