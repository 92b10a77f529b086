#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Dates are stored as ISO text so that comparisons and ranges work whatever the locale.
namespace SqlDates {

QString dateText(const QDate &date);              // "yyyy-MM-dd"
QString dateTimeText(const QDateTime &moment);    // "yyyy-MM-dd HH:mm:ss"
// Reads either form back as a plain calendar value (no time zone stands between two stored
// dates); NULL or bad text gives an invalid value. Compare it with the clock by date() and time().
QDateTime toDateTime(const QVariant &stored);
QDate toDate(const QVariant &stored);

} // namespace SqlDates
