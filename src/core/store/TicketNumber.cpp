/*
 * Puts the counter after the register date as yyyyMMdd, padded to four digits: counter 42 gives
 * the date followed by 0042.
 */
#include "TicketNumber.h"

namespace TicketNumber {

QString stored(const QDate &registerDate, qint64 counter)
{
    const QString digits = QString::number(counter);
    const QString zeros = QStringLiteral("00000").left(qMax<qsizetype>(0, 4 - digits.size()));
    return registerDate.toString(QStringLiteral("yyyyMMdd")) + zeros + digits;
}

} // namespace TicketNumber
