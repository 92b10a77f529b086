#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// Exact fixed-point amount: a count of ten-thousandths. Used for money, quantities and rates.
class Money final
{
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromInt(std::int64_t whole) { return Money(whole * kScale); }
    // Decimal text such as "12.5", "-0.3333", " 8 "; more than four decimals round ties-to-even.
    static std::optional<Money> parse(const QString &text);
    // Like parse, but empty text is zero and bad text throws std::invalid_argument.
    static Money fromText(const QString &text);
    // A stored column value: the scaled integer SQLite keeps; NULL gives zero.
    static Money fromStored(const QVariant &value);

    constexpr std::int64_t units() const { return m_units; }
    QVariant toStored() const { return QVariant::fromValue<qlonglong>(m_units); }
    constexpr bool isZero() const { return m_units == 0; }

    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    constexpr Money operator-() const { return Money(-m_units); }
    Money &operator+=(Money o) { m_units += o.m_units; return *this; }
    Money &operator-=(Money o) { m_units -= o.m_units; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

    // Product of two amounts (price × quantity, price × rate), rounded to four decimals, ties to even.
    Money times(Money factor) const;

    // Named roundings.
    Money roundedTo2HalfAway() const;
    // The receivable rounding: nearest tenth with ties to even, computed in binary floating point
    // exactly as the till has always done it (value ÷ 0.1, rounded, × 0.1).
    static Money receivableTenths(Money value);

    // Whole part, truncated toward zero (quantities of a gift rule).
    constexpr std::int64_t wholePart() const { return m_units / kScale; }

    // "0.00": two decimals, halves away from zero.
    QString toString2() const;
    // "0": a whole number, halves away from zero (cup counts).
    QString toString0() const;
    // Shortest decimal text: 3, 2.5, 0.125.
    QString toShortString() const;
    // Four decimals, for crossing to another database as decimal text: "12.5000".
    QString toString4() const;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};
