/*
 * Checks MenuProduct's promotion rules. cupPrice charges a size's promotion price only for type
 * 11, only from the start day through the end day, and only where that promotion price is not
 * zero. highlightedOn marks the product on the same days whatever its type. A missing start leaves
 * the window open at the front, and a missing end closes it.
 */
#include "order/MenuProduct.h"

#include <gtest/gtest.h>

namespace {

// Sizes are large 12, medium 10 and no small, and the promotion charges 9 for large only; dates
// are set at midnight UTC and left unset when invalid.
MenuProduct promoted(QDate start, QDate end)
{
    MenuProduct p;
    p.price = {Money::fromInt(12), Money::fromInt(10), std::nullopt};
    p.promotionPrice = {Money::fromInt(9), Money(), Money()};
    p.promotionType = QStringLiteral("11");
    if (start.isValid())
        p.promotionStart = QDateTime(start, QTime(0, 0), Qt::UTC);
    if (end.isValid())
        p.promotionEnd = QDateTime(end, QTime(0, 0), Qt::UTC);
    return p;
}

const QDate first(2026, 12, 10);
const QDate last(2026, 12, 14);

} // namespace

TEST(MenuProduct, PromotionPriceOnBothEndsOfTheWindowOnly)
{
    const MenuProduct p = promoted(first, last);
    struct Case { QDate day; int large; };
    // One day before, the first day, the last day and one day after give 12, 9, 9 and 12.
    for (const Case &c : {Case{first.addDays(-1), 12}, Case{first, 9}, Case{last, 9}, Case{last.addDays(1), 12}})
        EXPECT_EQ(p.cupPrice(MenuProduct::Large, c.day), Money::fromInt(c.large)) << c.day.toString().toStdString();
    // A promotion price of 0 means the size is sold at its normal price.
    EXPECT_EQ(p.cupPrice(MenuProduct::Medium, first), Money::fromInt(10));
    // A size with no price still has none during the promotion.
    EXPECT_FALSE(p.cupPrice(MenuProduct::Small, first).has_value());
}

TEST(MenuProduct, PromotionOfAnotherTypeOrWithoutEndIsNotCharged)
{
    MenuProduct other = promoted(first, last);
    other.promotionType = QStringLiteral("12");
    // Type 12 keeps the normal 12 inside the window, and so does a window with no end.
    EXPECT_EQ(other.cupPrice(MenuProduct::Large, first), Money::fromInt(12));
    EXPECT_EQ(promoted(first, QDate()).cupPrice(MenuProduct::Large, first), Money::fromInt(12));
}

// A missing date is the zero date: a missing start opens the window, a missing end closes it.
TEST(MenuProduct, HighlightOnBothEndsAndAMissingDateIsTheZeroDate)
{
    struct Case { QDate start; QDate end; QDate today; bool red; };
    // A one-day window counts, and a window with a missing start still ends on its end day.
    const Case cases[] = {
        {first, last, first, true},          {first, last, last, true},
        {first, last, first.addDays(-1), false}, {first, last, last.addDays(1), false},
        {first, first, first, true},         {QDate(), last, first, true},
        {QDate(), last, last.addDays(1), false},
        {first, QDate(), first, false},      {QDate(), QDate(), first, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(promoted(c.start, c.end).highlightedOn(c.today), c.red)
            << c.start.toString().toStdString() << " " << c.end.toString().toStdString() << " "
            << c.today.toString().toStdString();
}

// The red key and the price charged agree on every window, whole or with a date missing.
TEST(MenuProduct, HighlightFollowsTheWindowThePromotionPriceIsChargedIn)
{
    // Every mix of a set or missing start and end is tried on the days around the window.
    const QDate days[] = {first.addDays(-1), first, last, last.addDays(1)};
    const QDate starts[] = {first, QDate()};
    const QDate ends[] = {last, QDate()};
    for (const QDate &start : starts)
        for (const QDate &end : ends)
            for (const QDate &day : days) {
                const MenuProduct p = promoted(start, end);
                EXPECT_EQ(p.highlightedOn(day), p.cupPrice(MenuProduct::Large, day) == Money::fromInt(9))
                    << start.toString().toStdString() << " " << end.toString().toStdString() << " "
                    << day.toString().toStdString();
            }
}

TEST(MenuProduct, HighlightIgnoresThePromotionType)
{
    MenuProduct p = promoted(first, last);
    p.promotionType.clear();
    EXPECT_TRUE(p.highlightedOn(first));
}
