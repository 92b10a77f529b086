/*
 * Checks that a stored ticket number is the date as eight digits followed by the counter
 * zero-padded to at least four digits; day 2026-12-08 with counter 12 gives 202612080012.
 */
#include "store/TicketNumber.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TicketNumber, DateThenTheCounterPaddedToFourDigits)
{
    const QDate day(2026, 12, 8);
    const std::pair<qint64, const char *> cases[] = {
        {1, "202612080001"}, {7, "202612080007"}, {12, "202612080012"}, {9999, "202612089999"},
        {10000, "2026120810000"}, // five digits are written in full
    };
    for (const auto &[counter, stored] : cases)
        EXPECT_EQ(TicketNumber::stored(day, counter), QString::fromUtf8(stored)) << counter;
}

} // namespace
