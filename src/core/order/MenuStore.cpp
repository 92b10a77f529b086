/*
 * Reads what order entry needs from the local SQL store: option lists, categories, drinks, cup
 * costs and discounts. Each loader prepares one SqlStatement, binds its parameters by name,
 * executes it and turns the rows into plain structs. The product queries share kProductColumns
 * through selectProducts and productOf, so the column order there and the indexes in productOf
 * must change together. Lists that fill a fixed number of buttons are cut with a limit and kept in
 * storage order by rowid.
 */
#include "MenuStore.h"

#include "store/SqlDates.h"
#include "store/SqlStatement.h"

namespace MenuStore {

namespace {

// Turns UTF-8 literals into QString; the table and column names here are Chinese.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// The first `limit` rows of an option table in the order they were stored.
QStringList captions(const QSqlDatabase &db, const char *table, const char *column, int limit)
{
    // Table and column names cannot be bound, so they are spliced into the text and only the row
    // count is a parameter; every caller passes literals from this file.
    SqlStatement q(db, s("select ") + s(column) + s(" from ") + s(table) + s(" order by rowid limit :n"));
    q.bind(s("n"), limit).exec();
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

// Keeps SQL NULL apart from zero, which is how MenuProduct marks a cup size that is not sold.
std::optional<Money> nullableMoney(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Money::fromStored(v);
}

// The columns of tl_012 that order entry reads, in the positions productOf takes them from.
const char *const kProductColumns = "编码,名称,类别代码,大杯量价,中杯量价,小杯量价,大杯促销价,中杯促销价,小杯促销价,"
                                    "促销类型,促销起始日期,促销终止日期";

QString selectProducts(const char *rest)
{
    return s("select ") + s(kProductColumns) + s(" from tl_012 ") + s(rest);
}

MenuProduct productOf(const SqlStatement &q)
{
    MenuProduct p;
    p.code = q.value(0).toString();
    p.name = q.value(1).toString();
    p.categoryCode = q.value(2).toString();
    // Cup prices keep NULL as empty, while the promotion prices are read without that distinction.
    p.price = {nullableMoney(q.value(3)), nullableMoney(q.value(4)), nullableMoney(q.value(5))};
    p.promotionPrice = {Money::fromStored(q.value(6)), Money::fromStored(q.value(7)),
                        Money::fromStored(q.value(8))};
    p.promotionType = q.value(9).toString();
    const QVariant start = q.value(10);
    const QVariant end = q.value(11);
    // A NULL date leaves the default invalid QDateTime, which MenuProduct reads as a missing end
    // of the window.
    if (!start.isNull())
        p.promotionStart = SqlDates::toDateTime(start);
    if (!end.isNull())
        p.promotionEnd = SqlDates::toDateTime(end);
    return p;
}

} // namespace

OptionLists loadOptionLists(const QSqlDatabase &db)
{
    OptionLists lists;
    // Each list is limited to its OptionLists button count, so extra rows in a table are never
    // loaded.
    lists.cups = captions(db, "tl_101", "杯量", OptionLists::kCups);
    {
        SqlStatement q(db, s("select 加料名称,售价,进价合计 from tl_013 order by rowid limit :n"));
        q.bind(s("n"), OptionLists::kAdditions).exec();
        while (q.next())
            lists.additions.push_back({q.value(0).toString(), Money::fromStored(q.value(1)),
                                       Money::fromStored(q.value(2))});
    }
    lists.ice = captions(db, "tl_104", "加冰度", OptionLists::kIce);
    lists.sugars = captions(db, "tl_103", "糖量", OptionLists::kSugars);
    lists.temperatures = captions(db, "tl_102", "加工温度", OptionLists::kTemperatures);
    {
        SqlStatement q(db, s("select 名称,销售量,赠送量 from tl_106 order by rowid limit :n"));
        q.bind(s("n"), OptionLists::kGifts).exec();
        while (q.next())
            lists.gifts.push_back({q.value(0).toString(), Money::fromStored(q.value(1)),
                                   Money::fromStored(q.value(2))});
    }
    lists.instructions = captions(db, "tl_109", "加工说明", OptionLists::kInstructions);
    return lists;
}

std::vector<MenuCategory> loadCategories(const QSqlDatabase &db)
{
    // No limit here: every category row is loaded.
    SqlStatement q(db, s("select 类别代码,大类代码,大类名称 from tl_001 order by rowid"));
    q.exec();
    std::vector<MenuCategory> out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

std::vector<MenuProduct> loadProducts(const QSqlDatabase &db, const QString &categoryCode, int offset, int limit)
{
    // rowid settles equal codes the way the (类别代码,编码) index walks them, so pages never overlap.
    SqlStatement q(db, selectProducts("where 类别代码=:类别代码 order by 编码,rowid limit :limit offset :offset"));
    q.bind(s("类别代码"), categoryCode).bind(s("limit"), limit).bind(s("offset"), offset).exec();
    std::vector<MenuProduct> out;
    // A negative limit means all rows, so the reservation falls back to 64 instead of casting a
    // negative count.
    out.reserve(limit >= 0 ? static_cast<size_t>(limit) : 64);
    while (q.next())
        out.push_back(productOf(q));
    return out;
}

QStringList loadProductCodes(const QSqlDatabase &db, const QString &categoryCode)
{
    // Same order as loadProducts, so a position in this list matches the drink at that offset in a
    // products page.
    SqlStatement q(db, s("select 编码 from tl_012 where 类别代码=:类别代码 order by 编码,rowid"));
    q.bind(s("类别代码"), categoryCode).exec();
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

std::optional<MenuProduct> loadProduct(const QSqlDatabase &db, const QString &code)
{
    // With no order by, a code found in several categories gives whichever row the query meets
    // first; the overload below narrows by category and orders by rowid.
    SqlStatement q(db, selectProducts("where 编码=:编码 limit 1"));
    q.bind(s("编码"), code).exec();
    if (!q.next())
        return std::nullopt;
    return productOf(q);
}

std::optional<MenuProduct> loadProduct(const QSqlDatabase &db, const QString &categoryCode, const QString &code)
{
    SqlStatement q(db, selectProducts("where 类别代码=:类别代码 and 编码=:编码 order by rowid limit 1"));
    q.bind(s("类别代码"), categoryCode).bind(s("编码"), code).exec();
    if (!q.next())
        return std::nullopt;
    return productOf(q);
}

Money cupCost(const QSqlDatabase &db, const QString &code, const QString &processState, int size)
{
    SqlStatement q(db, s("select 编码,大杯成本,中杯成本,小杯成本 from tl_012_1 "
                         "where 加工状态=:加工状态 and 编码=:编码 limit 1"));
    q.bind(s("加工状态"), processState).bind(s("编码"), code).exec();
    // A missing row or a size outside 0..2 costs 0; otherwise sizes 0, 1 and 2 read 大杯成本, 中杯成本 and
    // 小杯成本 at columns 1 to 3.
    if (!q.next() || size < 0 || size > 2)
        return Money();
    return Money::fromStored(q.value(1 + size));
}

std::vector<Discount> loadDiscounts(const QSqlDatabase &db)
{
    // Ordered by 编码 and cut to ten rows, unlike the option lists, which keep rowid order.
    SqlStatement q(db, s("select 名称,打折值,标志 from tl_105 order by 编码 limit 10"));
    q.exec();
    std::vector<Discount> out;
    while (q.next())
        out.push_back({q.value(0).toString(), Money::fromStored(q.value(1)), q.value(2).toString()});
    return out;
}

} // namespace MenuStore
