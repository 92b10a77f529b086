#pragma once

#include "store/Money.h"

#include <QString>
#include <QStringList>
#include <vector>

// A row of tl_013.
struct Addition
{
    QString name;  // 加料名称
    Money price;   // 售价
    Money cost;    // 进价合计
};

// A row of tl_106: buy `sold`, get `free` more.
struct GiftRule
{
    QString name;  // 名称
    Money sold;    // 销售量
    Money free;    // 赠送量
};

// A row of tl_105.
struct Discount
{
    QString name;  // 名称
    Money rate;    // 打折值
    QString flag;  // 标志: "全场" for the whole ticket
};

// The option lists behind the options panel, each cut to its button count.
struct OptionLists
{
    static constexpr int kCups = 3;
    static constexpr int kIce = 10;
    static constexpr int kTemperatures = 10;
    static constexpr int kSugars = 10;
    static constexpr int kAdditions = 15;
    static constexpr int kInstructions = 5;
    static constexpr int kGifts = 6;

    QStringList cups;          // 杯量: large, medium, small
    QStringList ice;           // 加冰度
    QStringList temperatures;  // 加工温度
    QStringList sugars;        // 糖量
    std::vector<Addition> additions;
    QStringList instructions;  // 加工说明
    std::vector<GiftRule> gifts;
};
