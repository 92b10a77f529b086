#include "MenuProduct.h"

namespace {

QDateTime startOfDay(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC);
}

} // namespace

bool MenuProduct::sellsSize(int size) const
{
    return size >= 0 && size < 3 && price[static_cast<size_t>(size)].has_value();
}

bool MenuProduct::highlightedOn(const QDate &today) const
{
    // A missing date is the zero date: no start opens the window, no end closes it.
    const QDateTime day = startOfDay(today);
    if (promotionStart.isValid() && day < promotionStart)
        return false;
    return promotionEnd.isValid() && day <= promotionEnd;
}

std::optional<Money> MenuProduct::cupPrice(int size, const QDate &registerDate) const
{
    if (size < 0 || size >= 3)
        return std::nullopt;
    const auto i = static_cast<size_t>(size);
    // "11" is the back office's code for a cup-price promotion; other types carry no cup prices.
    if (promotionType != QStringLiteral("11"))
        return price[i];
    const QDateTime day = startOfDay(registerDate);
    // A missing start counts as the zero date (open start); a missing end closes the window.
    if (promotionStart.isValid() && day < promotionStart)
        return price[i];
    if (!promotionEnd.isValid() || day > promotionEnd)
        return price[i];
    if (!promotionPrice[i].isZero())
        return promotionPrice[i];
    return price[i];
}
