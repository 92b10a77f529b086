/*
 * Converts dates to and from the fixed ISO text the database holds, and reads that text back digit
 * by digit rather than through Qt's format parser.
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

namespace {

// Returns -1 at the first non-digit, which QDate and QTime then reject as invalid. The caller must
// make sure that from + count lies within the text.
int digits(const QString &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

// Read digit by digit: a category may hold thousands of promotion dates.
QDateTime toDateTime(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString text = stored.toString().trimmed();
    // Text shorter than a date, or without dashes at positions 4 and 7, is rejected before any
    // digit is read.
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    QTime time(0, 0);
    // A time is read only when a space and a full HH:mm:ss follow the date; a date alone gives
    // midnight.
    if (text.size() >= 19 && text.at(10) == QLatin1Char(' '))
        time = QTime(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
    if (!date.isValid() || !time.isValid())
        return {};
    // UTC keeps the value from being shifted by the machine's time zone or by daylight saving.
    return QDateTime(date, time, Qt::UTC);
}

QDate toDate(const QVariant &stored)
{
    return toDateTime(stored).date();
}

} // namespace SqlDates
