#pragma once

#include "store/Money.h"

#include <QDateTime>
#include <QString>

// One line of a ticket: the 31 columns of tl_sales, in stored order.
struct TicketLine
{
    QString status;        // 状态: "售" or "优"
    QString ticketNumber;  // 流水号: empty until checkout
    QString code;          // 编码
    QString name;          // 名称
    QString unit;          // 单位
    Money unitPrice;       // 单价
    Money quantity;        // 数量
    Money amount;          // 合计
    Money cost;            // 进价
    Money costTotal;       // 进价合计
    QString barcode;       // 条形码
    Money preferential;    // 优惠
    Money profit;          // 毛利
    QString categoryCode;  // 类别代码
    QString processNote;   // 加工备注
    QString additionsNote; // 加料备注
    QDateTime date;        // 日期
    QDateTime time;        // 时间
    QString registerCode;  // 收银机代码
    QString cashierCode;   // 收银员代码
    QString discountCard;  // 优惠卡
    QString icCard;        // ic卡
    QString memberCard;    // 会员卡
    QString promotionFlag; // 促销标志
    QString processState;  // 加工状态
    Money additionsCost;   // 加料进价: additions cost of one drink
    QString sugar;         // 加糖
    QString temperature;   // 加温
    QString ice;           // 加冰
    QString milk;          // 加奶味
    QString instruction;   // 加工说明

    // countmoney: the line before discounts, 单价 × 数量 to two decimals, halves away from zero.
    Money countMoney() const { return unitPrice.times(quantity).roundedTo2HalfAway(); }

    // Cuts every text to the width of its tl_sales column, at a character boundary.
    void fitToColumns();
};
