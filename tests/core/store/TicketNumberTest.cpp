#include "store/TicketNumber.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TicketNumber, StoredAndPrintedForms)
{
    const QDate day(2026, 12, 8);
    struct Case { qint64 counter; const char *insert; const char *stored; const char *printed; bool fits; };
    const Case cases[] = {
        {1, "", "202612080001", "202612080001", true},
        {7, "", "202612080007", "202612080007", true},
        {12, "", "202612080012", "202612080012", true},
        {12, "A1", "202612080012", "20261208A10012", true},
        {12, " 东 ", "202612080012", "20261208东0012", true},
        {9999, "", "202612089999", "202612089999", true},
        // Five digits do not fit the 12-character columns; the printed form keeps characters 9 to 12.
        {10000, "", "2026120810000", "202612081000", false},
    };
    for (const Case &c : cases) {
        const QString stored = TicketNumber::stored(day, c.counter);
        EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.counter;
        EXPECT_EQ(TicketNumber::printed(stored, QString::fromUtf8(c.insert)), QString::fromUtf8(c.printed)) << c.counter;
        EXPECT_EQ(TicketNumber::fits(stored), c.fits) << c.counter;
    }
}

} // namespace
