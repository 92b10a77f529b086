#include "TicketNumber.h"

namespace TicketNumber {

QString stored(const QDate &registerDate, qint64 counter)
{
    const QString digits = QString::number(counter);
    const QString zeros = QStringLiteral("00000").left(qMax<qsizetype>(0, 4 - digits.size()));
    return registerDate.toString(QStringLiteral("yyyyMMdd")) + zeros + digits;
}

QString printed(const QString &storedNumber, const QString &insert)
{
    return storedNumber.left(8) + insert.trimmed() + storedNumber.mid(8, 4);
}

bool fits(const QString &storedNumber)
{
    return storedNumber.size() <= kStoredWidth;
}

QString tooLongMessage(const QString &storedNumber)
{
    return QStringLiteral("流水号") + storedNumber
         + QStringLiteral("超过12位,今日流水号已用完!本单未保存,请联系管理员。");
}

} // namespace TicketNumber
