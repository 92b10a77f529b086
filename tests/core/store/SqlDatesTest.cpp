/*
 * Checks that SqlDates writes a date as year-month-day text and a date-time with a space before
 * the time. It also checks that both stored forms read back, with surrounding spaces trimmed.
 * Null, empty, impossible or differently ordered values read as an invalid QDateTime.
 */
#include "store/SqlDates.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlDates, WritesAndReadsBothStoredForms)
{
    EXPECT_EQ(SqlDates::dateText(QDate(2026, 1, 5)), QStringLiteral("2026-01-05"));
    EXPECT_EQ(SqlDates::dateTimeText(QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9))), QStringLiteral("2026-01-05 07:08:09"));

    // Each case pairs a stored value with the expected date and time; a date-only value reads as
    // midnight.
    struct Case { QVariant stored; QDate date; QTime time; };
    const Case cases[] = {
        {QStringLiteral("2026-12-16"), QDate(2026, 12, 16), QTime(0, 0)},
        {QStringLiteral("2026-12-16 23:59:58"), QDate(2026, 12, 16), QTime(23, 59, 58)},
        {QStringLiteral(" 2026-02-28 "), QDate(2026, 2, 28), QTime(0, 0)},
    };
    for (const Case &c : cases) {
        const QDateTime read = SqlDates::toDateTime(c.stored);
        EXPECT_EQ(read.date(), c.date) << c.stored.toString().toStdString();
        EXPECT_EQ(read.time(), c.time) << c.stored.toString().toStdString();
    }
    for (const QVariant &bad : {QVariant(), QVariant(QStringLiteral("")), QVariant(QStringLiteral("2026-02-30")),
                                QVariant(QStringLiteral("16/12/2026")), QVariant(QStringLiteral("2026-12-16 25:00:00"))})
        EXPECT_FALSE(SqlDates::toDateTime(bad).isValid()) << bad.toString().toStdString();
    EXPECT_EQ(SqlDates::toDate(QStringLiteral("2026-12-16 10:00:00")), QDate(2026, 12, 16));
}

} // namespace
