/*
 * Tests Money, which holds an amount as an integer count of ten-thousandths (12.5 is 125000
 * units). They cover parsing decimal text with ties-to-even beyond the fourth decimal, products
 * rounded the same way, display at zero, two and four decimals with halves rounded away from zero,
 * the receivable rounding to tenths done in binary floating point, and the stored integer form.
 */
#include "store/Money.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// fromText throws std::invalid_argument on text that is not a number, but treats empty text as
// zero.
Money m(const char *text) { return Money::fromText(QString::fromUtf8(text)); }

TEST(Money, ParsesDecimalTextExactly)
{
    struct Case { const char *text; std::int64_t units; };
    // Worked cases: "0.12345" is 1234.5 units, a tie, so it goes to the even 1234; "0.12355" is
    // 1235.5 and goes to 1236; "-0.00005" is -0.5 and goes to 0.
    const Case cases[] = {
        {"0", 0}, {"12.5", 125000}, {" 8 ", 80000}, {"-0.3333", -3333}, {"+1.0001", 10001},
        {".5", 5000}, {"3.", 30000},
        // More than four decimals: ties to even at the fourth.
        {"0.12345", 1234}, {"0.12355", 1236}, {"0.123451", 1235}, {"-0.00005", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(m(c.text).units(), c.units) << c.text;
}

TEST(Money, RejectsWhatIsNotANumber)
{
    // parse returns an empty optional instead of throwing; an exponent and full-width digits are
    // both rejected.
    for (const char *bad : {"", "abc", "1.2.3", "1e5", "--1", "１２"})
        EXPECT_FALSE(Money::parse(QString::fromUtf8(bad)).has_value()) << bad;
    EXPECT_THROW(m("12元"), std::invalid_argument);
    EXPECT_TRUE(m("").isZero());
}

TEST(Money, ProductsRoundToFourDecimalsTiesToEven)
{
    struct Case { const char *a; const char *b; const char *product; };
    const Case cases[] = {
        {"10", "0.88", "8.8"},
        {"8.8", "2", "17.6"},
        {"0.0001", "0.5", "0"},       // 0.00005 → tie → even 0
        {"0.0003", "0.5", "0.0002"},  // 0.00015 → tie → even 0.0002
        {"12.3456", "0.33333", "4.1148"}, // the rate is read as 0.3333 first: 4.11478848
        {"-3.5", "3", "-10.5"},
        {"10", "0", "0"},
    };
    // Each product is compared against Money parsed from the expected text, so a result with the
    // same units passes whatever the trailing zeros in the text.
    for (const Case &c : cases)
        EXPECT_EQ(m(c.a).times(m(c.b)), m(c.product)) << c.a << " x " << c.b;
}

TEST(Money, TwoDecimalsRoundHalvesAwayFromZero)
{
    struct Case { const char *value; const char *shown; };
    // "0.005" rounds up to "0.01", while "-0.004" rounds to zero and must print "0.00", with no
    // minus sign.
    const Case cases[] = {
        {"0", "0.00"}, {"12.345", "12.35"}, {"12.3449", "12.34"}, {"-12.345", "-12.35"},
        {"0.005", "0.01"}, {"-0.004", "0.00"}, {"1234567.8", "1234567.80"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(m(c.value).toString2(), QString::fromUtf8(c.shown)) << c.value;
}

TEST(Money, ShortWholeAndFourDecimalTexts)
{
    EXPECT_EQ(m("7").toString0(), QStringLiteral("7"));
    // toString0 also rounds halves away from zero: 2.5 gives "3" and -0.5 gives "-1", while -0.4
    // gives "0" with no sign.
    EXPECT_EQ(m("2.5").toString0(), QStringLiteral("3"));
    EXPECT_EQ(m("2.4999").toString0(), QStringLiteral("2"));
    EXPECT_EQ(m("-0.5").toString0(), QStringLiteral("-1"));
    EXPECT_EQ(m("-0.4").toString0(), QStringLiteral("0"));
    EXPECT_EQ(m("3").toShortString(), QStringLiteral("3"));
    // toShortString drops trailing zeros and the decimal point, so "2.50" prints "2.5" and "3"
    // prints "3".
    EXPECT_EQ(m("2.50").toShortString(), QStringLiteral("2.5"));
    EXPECT_EQ(m("0.125").toShortString(), QStringLiteral("0.125"));
    EXPECT_EQ(m("-0.5").toShortString(), QStringLiteral("-0.5"));
    EXPECT_EQ(m("12.5").toString4(), QStringLiteral("12.5000"));
}

TEST(Money, ReceivableRoundsToTenthsTiesToEvenInBinaryFloatingPoint)
{
    struct Case { const char *value; const char *rounded; };
    const Case cases[] = {
        {"12.34", "12.3"}, {"12.36", "12.4"}, {"12.45", "12.4"}, // 12.45/0.1 is just below 124.5 in binary
        {"0", "0"}, {"8.85", "8.8"}, // 8.85 is below the tie in binary
        {"12.25", "12.2"}, {"0.05", "0"}, // exact ties in binary go to the even tenth
        {"99.99", "100"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Money::receivableTenths(m(c.value)), m(c.rounded)) << c.value;
}

TEST(Money, StoredFormIsTheScaledInteger)
{
    // The stored form is the unit count itself, so 12.5 is written as the integer 125000.
    EXPECT_EQ(m("12.5").toStored().toLongLong(), 125000);
    EXPECT_EQ(Money::fromStored(QVariant(qlonglong(125000))), m("12.5"));
    // A null QVariant, such as an SQL NULL, reads as zero.
    EXPECT_TRUE(Money::fromStored(QVariant()).isZero());
}

} // namespace
