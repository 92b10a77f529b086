/*
 * Checks LinePricing. discounted sets the preferential price to the unit price times a rate, with
 * both kept to four decimals and ties going to even; it marks the line 优 and recomputes amount and
 * profit while leaving unit price, quantity and cost totals as they were. withQuantityAdded
 * recomputes a line from its preferential price and the new quantity. giftPair splits a
 * buy-some-get-some order into a paid line and a free line.
 */
#include "order/LinePricing.h"
#include "order/MenuProduct.h"

#include <gtest/gtest.h>

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }
Money m(const char *text) { return Money::fromText(s(text)); }

// 10.00 per cup, cost 3.00, additions cost 0.50.
TicketLine tenLine(const char *quantity)
{
    TicketLine line;
    line.status = s("售");
    line.unitPrice = line.preferential = m("10");
    line.quantity = m(quantity);
    line.cost = m("3");
    line.additionsCost = m("0.5");
    line.amount = line.unitPrice.times(line.quantity);
    // The cost total is cost plus additions cost, 3.5 a cup, times the quantity.
    line.costTotal = m("3.5").times(line.quantity);
    line.profit = line.amount - line.costTotal;
    return line;
}

} // namespace

TEST(LinePricing, DiscountWorkedExample)
{
    // At 10 × 0.88 = 8.8 a cup, two cost 17.6; costs stay at 7, so the profit is 10.6.
    const TicketLine line = LinePricing::discounted(tenLine("2"), m("0.88"));
    EXPECT_EQ(line.status, s("优"));
    EXPECT_EQ(line.preferential, m("8.8"));
    EXPECT_EQ(line.amount, m("17.6"));
    EXPECT_EQ(line.costTotal, m("7"));
    EXPECT_EQ(line.profit, m("10.6"));
    EXPECT_EQ(line.unitPrice, m("10"));
    EXPECT_EQ(line.quantity, m("2"));
}

// The check after the loop traces the rounding of the rate itself: 0.123456 is kept as 0.1235, so
// ten at that rate gives 1.235, not 1.2346.
TEST(LinePricing, DiscountRatesAndFourDecimalRounding)
{
    struct Case { const char *unitPrice; const char *rate; const char *quantity; const char *preferential; const char *amount; };
    const Case cases[] = {
        {"10", "0", "2", "0", "0"},             // free
        {"10", "1", "2", "10", "20"},           // marked, amounts unchanged
        {"10", "1.2", "1", "12", "12"},         // raises the price
        {"1.0001", "0.5", "3", "0.5", "1.5"},   // 0.50005: tie goes to the even 0.5000
        {"1.0003", "0.5", "3", "0.5002", "1.5006"}, // 0.50015: tie goes to the even 0.5002
        {"10.0001", "0.8888", "1", "8.8881", "8.8881"},
        {"0", "0.88", "1", "0", "0"},           // a gift line stays free
    };
    for (const Case &c : cases) {
        TicketLine line = tenLine(c.quantity);
        line.unitPrice = m(c.unitPrice);
        // The preferential price is derived from this unit price, not from the one tenLine set.
        line = LinePricing::discounted(line, m(c.rate));
        EXPECT_EQ(line.preferential, m(c.preferential)) << c.unitPrice << " x " << c.rate;
        EXPECT_EQ(line.amount, m(c.amount)) << c.unitPrice << " x " << c.rate;
        EXPECT_EQ(line.status, s("优"));
    }
    // The stored rate keeps four decimals itself.
    EXPECT_EQ(LinePricing::discounted(tenLine("1"), m("0.123456")).preferential, m("1.235"));
}

TEST(LinePricing, QuantityChangeKeepsTheDiscount)
{
    // At 8.8 a cup, adding one cup makes 2 × 8.8 = 17.6, with a cost total of 2 × 3.5 = 7.
    TicketLine line = LinePricing::discounted(tenLine("1"), m("0.88"));
    EXPECT_EQ(line.amount, m("8.8"));
    line = LinePricing::withQuantityAdded(line, Money::fromInt(1));
    EXPECT_EQ(line.quantity, m("2"));
    EXPECT_EQ(line.amount, m("17.6"));
    EXPECT_EQ(line.costTotal, m("7"));
    EXPECT_EQ(line.profit, m("10.6"));
    EXPECT_EQ(line.unitPrice, m("10"));
}

TEST(LinePricing, GiftPairWritesSoldAndFreeLines)
{
    MenuProduct p;
    p.code = s("9901");
    p.name = s("测试红茶");
    OptionSummary sum;
    sum.unit = s("中杯");
    sum.unitPrice = m("8");
    sum.additionsPrice = m("2");
    sum.additionsCost = m("0.5");
    const QDateTime now(QDate(2026, 12, 12), QTime(10, 0));

    // Three cups at a cost of 3 under buy 2 get 1: the paid line charges 8 plus 2 for additions,
    // 10 a cup and 20 for two, at a cost of (3 + 0.5) × 2 = 7 and a profit of 13; the free line
    // charges nothing and carries one drink's cost, 3.5, as a loss.
    auto pair = LinePricing::giftPair(p, sum, m("3"), {s("买二送一"), m("2"), m("1")}, now);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].status, s("售"));
    EXPECT_EQ(pair[0].quantity, m("2"));
    EXPECT_EQ(pair[0].amount, m("20"));
    EXPECT_EQ(pair[0].costTotal, m("7"));
    EXPECT_EQ(pair[0].profit, m("13"));
    EXPECT_EQ(pair[0].additionsCost, m("0.5"));
    EXPECT_EQ(pair[1].status, s("优"));
    EXPECT_EQ(pair[1].quantity, m("1"));
    EXPECT_EQ(pair[1].unitPrice, Money());
    EXPECT_EQ(pair[1].preferential, Money());
    EXPECT_EQ(pair[1].amount, Money());
    EXPECT_EQ(pair[1].cost, m("3"));
    EXPECT_EQ(pair[1].costTotal, m("3.5"));
    EXPECT_EQ(pair[1].profit, m("-3.5"));
    EXPECT_EQ(pair[1].additionsCost, m("0.5")) << "additions cost of one drink on the free line too";

    // More free drinks stay free: the quantity keys recompute from 优惠 = 0.
    const TicketLine more = LinePricing::withQuantityAdded(pair[1], Money::fromInt(1));
    // With two free drinks the amount stays 0, the cost total becomes 7 and the profit −7.
    EXPECT_EQ(more.amount, Money());
    EXPECT_EQ(more.costTotal, m("7"));
    EXPECT_EQ(more.profit, m("-7"));

    // No free drink, or only half of one, gives just the paid line.
    EXPECT_EQ(LinePricing::giftPair(p, sum, m("3"), {s("集满三杯"), m("3"), Money()}, now).size(), 1u);
    EXPECT_EQ(LinePricing::giftPair(p, sum, m("3"), {s("半杯"), m("1"), m("0.5")}, now).size(), 1u)
        << "less than one whole free drink writes no free line";
}
