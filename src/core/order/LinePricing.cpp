/*
 * Builds and reprices ticket lines from a menu product and the chosen options. Every public
 * function takes its line by value, writes the columns it owns and then calls recompute, so 合计,
 * cost total and profit always follow 优惠 and 数量. described fills the descriptive columns that
 * confirmed, paid and free lines share, and priceOf gives the unit price before any discount.
 */
#include "LinePricing.h"

#include "MenuProduct.h"

namespace LinePricing {

namespace {

// A function-local static builds the status text once and hands out the same string on every call.
const QString &sold()
{
    static const QString text = QStringLiteral("售");
    return text;
}

const QString &preferential()
{
    static const QString text = QStringLiteral("优");
    return text;
}

// Total, cost total and profit from 优惠, 数量, 进价 and 加料进价.
void recompute(TicketLine &line)
{
    // Example: 优惠 6.50 × 数量 2 gives 合计 13.00; with 进价 2.00 and 加料进价 0.50 the cost total is 2 ×
    // 2.50 = 5.00 and the profit is 8.00.
    line.amount = line.preferential.times(line.quantity);
    line.costTotal = line.quantity.times(line.cost + line.additionsCost);
    line.profit = line.amount - line.costTotal;
}

TicketLine described(TicketLine line, const MenuProduct &product, const OptionSummary &summary, Money cupCost,
                     const QDateTime &now)
{
    line.code = product.code;
    line.name = product.name;
    line.categoryCode = product.categoryCode;
    line.unit = summary.unit;
    line.cost = cupCost;
    line.additionsCost = summary.additionsCost;
    line.processNote = summary.sugar + QLatin1Char('/') + summary.iceOrTemperature;
    line.additionsNote = summary.additionsNote;
    // Rebuilt from hour, minute and second so that milliseconds are dropped before the moment is
    // stored.
    const QDateTime moment(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    line.date = moment;
    // A time of day is kept on the zero date, as time values always were.
    line.time = QDateTime(QDate(1899, 12, 30), moment.time());
    line.sugar = summary.sugar;
    line.temperature = summary.temperature;
    line.ice = summary.ice;
    line.processState = summary.processState;
    line.instruction = summary.instruction;
    return line;
}

Money priceOf(const OptionSummary &summary)
{
    // A size without a price counts as 0, so such a line is charged only for its additions.
    return summary.unitPrice.value_or(Money()) + summary.additionsPrice;
}

} // namespace

TicketLine confirmedLine(TicketLine base, const MenuProduct &product, const OptionSummary &summary, Money cupCost,
                         const QDateTime &now)
{
    TicketLine line = described(std::move(base), product, summary, cupCost, now);
    line.status = sold();
    line.quantity = Money::fromInt(1);
    line.unitPrice = priceOf(summary);
    // 优惠 starts equal to 单价; only discounted() makes them differ.
    line.preferential = line.unitPrice;
    recompute(line);
    return line;
}

std::vector<TicketLine> giftPair(const MenuProduct &product, const OptionSummary &summary, Money cupCost,
                                 const GiftRule &rule, const QDateTime &now)
{
    std::vector<TicketLine> lines;
    TicketLine paid = described(TicketLine{}, product, summary, cupCost, now);
    paid.status = sold();
    paid.quantity = rule.sold;
    paid.unitPrice = priceOf(summary);
    paid.preferential = paid.unitPrice;
    recompute(paid);
    lines.push_back(paid);

    // Only the whole part of 赠送量 is tested, so a rule giving 0.5 drinks yields the paid line
    // alone.
    if (rule.free.wholePart() > 0) {
        // The free drinks are charged nothing per unit, so any later quantity change keeps them free.
        TicketLine free = described(TicketLine{}, product, summary, cupCost, now);
        free.status = preferential();
        free.quantity = rule.free;
        free.unitPrice = Money();
        free.preferential = Money();
        recompute(free);
        lines.push_back(free);
    }
    return lines;
}

TicketLine withQuantityAdded(TicketLine line, Money n)
{
    line.quantity += n;
    recompute(line);
    return line;
}

TicketLine discounted(TicketLine line, Money rate)
{
    line.status = preferential();
    // The rate applies to 单价, not to the current 优惠, so a second discount replaces the first
    // rather than compounding: 单价 10 at rate 0.8 gives 8, and a later 0.5 gives 5.
    line.preferential = line.unitPrice.times(rate);
    recompute(line);
    return line;
}

} // namespace LinePricing
