/*
 * Drives PaymentKeypad with short key scripts and checks the tendered text, the entry flag and
 * whether the panel is open after each one. The flag reads empty before any ticket, "1" while the
 * next key will replace the field, and "2" once keys have started a new amount. A second test
 * checks that opening with no lines is refused without a change signal.
 */
#include "checkout/PaymentKeypad.h"

#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Plays keys given as words: "R" a line was added, "O12.50" 结帐 with that due, "." point,
// "<" backspace, "Q100" a quick amount, "C" cancel, "S" closed after a sale, "T9.5" typed on a
// keyboard; any other word is a digit key ("5", "00").
void play(PaymentKeypad &pad, const QString &keys)
{
    // Words are split on single spaces with empty parts dropped, so extra blanks between keys are
    // harmless, while a full-width blank inside a T word is kept.
    for (const QString &k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (k == QStringLiteral("R"))
            pad.resetTender();
        else if (k.startsWith(QLatin1Char('O')))
            pad.open(true, k.mid(1));
        else if (k == QStringLiteral("."))
            pad.point();
        else if (k == QStringLiteral("<"))
            pad.backspace();
        else if (k.startsWith(QLatin1Char('Q')))
            pad.quickAmount(k.mid(1).toInt());
        else if (k == QStringLiteral("C"))
            pad.cancel();
        else if (k == QStringLiteral("S"))
            pad.closeAfterSale();
        else if (k.startsWith(QLatin1Char('T')))
            pad.setTendered(k.mid(1));
        else
            pad.digit(k);
    }
}

// keys is a script for play; tendered, flag and open are the state expected once it has run.
struct KeyCase
{
    const char *what;
    const char *keys;
    const char *tendered;
    const char *flag;
    bool open;
};

// Worked cases: after R and O12.50 the field shows 12.50 with flag 1, and the first digit replaces
// it. Without R the flag is empty, so 5 extends 12.50 to 12.505. A quick amount leaves the flag as
// it was, so after Q20 a digit still replaces, while after 7 and Q100 the 5 appends to give 1005.
const KeyCase kKeyCases[] = {
    {"preset is the due amount", "R O12.50", "12.50", "1", true},
    {"first key after a line replaces the preset", "R O12.50 5 0", "50", "2", true},
    {"at start-up the flag is empty and keys extend", "O12.50 5", "12.505", "", true},
    {"point ignored on the preset although the next digit replaces", "R O12.50 . 7", "7", "2", true},
    {"point twice leaves one", "R O12 . . 5", ".5", "2", true},
    {"point after digits", "R O12 5 . 5 .", "5.5", "2", true},
    {"backspace on an empty field does nothing", "<", "", "", false},
    {"backspace on blanks does nothing", "T\u3000 <", "\u3000", "", false},
    {"backspace keeps the flag", "R O12.50 <", "12.5", "1", true},
    {"digit after backspace still replaces", "R O12.50 < 3", "3", "2", true},
    {"quick amount keeps the flag, digits then replace", "R O12 Q20 5", "5", "2", true},
    {"quick amount after a digit, digits append", "R O12 7 Q100 5", "1005", "2", true},
    {"double zero is one key", "R O12 1 00", "100", "2", true},
    {"double zero as the first key", "R O12 00", "00", "2", true},
    {"cancel clears and the next key replaces", "O12 3 C", "", "1", false},
    {"after cancel and reopening the first key replaces", "O12 3 C O8.00 9", "9", "2", true},
    {"a sale closes the panel and keeps the flag", "R O12 3 S", "", "2", false},
    {"the next ticket's first line resets the flag", "R O12 3 S R O6.50 2", "2", "2", true},
    {"keyboard typing is taken as is", "R O12 T3a", "3a", "1", true},
};

} // namespace

TEST(PaymentKeypad, KeysFollowTheEntryMode)
{
    for (const KeyCase &c : kKeyCases) {
        PaymentKeypad pad;
        play(pad, s(c.keys));
        EXPECT_EQ(pad.tendered(), s(c.tendered)) << c.what;
        EXPECT_EQ(pad.flag(), s(c.flag)) << c.what;
        EXPECT_EQ(pad.isOpen(), c.open) << c.what;
    }
}

// open(false, ...) returns false, leaves due and tendered empty and emits no change. A real open
// takes the due text unformatted and signals once.
TEST(PaymentKeypad, OpeningAnEmptyTicketDoesNothing)
{
    PaymentKeypad pad;
    QSignalSpy changed(&pad, &PaymentKeypad::changed);
    EXPECT_FALSE(pad.open(false, s("0.00")));
    EXPECT_FALSE(pad.isOpen());
    EXPECT_EQ(pad.due(), QString());
    EXPECT_EQ(pad.tendered(), QString());
    EXPECT_EQ(changed.count(), 0);

    EXPECT_TRUE(pad.open(true, s("18.5")));
    EXPECT_EQ(pad.due(), s("18.5"));
    EXPECT_EQ(changed.count(), 1);
}
