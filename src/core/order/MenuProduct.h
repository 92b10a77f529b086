#pragma once

#include "store/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

// One row of tl_012: a drink with its three cup prices and its current promotion.
struct MenuProduct
{
    enum Size { Large = 0, Medium = 1, Small = 2 };

    QString code;
    QString name;
    QString categoryCode;
    std::array<std::optional<Money>, 3> price;  // 大杯量价, 中杯量价, 小杯量价; empty when the size is not sold
    std::array<Money, 3> promotionPrice;        // 大杯促销价, 中杯促销价, 小杯促销价; null reads as 0
    QString promotionType;                      // 促销类型
    QDateTime promotionStart;                   // 促销起始日期 as a plain (UTC) value, invalid when missing
    QDateTime promotionEnd;                     // 促销终止日期 as a plain (UTC) value, invalid when missing

    bool sellsSize(int size) const;
    // Red button: the computer's date lies in the promotion window, both ends included.
    bool highlightedOn(const QDate &today) const;
    // The price charged for a cup size on the register date; empty when the size has no price.
    std::optional<Money> cupPrice(int size, const QDate &registerDate) const;
};
