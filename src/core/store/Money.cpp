/*
 * Implements Money's parsing, rounding and formatting over a signed 64-bit count of
 * ten-thousandths. parse gathers digits in a 128-bit integer and scales them to four decimals,
 * rounding any extra decimals ties to even. times uses the same 128-bit division. Each text form
 * first rounds the units as it needs, then formatUnits writes the sign, the whole part and the cut
 * fraction.
 */
#include "Money.h"

#include <cmath>
#include <stdexcept>

namespace {

__extension__ typedef __int128 Wide; // products of two amounts exceed 64 bits

// Divides with rounding to nearest, ties to even.
std::int64_t divideTiesEven(Wide value, Wide divisor)
{
    Wide q = value / divisor;
    Wide r = value % divisor;
    if (r == 0)
        return static_cast<std::int64_t>(q);
    // Example: 135 ÷ 10 gives q 13 and r 5; twice equals d and q is odd, so the result is 14. 125
    // ÷ 10 stays 12. -135 ÷ 10 gives q -13 and rounds to -14.
    const bool negative = (value < 0) != (divisor < 0);
    Wide twice = (r < 0 ? -r : r) * 2;
    Wide d = divisor < 0 ? -divisor : divisor;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += negative ? -1 : 1;
    return static_cast<std::int64_t>(q);
}

std::int64_t divideHalfAway(std::int64_t value, std::int64_t divisor)
{
    std::int64_t q = value / divisor;
    std::int64_t r = value % divisor;
    // Callers pass positive divisors (100 or kScale). 250 ÷ 100 gives q 2 and r 50, so the result
    // is 3; -250 gives -3.
    if ((r < 0 ? -r : r) * 2 >= divisor)
        q += value < 0 ? -1 : 1;
    return q;
}

QString formatUnits(std::int64_t units, int decimals)
{
    const bool negative = units < 0;
    // Negating in unsigned arithmetic keeps the magnitude of INT64_MIN representable.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : units;
    const std::uint64_t whole = magnitude / Money::kScale;
    const std::uint64_t frac = magnitude % Money::kScale;
    QString text = QString::number(whole);
    if (decimals > 0) {
        QString digits = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        // Digits past decimals are cut, not rounded, so callers round first. Example: 125000 units
        // at two decimals prints "12.50".
        text += QLatin1Char('.') + digits.left(decimals);
    }
    return negative && magnitude != 0 ? QLatin1Char('-') + text : text;
}

} // namespace

std::optional<Money> Money::parse(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    Wide digits = 0;
    int decimals = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            continue;
        }
        // Only ASCII 0–9 pass, because isDigit alone accepts digits of other scripts. A second '.'
        // also fails here.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        seenDigit = true;
        // Input is refused once past 2^100, so the next ×10 plus a digit still fits in 128 bits.
        if (digits > (Wide(1) << 100))
            return std::nullopt;
        digits = digits * 10 + (c.unicode() - '0');
        if (seenPoint)
            ++decimals;
    }
    if (!seenDigit)
        return std::nullopt;
    Wide scaled;
    // "12.5" gives digits 125 and decimals 1, so scaled is 125000. "0.123456" gives 123456 ÷ 100 =
    // 1234.56, which rounds to 1235.
    if (decimals <= 4) {
        scaled = digits;
        for (int d = decimals; d < 4; ++d)
            scaled *= 10;
    } else {
        Wide divisor = 1;
        for (int d = 4; d < decimals; ++d)
            divisor *= 10;
        scaled = divideTiesEven(digits, divisor);
    }
    // Only the magnitude is checked here, so the negation below stays within int64.
    if (scaled > INT64_MAX)
        return std::nullopt;
    const auto units = static_cast<std::int64_t>(scaled);
    return Money(negative ? -units : units);
}

Money Money::fromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return Money();
    if (auto value = parse(text))
        return *value;
    throw std::invalid_argument("not a decimal number: " + text.toStdString());
}

Money Money::fromStored(const QVariant &value)
{
    if (value.isNull())
        return Money();
    return Money(value.toLongLong());
}

Money Money::times(Money factor) const
{
    // Example: 2.5 × 3 is 25000 × 30000 = 750000000, and ÷ 10000 gives 75000, i.e. 7.5.
    return Money(divideTiesEven(Wide(m_units) * factor.m_units, kScale));
}

Money Money::roundedTo2HalfAway() const
{
    // Example: 12.345 is 123450 units; 1234 r 50 rounds to 1235, giving 123500.
    return Money(divideHalfAway(m_units, 100) * 100);
}

Money Money::receivableTenths(Money value)
{
    const double amount = static_cast<double>(value.m_units) / kScale;
    const double tenths = std::nearbyint(amount / 0.1) * 0.1; // default rounding mode: ties to even
    // llround(tenths × 100) gives whole hundredths and × 100 turns them back into units, so the
    // result always ends in two zero units.
    return Money(std::llround(tenths * 100) * 100);
}

QString Money::toString2() const
{
    return formatUnits(roundedTo2HalfAway().m_units, 2);
}

QString Money::toString0() const
{
    // Example: 25000 (2.5) rounds to 3 and prints "3".
    return formatUnits(divideHalfAway(m_units, kScale) * kScale, 0);
}

QString Money::toString4() const
{
    return formatUnits(m_units, 4);
}

QString Money::toShortString() const
{
    QString text = formatUnits(m_units, 4);
    // "2.5000" becomes "2.5". "3.0000" stops at the point and becomes "3", and zero prints "0".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}
