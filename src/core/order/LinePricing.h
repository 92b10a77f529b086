#pragma once

#include "OptionLists.h"
#include "OptionSummary.h"
#include "TicketLine.h"

#include <QDateTime>
#include <vector>

struct MenuProduct;

// The arithmetic of ticket lines. 加料进价 is always the additions cost of one drink.
namespace LinePricing {

// A line written by the confirm key: over `base` (a new line, or the line being changed, whose
// columns this key does not write keep their values), quantity 1, status "售", no discount.
TicketLine confirmedLine(TicketLine base, const MenuProduct &product, const OptionSummary &summary,
                         Money cupCost, const QDateTime &now);

// The sold line and, when the rule gives at least one whole drink, the free line.
std::vector<TicketLine> giftPair(const MenuProduct &product, const OptionSummary &summary, Money cupCost,
                                 const GiftRule &rule, const QDateTime &now);

// Quantity raised by n (lowered when negative); total, cost total and profit follow 优惠.
TicketLine withQuantityAdded(TicketLine line, Money n);

// 优惠 := 单价 × rate (four decimals, ties to even), status "优", amounts recomputed.
TicketLine discounted(TicketLine line, Money rate);

} // namespace LinePricing
