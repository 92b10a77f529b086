/*
 * Rebuilds the previous ticket for a reprint. numberBefore derives its number from the current
 * one, read loads every tl_sales row with that number in rowid order as TicketLines, and then the
 * first tl_sales002 header row gives the three stored amounts. No result is returned when the
 * number is not a positive integer or when no lines are found.
 */
#include "LastTicket.h"

#include "store/SqlDates.h"
#include "store/SqlStatement.h"

namespace {

// Stored moments come back as plain calendar values; the open ticket holds local ones.
QDateTime localMoment(const QVariant &stored)
{
    const QDateTime read = SqlDates::toDateTime(stored);
    // Rebuilding from the date and time alone gives a local QDateTime, whatever time spec the read
    // value carried.
    return read.isValid() ? QDateTime(read.date(), read.time()) : QDateTime();
}

} // namespace

QString LastTicket::numberBefore(const QString &currentNumber)
{
    bool ok = false;
    // "1005" gives "1004". "0", "-3" or "12a" give empty. Leading zeros are not kept, so "0012"
    // gives "11".
    const qlonglong value = currentNumber.toLongLong(&ok);
    if (!ok || value <= 0)
        return {};
    return QString::number(value - 1);
}

std::optional<LastTicket> LastTicket::read(const QSqlDatabase &db, const QString &currentNumber)
{
    LastTicket t;
    t.number = numberBefore(currentNumber);
    if (t.number.isEmpty())
        return std::nullopt;

    SqlStatement q(db, QStringLiteral("select * from tl_sales where 流水号=:流水号 order by rowid"));
    q.bind(QStringLiteral("流水号"), t.number).exec();
    const auto text = [&q](const char *column) { return q.value(QString::fromUtf8(column)).toString(); };
    const auto money = [&q](const char *column) { return Money::fromStored(q.value(QString::fromUtf8(column))); };
    // Each row becomes one line, so the reprint keeps the order in which the sale's lines were
    // inserted.
    while (q.next()) {
        TicketLine l;
        l.status = text("状态");
        l.ticketNumber = text("流水号");
        l.code = text("编码");
        l.name = text("名称");
        l.unit = text("单位");
        l.unitPrice = money("单价");
        l.quantity = money("数量");
        l.amount = money("合计");
        l.cost = money("进价");
        l.costTotal = money("进价合计");
        l.barcode = text("条形码");
        l.preferential = money("优惠");
        l.profit = money("毛利");
        l.categoryCode = text("类别代码");
        l.processNote = text("加工备注");
        l.additionsNote = text("加料备注");
        l.date = localMoment(q.value(QStringLiteral("日期")));
        l.time = localMoment(q.value(QStringLiteral("时间")));
        l.registerCode = text("收银机代码");
        l.cashierCode = text("收银员代码");
        // These columns are never written by the till, so they hold whatever the table's default
        // left in them.
        l.discountCard = text("优惠卡");
        l.icCard = text("ic卡");
        l.memberCard = text("会员卡");
        l.promotionFlag = text("促销标志");
        l.processState = text("加工状态");
        l.additionsCost = money("加料进价");
        l.sugar = text("加糖");
        l.temperature = text("加温");
        l.ice = text("加冰");
        l.milk = text("加奶味");
        l.instruction = text("加工说明");
        t.lines.push_back(std::move(l));
    }
    if (t.lines.empty())
        return std::nullopt;

    SqlStatement h(db, QStringLiteral("select 应收金额,已收金额,应找金额 from tl_sales002 where 流水号=:流水号 "
                                      "order by rowid limit 1"));
    h.bind(QStringLiteral("流水号"), t.number).exec();
    // With no header row, figures stays empty, but the lines are still returned.
    if (h.next())
        t.figures = StoredFigures{Money::fromStored(h.value(0)), Money::fromStored(h.value(1)),
                                  Money::fromStored(h.value(2))};
    return t;
}
