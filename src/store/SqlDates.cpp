/*
 * Writes dates as "yyyy-MM-dd" text and reads stored values back, trying a full timestamp first
 * and otherwise the first ten characters as a day at midnight. Null or unreadable values give an
 * invalid QDateTime, and so an invalid QDate.
 */
#include "SqlDates.h"

namespace SqlDates {

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString dateTimeText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime toDateTime(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString text = stored.toString().trimmed();
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid()) {
        const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            moment = QDateTime(date, QTime(0, 0));
    }
    return moment;
}

QDate toDate(const QVariant &stored)
{
    return toDateTime(stored).date();
}

} // namespace SqlDates
